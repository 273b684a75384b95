/*
 * Refines the mesh to nDetail with a CMeshRefiner over m_grid.
 */
#include "meshlib/MeshingStages.h"

#include "meshlib/MeshRefiner.h"

void CMeshingStages::Refine(CPolyMesh& mesh, int nDetail, IMeshProgress& progress) {
    CMeshRefiner(mesh, m_grid, &progress).Refine(nDetail);
}
