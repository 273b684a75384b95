// Clean-up passes over a classified voxel grid, each in cell number order and
// changing states in place: plane fill, removal of thin cells, removal of
// loose bridges and trimming of inside cells that touch the empty volume.
// Axes whose two box sides are both closed (no bit in nOpenSides) are the
// ones the thinness tests look along.
#pragma once

#include <cstdint>
#include <vector>

class CVoxelGrid;

class CGridCleanup {
public:
    void Clean(CVoxelGrid& grid, int nOpenSides);

    void FillPlanes(CVoxelGrid& grid);
    void RemoveThinCells(CVoxelGrid& grid, int nOpenSides);
    void RemoveLooseBridges(CVoxelGrid& grid, int nOpenSides);
    // Depth-first walk over the inside regions, with an explicit stack.
    void TrimInside(CVoxelGrid& grid, int nOpenSides);
};
