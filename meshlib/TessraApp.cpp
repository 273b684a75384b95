/*
 * Application object that owns the meshing engine: built from the stage set and a headless
 * progress factory at construction, released at exit and rebuilt on demand by Engine.
 * AfxGetTessraApp hands out one function-static instance.
 */
#include "meshlib/TessraApp.h"

#include "meshlib/HeadlessProgress.h"
#include "meshlib/MeshStageSet.h"
#include "platform/core/MessageBox.h"

namespace {

std::unique_ptr<IMeshProgressDialog> MakeProgress() {
    return std::make_unique<CHeadlessProgress>();
}

} // namespace

CTessraApp::CTessraApp() {
    AfxSetAppName(TESSRA_MODULE_NAME);
    InitInstance();
}

CTessraApp::~CTessraApp() {
    ExitInstance();
}

BOOL CTessraApp::InitInstance() {
    m_pEngine = std::make_unique<CMeshEngine>(CreateMeshStages(), &MakeProgress);
    return TRUE;
}

int CTessraApp::ExitInstance() {
    m_pEngine.reset();
    return 0;
}

CMeshEngine& CTessraApp::Engine() {
    if (m_pEngine == nullptr)
        InitInstance();
    return *m_pEngine;
}

CTessraApp& AfxGetTessraApp() {
    static CTessraApp theApp;
    return theApp;
}
