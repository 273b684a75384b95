#include "drivers/vek/VEKDrvApp.h"

#include "platform/core/MessageBox.h"

CVEKDrvApp::CVEKDrvApp() {
    AfxSetAppName(MODULE_NAME);
    InitInstance();
}

CVEKDrvApp::~CVEKDrvApp() {
    m_pDriver.reset();
}

BOOL CVEKDrvApp::InitInstance() {
    m_Profile.SetRegistryKey(REGISTRY_KEY);
    m_pDriver = std::make_unique<CVEKDrv>();
    return TRUE;
}

CVEKDrvApp& AfxGetVEKDrvApp() {
    static CVEKDrvApp theApp;
    return theApp;
}
