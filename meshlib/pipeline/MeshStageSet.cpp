#include "meshlib/pipeline/MeshStageSet.h"

#include "meshlib/pipeline/MeshingStages.h"

// The surface stages completed by refinement (smoothing and adaptation to
// the detail tolerance).
std::unique_ptr<IMeshStages> CreateMeshStages() {
    return std::make_unique<CMeshingStages>();
}
