#include "meshlib/gui/TessraApp.h"

#include "meshlib/gui/ProgressFactory.h"
#include "meshlib/pipeline/MeshStageSet.h"

// The library's message boxes are captioned with its name ("Tessra"), which
// the layer takes from the library's file name.
CTessraApp::CTessraApp() {
    InitInstance();
}

CTessraApp::~CTessraApp() {
    ExitInstance();
}

BOOL CTessraApp::InitInstance() {
    m_pEngine = std::make_unique<CMeshEngine>(CreateMeshStages(), &MakeMeshProgress);
    return TRUE;
}

int CTessraApp::ExitInstance() {
    m_pEngine.reset();
    return 0;
}

CMeshEngine& CTessraApp::Engine() {
    // The program may start its GUI after loading the library: its message
    // boxes and dialogs follow the GUI from the first call that finds it.
    ConnectToGui();
    if (m_pEngine == nullptr)
        InitInstance();
    return *m_pEngine;
}

CTessraApp& AfxGetTessraApp() {
    static CTessraApp theApp;
    return theApp;
}
