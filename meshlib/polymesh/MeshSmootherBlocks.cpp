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
// Repairs wait until all blocks are done (they relink faces); then the
// vertices on block borders move one after the other by falling priority,
// as the whole mesh used to.
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/blocks/MeshBlockMap.h"
#include "meshlib/polymesh/blocks/PoolProgress.h"

#include <cstddef>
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
    const tagMESH_BLOCK_MAP map =
        MapVerticesToBlocks(mesh, *m_pGrid, tagMESH_BLOCK_GRID{}, m_pPool);
    const auto nVertices = static_cast<std::size_t>(mesh.RegularVertexCount());
    std::vector<char> aInside(nVertices, 0);
    constexpr std::size_t VERTICES_PER_RANGE = 4096;
    RunRanges(nVertices, VERTICES_PER_RANGE, [&](int, std::size_t nBegin, std::size_t nEnd) {
        for (std::size_t v = nBegin; v < nEnd; ++v) {
            aInside[v] = map.aBlockOf[v] != tagMESH_BLOCK_MAP::NO_BLOCK &&
                         IsInsideBlock(mesh, map, static_cast<int>(v));
        }
    });
    std::vector<tagBLOCK_MOVES> aBlocks(static_cast<std::size_t>(map.nBlocks));
    std::vector<int> aBorder;
    for (std::size_t v = 0; v < nVertices; ++v) {
        if (aInside[v])
            aBlocks[static_cast<std::size_t>(map.aBlockOf[v])].aVertices.push_back(
                static_cast<int>(v));
        else if (map.aBlockOf[v] != tagMESH_BLOCK_MAP::NO_BLOCK)
            aBorder.push_back(static_cast<int>(v));
    }

    CPoolProgress progress(m_pProgress);
    progress.RunRanges(m_pPool, aBlocks.size(), 1, [&](int, std::size_t nBegin, std::size_t nEnd) {
        std::vector<tagFACE_CORNERS> aCorners;
        std::vector<int> aNeighbours;
        std::vector<std::pair<float, int>> aKeyed;
        std::vector<std::pair<float, int>> aBuffer;
        for (std::size_t b = nBegin; b < nEnd; ++b) {
            tagBLOCK_MOVES& block = aBlocks[b];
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
    SortByPriority(aBorder);
    for (std::size_t i = 0; i < aBorder.size(); ++i) {
        const int v = aBorder[i];
        PrefetchAhead(aBorder, i);
        CheckCancel();
        const VECTORF before = Position(v);
        MoveVertex(v, true);
        dMoved += SquaredDistance(before, Position(v));
    }
    return dMoved;
}
