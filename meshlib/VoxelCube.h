// One cube of the cube lattice: the centres of eight neighbouring grid cells.
#pragma once

#include "platform/core/Types.h"

class CPolyMesh;
class CVoxelGrid;

class CVoxelCube {
public:
    // Corner cell numbers: for the cube at (i, j, k) the cells (i, j, k),
    // (i+1, j, k), (i+1, j+1, k), (i, j+1, k) and the same four at k+1.
    // Polygonize reorders them in place.
    int apCorners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Cube position number i + nx * (j + ny * k) in the lattice.
    int nSlot = 0;
    // The faces that came from this cube: a range of the lattice's face
    // list, filled by CCubeLattice::AssignFaces.
    int nFirstFace = 0;
    int nFaceCount = 0;

    // Appends the cube's polygons to the mesh: one new vertex at the middle
    // of every crossed cube edge, one linked face per polygon.
    void Polygonize(const CVoxelGrid& grid, CPolyMesh& mesh, BOOL bMakeSolid);
    // Vertices and faces that Polygonize would add.
    void CountPolygons(const CVoxelGrid& grid, BOOL bMakeSolid, int& nVertices, int& nFaces) const;
    void CountCornerStates(const CVoxelGrid& grid, int& nEmpty, int& nSurface, int& nInside) const;
    // Corner mask of the cube: bit c set when corner c is a non-empty cell
    // (bMakeSolid) or a surface cell.
    int CornerMask(const CVoxelGrid& grid, BOOL bMakeSolid) const;
};
