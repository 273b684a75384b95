/*
 * Each stage builds a worker object over the stage set's grid and pool and runs it; the grid and
 * lattice persist between calls until FreeLattice and FreeGrid. Voxelize fills the grid,
 * BuildLattice builds on it, and BuildSurface reads both.
 */
#include "meshlib/pipeline/SurfaceStages.h"

#include "meshlib/polymesh/MeshBuilder.h"
#include "meshlib/voxels/Voxelizer.h"
#include "platform/core/Exceptions.h"

#include <climits>

CSurfaceStages::CSurfaceStages(int nWorkers) : m_pool(nWorkers) {}

int CSurfaceStages::DefaultWorkerCount() {
    // Example: 8 usable processors give 7 workers besides the caller; a single processor gives 0,
    // so every pass runs on the calling thread.
    return CParallelRanges::UsableProcessorCount() - 1;
}

VECTORF CSurfaceStages::Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                                 IMeshProgress& progress) {
    // The voxelizer takes an int count, so a larger store raises the memory exception before any
    // point is moved.
    if (aPoints.size() > static_cast<std::size_t>(INT_MAX))
        AfxThrowMemoryException();
    CVoxelizer voxelizer(&progress);
    voxelizer.m_pPool = &m_pool;
    voxelizer.Voxelize(aPoints.data(), static_cast<int>(aPoints.size()), m_grid, nGapSize,
                       nOpenSides);
    // The voxelizer's origin array becomes the VECTORF that the engine later adds back onto the
    // finished mesh.
    return {voxelizer.m_vOrigin[0], voxelizer.m_vOrigin[1], voxelizer.m_vOrigin[2]};
}

void CSurfaceStages::BuildLattice() {
    m_lattice.Build(m_grid, &m_pool);
}

void CSurfaceStages::BuildSurface(CPolyMesh& mesh, BOOL bMakeSolid, IMeshProgress& progress) {
    CMeshBuilder builder(mesh, m_grid, &progress);
    builder.m_pPool = &m_pool;
    builder.BuildSurface(m_lattice, bMakeSolid);
}

void CSurfaceStages::FreeLattice() {
    m_lattice.Free();
}

void CSurfaceStages::FreeGrid() {
    m_grid.Free();
}
