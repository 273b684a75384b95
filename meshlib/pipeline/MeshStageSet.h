// The meshing stages the library is built with.
#pragma once

#include "meshlib/pipeline/MeshStages.h"

#include <memory>

// The library's stage set, or null while the library has no meshing stages.
std::unique_ptr<IMeshStages> CreateMeshStages();
