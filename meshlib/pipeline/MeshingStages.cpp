#include "meshlib/pipeline/MeshingStages.h"

#include "meshlib/polymesh/MeshRefiner.h"

void CMeshingStages::Refine(CPolyMesh& mesh, int nDetail, IMeshProgress& progress) {
    CMeshRefiner(mesh, m_grid, &progress).Refine(nDetail);
}
