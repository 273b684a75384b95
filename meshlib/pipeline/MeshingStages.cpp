/*
 * Refinement reads the grid classified by the surface stages and runs on the stage set's worker
 * pool.
 */
#include "meshlib/pipeline/MeshingStages.h"

#include "meshlib/polymesh/MeshRefiner.h"

void CMeshingStages::Refine(CPolyMesh& mesh, int nDetail, IMeshProgress& progress) {
    CMeshRefiner refiner(mesh, m_grid, &progress);
    refiner.m_pPool = &m_pool;
    refiner.Refine(nDetail);
}
