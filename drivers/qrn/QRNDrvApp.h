// The family-QRN library's application object: one static instance, created
// when the library is loaded, owning the one driver object every export
// forwards to.
#pragma once

#include "drivers/framework/DriverLibraryApp.h"
#include "drivers/qrn/QRNDrv.h"

class CQRNDrvApp : public CDriverLibraryApp<CQRNDrv> {
public:
    static constexpr const char* PROFILE_NAME = "QRNDrv";

    CQRNDrvApp() : CDriverLibraryApp(PROFILE_NAME) {}
};

// The library's one application object.
CQRNDrvApp& AfxGetQRNDrvApp();
