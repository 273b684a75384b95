/*
 * Gives each regular vertex a block number from its position. Each grid axis is cut into blocks of
 * nBlockCells cells from the low corner, optionally shifted by half a block, and the axis indices
 * combine with x varying fastest. Vertices without faces, or outside the zone, keep NO_BLOCK. Each
 * pool range writes only its own entries.
 */
#include "meshlib/polymesh/blocks/MeshBlockMap.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/PoolRanges.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {
// Vertices of one range of the mapping on the worker pool.
constexpr std::size_t VERTICES_PER_RANGE = 16384;
} // namespace

tagMESH_BLOCK_MAP MapVerticesToBlocks(const CPolyMesh& mesh, const CVoxelGrid& grid,
                                      const tagMESH_BLOCK_GRID& blocks, CParallelRanges* pPool) {
    tagMESH_BLOCK_MAP map;
    const int nVertices = mesh.RegularVertexCount();
    const int nBlockCells = blocks.nBlockCells;
    map.aBlockOf.assign(static_cast<std::size_t>(nVertices), tagMESH_BLOCK_MAP::NO_BLOCK);
    std::array<double, 3> aSide{};
    std::array<int, 3> aCount{};
    // Block k along a shifted axis spans [k - 1/2, k + 1/2) unshifted blocks.
    std::array<double, 3> aShift{};
    for (int a = 0; a < 3; ++a) {
        const auto i = static_cast<std::size_t>(a);
        const double dExtent = static_cast<double>(grid.m_vMax[a]) - grid.m_vMin[a];
        const int nCells = std::max(grid.CellsAlong(a), 1);
        aSide[i] = dExtent / nCells * nBlockCells;
        // Rounds up: 100 cells in blocks of 48 give 3 blocks.
        aCount[i] = std::max(1, (nCells + nBlockCells - 1) / nBlockCells);
        if (blocks.bShifted && aCount[i] > 1) {
            // Shifted, those 100 cells give 4 blocks: a vertex 0.3 blocks in lands in block 0, and
            // one 0.6 blocks in lands in block 1.
            aShift[i] = 0.5;
            ++aCount[i];
        }
    }
    map.nBlocks = aCount[0] * aCount[1] * aCount[2];
    pool_ranges::RunRanges(
        pPool, static_cast<std::size_t>(nVertices), VERTICES_PER_RANGE,
        [&](int, std::size_t nBegin, std::size_t nEnd) {
            for (std::size_t v = nBegin; v < nEnd; ++v) {
                const CMeshVertex& vertex = mesh.Vertex(static_cast<int>(v));
                if (vertex.aFaces.empty() || (blocks.pZone != nullptr && !(*blocks.pZone)[v]))
                    continue;
                const float aPos[3] = {vertex.x, vertex.y, vertex.z};
                int nBlock = 0;
                for (int a = 2; a >= 0; --a) {
                    const auto i = static_cast<std::size_t>(a);
                    const double dCell =
                        (static_cast<double>(aPos[a]) - grid.m_vMin[a]) / aSide[i] + aShift[i];
                    // Positions outside the grid fall into the first or last block along the axis.
                    const int nCell =
                        std::clamp(static_cast<int>(std::floor(dCell)), 0, aCount[i] - 1);
                    // Running from z down to x yields x + nx * (y + ny * z).
                    nBlock = nBlock * aCount[i] + nCell;
                }
                map.aBlockOf[v] = nBlock;
            }
        });
    return map;
}
