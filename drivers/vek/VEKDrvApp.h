// The family-VEK library's application object: one static instance, created
// when the library is loaded, owning the one driver object every export
// forwards to.
#pragma once

#include "drivers/framework/DriverLibraryApp.h"
#include "drivers/vek/VEKDrv.h"

class CVEKDrvApp : public CDriverLibraryApp<CVEKDrv> {
public:
    static constexpr const char* PROFILE_NAME = "VEKDrv";

    CVEKDrvApp() : CDriverLibraryApp(PROFILE_NAME) {}
};

// The library's one application object.
CVEKDrvApp& AfxGetVEKDrvApp();
