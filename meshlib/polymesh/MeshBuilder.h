// Surface building: the polygons of the cube lattice become one connected
// triangle mesh. Duplicate vertices that neighbouring cubes put on the same
// cube edge are welded, polygons are split into triangles and the holes left
// in the surface are closed by new faces.
#pragma once

#include "meshlib/polymesh/BorderLoops.h"
#include "platform/core/Types.h"

#include <vector>

class CCubeLattice;
class CParallelRanges;
class CPolyMesh;
class CVoxelGrid;
class IMeshProgress;

class CMeshBuilder {
public:
    CPolyMesh* m_pMesh;
    CVoxelGrid* m_pGrid;
    IMeshProgress* m_pProgress;
    // The library's worker pool, or null: readies the room of new faces.
    CParallelRanges* m_pPool = nullptr;

    CMeshBuilder(CPolyMesh& mesh, CVoxelGrid& grid, IMeshProgress* pProgress = nullptr)
        : m_pMesh(&mesh), m_pGrid(&grid), m_pProgress(pProgress) {}

    // Polygonizes the lattice into the mesh, welds, triangulates, closes
    // holes, deletes loose fragments that face the inside volume
    // (RemoveInsideFragments) and compacts; the progress bar moves by 10
    // after triangulation and by 10 more at the end, where cancel is
    // checked. Returns 1.
    int BuildSurface(CCubeLattice& lattice, BOOL bMakeSolid);
    // Unites every vertex of a face with the vertex at the same place in a
    // face of one of the six face-neighbour cubes.
    void Weld(CCubeLattice& lattice);
    // Fills closed border loops with faces (without bMakeSolid only loops
    // clear of inside cells, in passes until one leaves the border as it
    // was; with it, passes repeat while open loops remain and their number
    // changes).
    void CloseHoles(BOOL bMakeSolid);
    void CloseLoops(const std::vector<CBorderLoop>& aLoops, BOOL bMakeSolid);
};
