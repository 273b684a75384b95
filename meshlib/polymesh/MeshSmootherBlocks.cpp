// One pass of smoothing moves, on blocks of the mesh at once.
//
// The vertices are cut into blocks by position (MeshBlockMap.h). A vertex
// is inside its block when every face around it has all its corners in the
// block. A move reads the vertex's faces, their points and weights and the
// positions of its neighbours, and writes only the vertex's position: the
// vertices inside different blocks can thus be moved at once, each block's
// by falling priority on one thread, in place. The neighbours a block's
// moves read are its own vertices, moved by that block alone or not at all
// until the blocks are done, so every block's outcome depends only on the
// mesh as the pass found it, whatever the number of threads.
//
// Repairs wait until all blocks are done (they relink faces). The vertices
// on block borders then move the same way inside blocks shifted by half a
// block, and those still on a border (near where borders cross) one after
// the other by falling priority, as the whole mesh used to.
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/blocks/MeshBlockMap.h"
#include "meshlib/polymesh/blocks/PoolProgress.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace {

double SquaredDistance(const VECTORF& a, const VECTORF& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return dx * dx + dy * dy + dz * dz;
}

// All faces around v have all their corners in v's block.
bool IsInsideBlock(const CPolyMesh& mesh, const tagMESH_BLOCK_MAP& map, int v) {
    const int nBlock = map.aBlockOf[static_cast<std::size_t>(v)];
    for (int f : mesh.Vertex(v).aFaces) {
        for (int u : mesh.Face(f).aVertices) {
            if (map.aBlockOf[static_cast<std::size_t>(u)] != nBlock)
                return false;
        }
    }
    return true;
}

// What one block's moves give back.
struct tagBLOCK_MOVES {
    std::vector<int> aVertices; // inside the block, ascending, then in move order
    std::vector<int> aToRepair; // moved vertices left with a flat face, in move order
    double dMoved = 0.0;
};

} // namespace

double CMeshRefiner::MovePass() {
    CPolyMesh& mesh = *m_pMesh;
    std::vector<int> aAll(static_cast<std::size_t>(mesh.RegularVertexCount()));
    std::iota(aAll.begin(), aAll.end(), 0);
    std::vector<int> aBorder;
    double dMoved = MoveInsideBlocks(tagMESH_BLOCK_GRID{}, aAll, aBorder);
    // The vertices on the blocks' borders lie inside blocks shifted by half
    // a block, but for those near where borders cross.
    tagMESH_BLOCK_GRID shifted;
    shifted.bShifted = true;
    std::vector<int> aLeft;
    dMoved += MoveInsideBlocks(shifted, aBorder, aLeft);
    SortByPriority(aLeft);
    for (std::size_t i = 0; i < aLeft.size(); ++i) {
        const int v = aLeft[i];
        PrefetchAhead(aLeft, i);
        CheckCancel();
        const VECTORF before = Position(v);
        MoveVertex(v, true);
        dMoved += SquaredDistance(before, Position(v));
    }
    return dMoved;
}

double CMeshRefiner::MoveInsideBlocks(const tagMESH_BLOCK_GRID& blocks,
                                      const std::vector<int>& aCandidates,
                                      std::vector<int>& aBorder) {
    CPolyMesh& mesh = *m_pMesh;
    const tagMESH_BLOCK_MAP map = MapVerticesToBlocks(mesh, *m_pGrid, blocks, m_pPool);
    std::vector<char> aInside(aCandidates.size(), 0);
    constexpr std::size_t VERTICES_PER_RANGE = 4096;
    RunRanges(aCandidates.size(), VERTICES_PER_RANGE,
              [&](int, std::size_t nBegin, std::size_t nEnd) {
                  for (std::size_t i = nBegin; i < nEnd; ++i) {
                      const int v = aCandidates[i];
                      aInside[i] = map.aBlockOf[static_cast<std::size_t>(v)] !=
                                       tagMESH_BLOCK_MAP::NO_BLOCK &&
                                   IsInsideBlock(mesh, map, v);
                  }
              });
    std::vector<tagBLOCK_MOVES> aBlocks(static_cast<std::size_t>(map.nBlocks));
    for (std::size_t i = 0; i < aCandidates.size(); ++i) {
        const int v = aCandidates[i];
        const int nBlock = map.aBlockOf[static_cast<std::size_t>(v)];
        if (aInside[i])
            aBlocks[static_cast<std::size_t>(nBlock)].aVertices.push_back(v);
        else if (nBlock != tagMESH_BLOCK_MAP::NO_BLOCK)
            aBorder.push_back(v);
    }
    // The blocks are independent: the threads take the largest first, so
    // that none is left with a large one at the end.
    std::vector<std::size_t> aLargestFirst;
    for (std::size_t b = 0; b < aBlocks.size(); ++b) {
        if (!aBlocks[b].aVertices.empty())
            aLargestFirst.push_back(b);
    }
    std::stable_sort(aLargestFirst.begin(), aLargestFirst.end(), [&](std::size_t l, std::size_t r) {
        return aBlocks[l].aVertices.size() > aBlocks[r].aVertices.size();
    });

    CPoolProgress progress(m_pProgress);
    progress.RunRanges(m_pPool, aLargestFirst.size(), 1,
                       [&](int, std::size_t nBegin, std::size_t nEnd) {
                           std::vector<tagFACE_CORNERS> aCorners;
                           std::vector<int> aNeighbours;
                           std::vector<std::pair<float, int>> aKeyed;
                           std::vector<std::pair<float, int>> aBuffer;
                           for (std::size_t n = nBegin; n < nEnd; ++n) {
                               tagBLOCK_MOVES& block = aBlocks[aLargestFirst[n]];
                               SortByPriority(block.aVertices, aKeyed, aBuffer);
                               for (std::size_t i = 0; i < block.aVertices.size(); ++i) {
                                   const int v = block.aVertices[i];
                                   PrefetchAhead(block.aVertices, i);
                                   progress.CheckCancel();
                                   const VECTORF before = Position(v);
                                   MoveVertex(v, DEFAULT_LAMBDA, aCorners, aNeighbours, false);
                                   block.dMoved += SquaredDistance(before, Position(v));
                                   if (HasFlatFace(v))
                                       block.aToRepair.push_back(v);
                               }
                           }
                       });

    double dMoved = 0.0;
    for (const tagBLOCK_MOVES& block : aBlocks) {
        dMoved += block.dMoved;
        for (int v : block.aToRepair) {
            mesh.RepairAround(v);
            FollowFaceChanges();
        }
    }
    return dMoved;
}
