// The meshing steps as the pipeline of GetPolyMesh calls them. One stage set
// lives in the engine for the life of the library and owns the voxel grid
// between the calls; the cube lattice exists from BuildLattice to
// FreeLattice.
//
// Progress positions (0..100) are set by the stages themselves:
//   Voxelize      10 when the grid is built, 20 when it is classified
//   BuildSurface  +10 after triangulation, +20 after compaction, then a cancel check
//   Refine        +10 after smoothing, then the adaptation runs the bar to 100
// Each stage may throw CProgressException from its cancel points, and the
// framework's memory exception.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "platform/core/Types.h"

#include <vector>

class IMeshProgress;

class IMeshStages {
public:
    virtual ~IMeshStages() = default;
    // Sorts the points into the grid and classifies its cells. The points are
    // moved by -origin (and stay moved) and reordered cell by cell; returns
    // the origin.
    virtual VECTORF Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                             IMeshProgress& progress) = 0;
    // Builds the cube lattice over the classified grid.
    virtual void BuildLattice() = 0;
    // Polygonizes the lattice into the mesh, welds, triangulates, closes holes
    // and compacts.
    virtual void BuildSurface(CPolyMesh& mesh, BOOL bMakeSolid, IMeshProgress& progress) = 0;
    // Frees the lattice; does nothing when there is none.
    virtual void FreeLattice() = 0;
    // Smooths the mesh onto the points and adapts it to the detail tolerance.
    virtual void Refine(CPolyMesh& mesh, int nDetail, IMeshProgress& progress) = 0;
    // Frees the grid's cells.
    virtual void FreeGrid() = 0;
};
