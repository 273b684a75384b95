// The surface half of the meshing pipeline as stages of the engine: voxel
// grid and classification, cube lattice, polygonizing, welding and hole
// closing. Refinement is left to a derived stage set, which reads the
// classified grid (cells, their points) through Grid().
#pragma once

#include "meshlib/pipeline/MeshStages.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/VoxelGrid.h"

class CSurfaceStages : public IMeshStages {
public:
    VECTORF Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                     IMeshProgress& progress) override;
    void BuildLattice() override;
    void BuildSurface(CPolyMesh& mesh, BOOL bMakeSolid, IMeshProgress& progress) override;
    void FreeLattice() override;
    void FreeGrid() override;

    CVoxelGrid& Grid() { return m_grid; }

protected:
    CVoxelGrid m_grid;
    CCubeLattice m_lattice;
};
