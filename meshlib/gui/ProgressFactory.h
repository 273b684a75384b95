// The progress display of a meshing run: the library's progress dialog when
// the calling program runs a GUI on this thread, else a display-less one.
#pragma once

#include "meshlib/pipeline/MeshProgressDialog.h"

#include <memory>

// True when a GUI application runs and this is its thread. Connects the
// library's message boxes and message pumping to it when so.
bool ConnectToGui();

std::unique_ptr<IMeshProgressDialog> MakeMeshProgress();
