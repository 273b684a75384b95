// The cube lattice over a classified voxel grid.
//
// A cube joins the centres of eight neighbouring cells. Only the cubes that
// can give a polygon are kept: none whose corners are all empty, all surface
// or all inside, and none whose corners are only surface and inside cells
// unless a cube with only empty and inside corners lies among its 26
// neighbours. They are kept in position order in one array and found by
// position through a hash (built on the first search), so the lattice grows with the surface, not
// with the grid's volume.
#pragma once

#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/voxels/CellKeyMap.h"
#include "meshlib/voxels/VoxelCube.h"

#include <vector>

class CParallelRanges;
class CPolyMesh;
class CVoxelGrid;

class CCubeLattice {
public:
    int m_nCubesX = 0;
    int m_nCubesY = 0;
    int m_nCubesZ = 0;

    // The cubes with corners of different kinds near the surface, in slot
    // order; pPool (may be null) classifies the rows of cubes range by range.
    void Build(const CVoxelGrid& grid, CParallelRanges* pPool = nullptr);
    // Polygonizes every cube in position order into the mesh.
    void PolygonizeAll(const CVoxelGrid& grid, CPolyMesh& mesh, BOOL bMakeSolid);
    // Fills every cube's face list from the faces' cubes, in face order.
    // Only faces made by this lattice's PolygonizeAll (or split from them)
    // are looked at: faces of an earlier run point to cubes that are gone.
    void AssignFaces(const CPolyMesh& mesh);
    // First face slot that PolygonizeAll filled.
    int GetFirstFace() const { return m_nFirstFace; }
    void Free();

    int GetCubeCount() const { return static_cast<int>(m_aCubes.size()); }
    CVoxelCube& GetCube(int n) { return m_aCubes[static_cast<std::size_t>(n)]; }
    // The cube at a position, or NULL where no cube is kept.
    CVoxelCube* FindCube(int i, int j, int k);
    // Face neighbour in direction DIR_MINUS_X .. DIR_PLUS_Z, or NULL.
    CVoxelCube* Neighbour(const CVoxelCube& cube, int nDir);
    // The faces of a cube, filled by AssignFaces.
    const int* GetFaces(const CVoxelCube& cube) const {
        return m_aFaceList.data() + cube.nFirstFace;
    }

private:
    void PositionOf(int nSlot, int& i, int& j, int& k) const;
    bool HasEmptyInsideNeighbour(const CVoxelGrid& grid, int i, int j, int k) const;
    // Fills the position hash that FindCube searches.
    void IndexPositions();

    CLargeVector<CVoxelCube> m_aCubes;
    CCellKeyMap m_slots;
    std::vector<int> m_aFaceList;
    int m_nFirstFace = 0;
};
