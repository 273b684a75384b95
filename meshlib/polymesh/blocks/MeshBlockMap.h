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

// The block of every regular vertex by its position, blocks nBlockCells
// cells a side; pPool (may be null) maps the vertices range by range.
tagMESH_BLOCK_MAP MapVerticesToBlocks(const CPolyMesh& mesh, const CVoxelGrid& grid,
                                      int nBlockCells, CParallelRanges* pPool = nullptr);
