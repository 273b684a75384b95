// The progress display of one meshing run: the stages' progress and cancel
// hook plus showing and hiding. While shown it keeps the calling program's
// main window disabled.
#pragma once

#include "meshlib/pipeline/MeshProgress.h"
#include "platform/core/Types.h"

// Progress bar range of a meshing run.
constexpr int MESH_PROGRESS_LOWER = 0;
constexpr int MESH_PROGRESS_UPPER = 100;

class IMeshProgressDialog : public IMeshProgress {
public:
    // Shows the progress (no parent: owned by the active window) at position 0.
    virtual BOOL Create() = 0;
    // Hides it and enables the owner again.
    virtual void DestroyWindow() = 0;
};
