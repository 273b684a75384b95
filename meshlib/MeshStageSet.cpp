#include "meshlib/MeshStageSet.h"

// The library's stage set is the surface stages (CSurfaceStages: voxel grid,
// lattice, polygonizer, welding, hole closing) completed by refinement
// (smoothing and adaptation to the detail tolerance), which derives from
// CSurfaceStages and implements Refine. Refinement is not part of this build
// yet, so there is no complete stage set: GetPolyMesh makes no mesh (it
// returns 0).
std::unique_ptr<IMeshStages> CreateMeshStages() {
    return nullptr;
}
