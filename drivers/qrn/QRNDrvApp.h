// The family-QRN library's application object: one static instance, created
// when the library is loaded, owning the one driver object every export
// forwards to.
#pragma once

#include "drivers/framework/DriverLibraryApp.h"
#include "drivers/qrn/QRNDrv.h"

class CQRNDrvApp : public CDriverLibraryApp<CQRNDrv> {
public:
    static constexpr const char* PROFILE_NAME = "QRNDrv";
    static constexpr const char* MODULE_NAME = "libQRNDrv";

    CQRNDrvApp() : CDriverLibraryApp(PROFILE_NAME, MODULE_NAME) {}
};

// The library's one application object.
CQRNDrvApp& AfxGetQRNDrvApp();
