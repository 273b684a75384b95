// One cube of the cube lattice: the centres of eight neighbouring grid cells.
#pragma once

#include "meshlib/voxels/CubeCaseTable.h"
#include "platform/core/Types.h"
#include "platform/geometry/Vector.h"

class CPolyMesh;
class CVoxelGrid;

// The polygons of one cube before they become mesh faces. Each polygon
// lists the cube edges it crosses as pairs of cells, in the order their
// vertices are made; with bReverse the face takes them in the opposite order.
struct tagCUBE_POLYGONS {
    int nPolygons = 0;
    bool bReverse = false;
    int anCorners[CubeCaseTable::MAX_POLYGONS] = {};
    int aCells[CubeCaseTable::MAX_POLYGONS][CubeCaseTable::MAX_POLYGON_EDGES][2] = {};
    // The cube's corner cells in the order the case table reads them.
    int aCorners[8] = {};
};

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
    // The polygons Polygonize makes, without touching the cube or a mesh.
    void FindPolygons(const CVoxelGrid& grid, BOOL bMakeSolid, tagCUBE_POLYGONS& polygons) const;
    // The vertex on the cube edge between two cells: the middle of their
    // centres, flagged MESHVERTEX_NEAR_INSIDE when either cell is inside.
    static VECTORF EdgeVertex(const CVoxelGrid& grid, int nCellA, int nCellB, int& nFlags);
    // Vertices and faces that Polygonize would add.
    void CountPolygons(const CVoxelGrid& grid, BOOL bMakeSolid, int& nVertices, int& nFaces) const;
    void CountCornerStates(const CVoxelGrid& grid, int& nEmpty, int& nSurface, int& nInside) const;
    // Corner mask of the cube: bit c set when corner c is a non-empty cell
    // (bMakeSolid, or a cube with empty, surface and inside corners) or a
    // surface cell.
    int CornerMask(const CVoxelGrid& grid, BOOL bMakeSolid) const;
};
