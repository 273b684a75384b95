// The blocks the mesh-changing walks cut the vertices into: cubes of a
// number of voxel cells a side, counted from the grid's low corner.
#pragma once

#include <vector>

class CParallelRanges;
class CPolyMesh;
class CVoxelGrid;

struct tagMESH_BLOCK_MAP {
    // Vertices without faces belong to no block.
    static constexpr int NO_BLOCK = -1;
    // Side of a block in voxel cells.
    static constexpr int BLOCK_CELLS = 48;

    std::vector<int> aBlockOf; // the block of every regular vertex
    int nBlocks = 0;
};

// How the blocks lie.
struct tagMESH_BLOCK_GRID {
    // Side of a block in voxel cells.
    int nBlockCells = tagMESH_BLOCK_MAP::BLOCK_CELLS;
    // Shifted by half a block along every axis that has more than one
    // block, so that the borders of the unshifted blocks lie inside these.
    bool bShifted = false;
    // Vertices with a 0 here belong to no block (null: all may belong).
    const std::vector<char>* pZone = nullptr;
};

// The block of every regular vertex by its position; pPool (may be null)
// maps the vertices range by range.
tagMESH_BLOCK_MAP MapVerticesToBlocks(const CPolyMesh& mesh, const CVoxelGrid& grid,
                                      const tagMESH_BLOCK_GRID& blocks,
                                      CParallelRanges* pPool = nullptr);
