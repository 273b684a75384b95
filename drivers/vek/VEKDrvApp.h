// The family-VEK library's application object: one static instance, created
// when the library is loaded, owning the one driver object every export
// forwards to.
#pragma once

#include "drivers/vek/VEKDrv.h"
#include "platform/core/ProfileStore.h"

#include <memory>

class CVEKDrvApp {
public:
    // Company key of the library's settings.
    static constexpr const char* REGISTRY_KEY = "Mestiv VZ Corporation";
    static constexpr const char* PROFILE_NAME = "VEKDrv";
    // The library's file name without extension: the caption of its message boxes.
    static constexpr const char* MODULE_NAME = "libVEKDrv";

    CVEKDrvApp();
    ~CVEKDrvApp();
    CVEKDrvApp(const CVEKDrvApp&) = delete;
    CVEKDrvApp& operator=(const CVEKDrvApp&) = delete;

    // Names the settings key and creates the driver.
    BOOL InitInstance();

    CVEKDrv& Driver() { return *m_pDriver; }
    CProfileStore& Profile() { return m_Profile; }

private:
    CProfileStore m_Profile{PROFILE_NAME};
    std::unique_ptr<CVEKDrv> m_pDriver;
};

// The library's one application object.
CVEKDrvApp& AfxGetVEKDrvApp();
