// The family-VEK library's application object: one static instance, created
// when the library is loaded, owning the one driver object every export
// forwards to.
#pragma once

#include "drivers/framework/DriverLibraryApp.h"
#include "drivers/vek/VEKDrv.h"

class CVEKDrvApp : public CDriverLibraryApp<CVEKDrv> {
public:
    static constexpr const char* PROFILE_NAME = "VEKDrv";
    static constexpr const char* MODULE_NAME = "libVEKDrv";

    CVEKDrvApp() : CDriverLibraryApp(PROFILE_NAME, MODULE_NAME) {}
};

// The library's one application object.
CVEKDrvApp& AfxGetVEKDrvApp();
