// The meshing library's application object: one static instance, created
// when the library is loaded, owning the engine every export forwards to.
#pragma once

#include "meshlib/pipeline/MeshEngine.h"

#include <memory>

class CTessraApp {
public:
    CTessraApp();
    ~CTessraApp();
    CTessraApp(const CTessraApp&) = delete;
    CTessraApp& operator=(const CTessraApp&) = delete;

    // Creates the engine with the library's meshing stages and progress.
    BOOL InitInstance();
    // Deletes the engine.
    int ExitInstance();

    CMeshEngine& Engine();

private:
    std::unique_ptr<CMeshEngine> m_pEngine;
};

// The library's one application object.
CTessraApp& AfxGetTessraApp();
