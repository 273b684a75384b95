// The surface half of the meshing pipeline as stages of the engine: voxel
// grid and classification, cube lattice, polygonizing, welding and hole
// closing. Refinement is left to a derived stage set, which reads the
// classified grid (cells, their points) through Grid().
//
// The stage set owns the worker pool of the read-only passes: it lives
// with the engine, so freeing the library joins the workers before its
// code is unmapped.
#pragma once

#include "meshlib/pipeline/MeshStages.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "platform/core/threads/ParallelRanges.h"

class CSurfaceStages : public IMeshStages {
public:
    // A pool of nWorkers threads besides the caller's (0: every pass runs
    // on the calling thread). The mesh does not depend on the count.
    explicit CSurfaceStages(int nWorkers = DefaultWorkerCount());

    // One worker fewer than the processors this process may run on.
    static int DefaultWorkerCount();
    CParallelRanges& Pool() { return m_pool; }

    VECTORF Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                     IMeshProgress& progress) override;
    void BuildLattice() override;
    void BuildSurface(CPolyMesh& mesh, BOOL bMakeSolid, IMeshProgress& progress) override;
    void FreeLattice() override;
    void FreeGrid() override;

    CVoxelGrid& Grid() { return m_grid; }

protected:
    CParallelRanges m_pool;
    CVoxelGrid m_grid;
    CCubeLattice m_lattice;
};
