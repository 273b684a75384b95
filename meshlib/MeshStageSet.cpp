#include "meshlib/MeshStageSet.h"

// The voxel grid, polygonizer, surface building and refinement are not part
// of this build yet: without them GetPolyMesh makes no mesh (it returns 0).
std::unique_ptr<IMeshStages> CreateMeshStages() {
    return nullptr;
}
