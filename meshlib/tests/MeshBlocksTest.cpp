// Walks on blocks of the mesh: the same mesh whatever the number of threads,
// a block whose change reaches beyond it is not taken over, faces across
// blocks and what the walks leave come back numbered as the mesh numbers
// them, a second round on shifted blocks takes most of what the first left
// on the borders and walks nothing else, repairs that would leave their block follow on the mesh,
// and a cancel on the caller's thread stops every walk and is thrown again.
#include "meshlib/polymesh/blocks/MeshBlocks.h"
#include "meshlib/pipeline/ProgressException.h"
#include "meshlib/polymesh/DetailAdapter.h"
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"
#include "meshlib/tests/ScriptedProgress.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "platform/core/threads/ParallelRanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int SIDE = 13;       // vertices along x and y
constexpr int BLOCK_CELLS = 4; // blocks of 4 x 4 cells: 4 x 4 blocks over the plane

// A plane of SIDE x SIDE vertices one millimetre apart, cut into triangles,
// with two points on every face, over a grid of one-millimetre cells.
struct tagPLANE {
    CPolyMesh mesh;
    CVoxelGrid grid;
    std::vector<tagMESH_POINT> aPoints;

    tagPLANE() {
        for (int j = 0; j < SIDE; ++j)
            for (int i = 0; i < SIDE; ++i)
                AddTestVertex(mesh, 10.0f + i, 10.0f + j, 10.0f + 0.02f * ((i * 7 + j * 3) % 5));
        aPoints.reserve(4 * SIDE * SIDE);
        for (int j = 0; j + 1 < SIDE; ++j)
            for (int i = 0; i + 1 < SIDE; ++i) {
                const int v = j * SIDE + i;
                AddFaceWithPoints({v, v + 1, v + SIDE + 1});
                AddFaceWithPoints({v, v + SIDE + 1, v + SIDE});
            }
        const float boxMin[3] = {9.5f, 9.5f, 9.5f};
        const float boxMax[3] = {10.5f + SIDE, 10.5f + SIDE, 10.5f};
        grid.Build(boxMin, boxMax, 1.0f);
    }

    void AddFaceWithPoints(std::initializer_list<int> corners) {
        const int f = AddTestFace(mesh, corners);
        const VECTORF c = mesh.FaceCentre(mesh.Face(f));
        for (const float dz : {0.03f, -0.01f}) {
            tagMESH_POINT& p = aPoints.emplace_back();
            p.x = c.x + 0.1f;
            p.y = c.y - 0.05f;
            p.z = c.z + dz;
            mesh.Face(f).aPoints.push_back(&p);
        }
    }
};

// Everything the walks may change, in comparable form.
struct tagMESH_STATE {
    std::vector<std::vector<float>> aVertices; // position and edge ends of every vertex
    std::vector<std::vector<int>> aFaces;      // number, corners and point order of every slot
    std::vector<std::pair<int, int>> aEdges;   // ends of the edge list
    bool operator==(const tagMESH_STATE&) const = default;
};

tagMESH_STATE StateOf(const CPolyMesh& mesh, const std::vector<tagMESH_POINT>& aPoints) {
    tagMESH_STATE state;
    for (int v = 0; v < mesh.RegularVertexCount(); ++v) {
        const CMeshVertex& vertex = mesh.Vertex(v);
        std::vector<float>& a =
            state.aVertices.emplace_back(std::vector<float>{vertex.x, vertex.y, vertex.z});
        for (int f : vertex.aFaces)
            a.push_back(static_cast<float>(f));
    }
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        std::vector<int>& a = state.aFaces.emplace_back(std::vector<int>{face.nId});
        if (face.IsDeleted())
            continue;
        a.insert(a.end(), face.aVertices.begin(), face.aVertices.end());
        for (const tagMESH_POINT* p : face.aPoints)
            a.push_back(static_cast<int>(p - aPoints.data()));
    }
    for (const CMeshEdge* pEdge : mesh.m_aEdges)
        state.aEdges.emplace_back(pEdge->nEnd0, pEdge->nEnd1);
    return state;
}

// Splits the first side of every third face whose change stays in the
// block, flips the first side of the others; records what it could not try.
void SplitAndFlip(CMeshBlock& block, CDetailAdapter& adapter) {
    CPolyMesh& mesh = block.Mesh();
    for (int f = 0; f < block.CopiedFaceCount(); ++f) {
        if (!mesh.Face(f).IsLinked() || !block.IsOwnFace(f) || !block.IsPendingFace(f))
            continue;
        if (!block.ChangesStayInBlock(f)) {
            block.LeaveFace(f);
            continue;
        }
        CMeshEdge* pEdge = mesh.Face(f).aEdges[0];
        if (f % 3 == 0)
            adapter.SplitEdge(pEdge, true, true);
        else
            adapter.FlipEdge(pEdge, true, true);
    }
}

// The refiner over the plane, with or without a pool.
struct tagRUN {
    tagPLANE plane;
    std::unique_ptr<CParallelRanges> pPool;
    CMeshRefiner refiner{plane.mesh, plane.grid};

    explicit tagRUN(int nWorkers) {
        if (nWorkers > 0)
            pPool = std::make_unique<CParallelRanges>(nWorkers);
        refiner.m_pPool = pPool.get();
        refiner.ComputeFaceWeights();
    }
    tagBLOCKS_LEFT Run(const MeshBlockWalk& walk, int nBlockCells = BLOCK_CELLS) {
        return CMeshBlocks(refiner, nBlockCells).Run(walk);
    }
    tagBLOCKS_LEFT RunOnLeft(const tagBLOCKS_LEFT& left, const MeshBlockWalk& walk,
                             int nBlockCells) {
        return CMeshBlocks(refiner, nBlockCells).RunOnLeft(left, walk);
    }
};

// The block of a position, counted as the blocks count it: from the grid's
// low corner, BLOCK_CELLS cells a side.
std::vector<int> BlockOf(const CVoxelGrid& grid, const VECTORF& p) {
    const float aPos[3] = {p.x, p.y, p.z};
    std::vector<int> aBlock;
    for (int a = 0; a < 3; ++a) {
        const double dCell =
            (static_cast<double>(grid.m_vMax[a]) - grid.m_vMin[a]) / grid.CellsAlong(a);
        aBlock.push_back(static_cast<int>((aPos[a] - grid.m_vMin[a]) / (dCell * BLOCK_CELLS)));
    }
    return aBlock;
}

bool HasCornersInSeveralBlocks(const CPolyMesh& mesh, const CVoxelGrid& grid, int f) {
    const CMeshFace& face = mesh.Face(f);
    const std::vector<int> aFirst = BlockOf(grid, mesh.VertexPosition(face.aVertices[0]));
    return std::any_of(face.aVertices.begin(), face.aVertices.end(),
                       [&](int v) { return BlockOf(grid, mesh.VertexPosition(v)) != aFirst; });
}

bool HasFlatFace(const CPolyMesh& mesh) {
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        if (mesh.Face(f).IsLinked() && mesh.IsFlatFace(mesh.Face(f)))
            return true;
    }
    return false;
}

// Runs SplitAndFlip on blocks, then on the second round's blocks, and
// checks what the second round walked and left; the mesh must match
// pStateAlone (taken from the first call).
void ExpectSecondRound(int nBlockCells, int nWorkers, bool bTakesMost,
                       std::unique_ptr<tagMESH_STATE>& pStateAlone) {
    tagRUN run(nWorkers);
    const tagBLOCKS_LEFT first = run.Run(SplitAndFlip, nBlockCells);
    ASSERT_FALSE(first.aFaces.empty());
    // The faces left, by the positions of their corners.
    std::set<std::vector<float>> aLeftCorners;
    auto cornersOf = [](const CPolyMesh& mesh, const CMeshFace& face) {
        std::vector<float> a;
        for (int v : face.aVertices) {
            const VECTORF p = mesh.VertexPosition(v);
            a.insert(a.end(), {p.x, p.y, p.z});
        }
        return a;
    };
    for (int f : first.aFaces)
        aLeftCorners.insert(cornersOf(run.plane.mesh, run.plane.mesh.Face(f)));
    std::atomic<int> nPendingSeen{0};
    std::atomic<int> nPendingNotLeft{0};
    const tagBLOCKS_LEFT second = run.RunOnLeft(
        first,
        [&](CMeshBlock& block, CDetailAdapter& adapter) {
            for (int f = 0; f < block.CopiedFaceCount(); ++f) {
                if (!block.IsPendingFace(f))
                    continue;
                ++nPendingSeen;
                if (!aLeftCorners.contains(cornersOf(block.Mesh(), block.Mesh().Face(f))))
                    ++nPendingNotLeft;
            }
            SplitAndFlip(block, adapter);
        },
        nBlockCells);
    ExpectConsistentLinks(run.plane.mesh);
    // The walks found only faces the first round left pending.
    EXPECT_GT(nPendingSeen.load(), 0);
    EXPECT_EQ(nPendingNotLeft.load(), 0);
    // What is still left was left by the first round, and is far less.
    EXPECT_TRUE(std::includes(first.aFaces.begin(), first.aFaces.end(), second.aFaces.begin(),
                              second.aFaces.end()));
    if (bTakesMost) {
        EXPECT_LT(2 * second.aFaces.size(), first.aFaces.size())
            << second.aFaces.size() << " of " << first.aFaces.size();
    }
    const tagMESH_STATE state = StateOf(run.plane.mesh, run.plane.aPoints);
    if (pStateAlone == nullptr)
        pStateAlone = std::make_unique<tagMESH_STATE>(state);
    else
        EXPECT_TRUE(state == *pStateAlone);
}

} // namespace

TEST(MeshBlocks, WalksOnAnyNumberOfThreadsGiveTheSameMesh) {
    tagRUN alone(0);
    const tagBLOCKS_LEFT leftAlone = alone.Run(SplitAndFlip);
    ExpectConsistentLinks(alone.plane.mesh);
    // The walks changed the mesh and made vertices and faces.
    EXPECT_GT(alone.plane.mesh.RegularVertexCount(), SIDE * SIDE);
    EXPECT_GT(alone.plane.mesh.LinkedFaceCount(), 2 * (SIDE - 1) * (SIDE - 1));
    const tagMESH_STATE stateAlone = StateOf(alone.plane.mesh, alone.plane.aPoints);
    for (const int nWorkers : {1, 3, 7}) {
        SCOPED_TRACE(nWorkers);
        tagRUN pooled(nWorkers);
        const tagBLOCKS_LEFT left = pooled.Run(SplitAndFlip);
        EXPECT_EQ(left.aFaces, leftAlone.aFaces);
        EXPECT_TRUE(StateOf(pooled.plane.mesh, pooled.plane.aPoints) == stateAlone);
    }
}

TEST(MeshBlocks, FacesAcrossBlocksAndFacesLeftComeBackNumberedAsInTheMesh) {
    tagRUN run(3);
    std::vector<int> aAcross;
    for (int f = 0; f < run.plane.mesh.m_nFaces; ++f) {
        if (HasCornersInSeveralBlocks(run.plane.mesh, run.plane.grid, f))
            aAcross.push_back(f);
    }
    ASSERT_FALSE(aAcross.empty());
    // Every block leaves its copy's last face and the last face it makes.
    const tagBLOCKS_LEFT left = run.Run([](CMeshBlock& block, CDetailAdapter& adapter) {
        CPolyMesh& mesh = block.Mesh();
        int nLastOwn = -1;
        for (int f = 0; f < block.CopiedFaceCount(); ++f) {
            if (block.IsOwnFace(f) && block.ChangesStayInBlock(f))
                nLastOwn = f;
        }
        if (nLastOwn < 0)
            return;
        block.LeaveFace(nLastOwn);
        adapter.SplitEdge(mesh.Face(nLastOwn).aEdges[0], true, false);
        block.LeaveFace(mesh.m_nFaces - 1);
    });
    ExpectConsistentLinks(run.plane.mesh);
    for (int f : aAcross)
        EXPECT_TRUE(std::binary_search(left.aFaces.begin(), left.aFaces.end(), f)) << f;
    EXPECT_TRUE(std::is_sorted(left.aFaces.begin(), left.aFaces.end()));
    // The faces left besides those across blocks are the split faces: in
    // the mesh, each holds the new vertex of its block.
    std::vector<int> aLeftInBlocks;
    std::set_difference(left.aFaces.begin(), left.aFaces.end(), aAcross.begin(), aAcross.end(),
                        std::back_inserter(aLeftInBlocks));
    EXPECT_EQ(aLeftInBlocks.size(),
              2 * static_cast<std::size_t>(run.plane.mesh.RegularVertexCount() - SIDE * SIDE));
    for (int f : aLeftInBlocks) {
        const CMeshFace& face = run.plane.mesh.Face(f);
        ASSERT_TRUE(face.IsLinked());
        EXPECT_GE(*std::max_element(face.aVertices.begin(), face.aVertices.end()), SIDE * SIDE);
    }
}

TEST(MeshBlocks, ASecondRoundOnShiftedBlocksTakesWhatTheFirstLeftOnTheBorders) {
    // Blocks of 6 cells: the shifted borders lie 3 cells from the first ones,
    // and the second round takes most of what the first left. Blocks of 2
    // cells: many small blocks, in several waves.
    for (const int nBlockCells : {6, 2}) {
        std::unique_ptr<tagMESH_STATE> pStateAlone;
        for (const int nWorkers : {0, 3}) {
            SCOPED_TRACE(testing::Message() << nBlockCells << " cells, " << nWorkers << " workers");
            ExpectSecondRound(nBlockCells, nWorkers, nBlockCells == 6, pStateAlone);
        }
    }
}

TEST(MeshBlocks, ABlockWhoseChangeReachesBeyondItIsNotTakenOver) {
    tagRUN run(3);
    const tagMESH_STATE before = StateOf(run.plane.mesh, run.plane.aPoints);
    // Every block flips its own faces; the block holding vertex 0 also moves
    // a vertex of another block in its copy.
    const tagBLOCKS_LEFT left = run.Run([](CMeshBlock& block, CDetailAdapter& adapter) {
        CPolyMesh& mesh = block.Mesh();
        for (int f = 0; f < block.CopiedFaceCount(); ++f) {
            if (block.IsOwnFace(f) && block.ChangesStayInBlock(f))
                adapter.FlipEdge(mesh.Face(f).aEdges[0], true, false);
        }
        const VECTORF first = mesh.VertexPosition(0);
        if (!block.IsOwnVertex(0) || first.x != 10.0f || first.y != 10.0f)
            return;
        for (int v = 0; v < block.CopiedVertexCount(); ++v) {
            if (!block.IsOwnVertex(v)) {
                mesh.Vertex(v).x += 0.25f;
                break;
            }
        }
    });
    ExpectConsistentLinks(run.plane.mesh);
    const tagMESH_STATE after = StateOf(run.plane.mesh, run.plane.aPoints);
    // The first block's faces and vertices are as before and are all left;
    // the other blocks flipped theirs.
    EXPECT_EQ(after.aVertices[0], before.aVertices[0]);
    EXPECT_EQ(after.aFaces[0], before.aFaces[0]);
    EXPECT_TRUE(std::binary_search(left.aFaces.begin(), left.aFaces.end(), 0));
    EXPECT_TRUE(std::binary_search(left.aVertices.begin(), left.aVertices.end(), 0));
    EXPECT_FALSE(after == before);
    const int nMiddle = (SIDE / 2) * SIDE + SIDE / 2;
    EXPECT_FALSE(std::binary_search(left.aVertices.begin(), left.aVertices.end(), nMiddle));
}

TEST(MeshBlocks, RepairsThatWouldLeaveTheirBlockAreMadeOnTheMeshAfterwards) {
    tagRUN run(3);
    // Vertex (13, 13) is its block's, next to the block before it in x. Moved
    // onto the line through (12, 12) and (12, 13) of that block, beyond
    // (12, 13), it makes their face flat: the repair flips the face with its
    // neighbour, which has a corner in the other block.
    const int v = 3 * SIDE + 3;
    const VECTORF before = run.plane.mesh.VertexPosition(v);
    ASSERT_EQ(before.x, 13.0f);
    std::atomic<int> nMoved{0};
    run.Run([&](CMeshBlock& block, CDetailAdapter&) {
        CPolyMesh& mesh = block.Mesh();
        for (int w = 0; w < block.CopiedVertexCount(); ++w) {
            const VECTORF p = mesh.VertexPosition(w);
            if (!block.IsOwnVertex(w) || p.x != 13.0f || p.y != 13.0f)
                continue;
            int a = -1, b = -1;
            for (int u = 0; u < block.CopiedVertexCount(); ++u) {
                const VECTORF q = mesh.VertexPosition(u);
                if (q.x == 12.0f && q.y == 13.0f)
                    a = u;
                if (q.x == 12.0f && q.y == 12.0f)
                    b = u;
            }
            ASSERT_GE(a, 0);
            ASSERT_GE(b, 0);
            const VECTORF pa = mesh.VertexPosition(a);
            const VECTORF pb = mesh.VertexPosition(b);
            const VECTORF away = pa - pb;
            mesh.Vertex(w).SetPosition(
                {pa.x + 0.5f * away.x, pa.y + 0.5f * away.y, pa.z + 0.5f * away.z});
            ASSERT_TRUE(mesh.VertexHasFlatFace(w));
            mesh.RepairAround(w);
            ++nMoved;
        }
    });
    ASSERT_EQ(nMoved.load(), 1);
    ExpectConsistentLinks(run.plane.mesh);
    EXPECT_FALSE(HasFlatFace(run.plane.mesh));
    // The block was kept: the vertex moved in the mesh, or the repair there
    // united it with another.
    const VECTORF after = run.plane.mesh.VertexPosition(v);
    EXPECT_TRUE(after.x != before.x || run.plane.mesh.Vertex(v).aFaces.empty());
}

TEST(MeshBlocks, CancelInAWalkIsThrownAgainOnceTheWalksHaveStopped) {
    tagPROGRESS_LOG log;
    log.nCancelAtCheck = 5;
    CScriptedProgress progress(log);
    tagRUN run(0);
    run.refiner.m_pProgress = &progress;
    int nWalksEnded = 0;
    CProgressException* pThrown = nullptr;
    try {
        run.Run([&](CMeshBlock&, CDetailAdapter& adapter) {
            adapter.MeanFitError(); // a cancel check for every face
            ++nWalksEnded;
        });
    } catch (CProgressException* e) {
        pThrown = e;
    }
    ASSERT_NE(pThrown, nullptr);
    pThrown->Delete();
    // The check that cancelled was the sixth; none followed.
    EXPECT_EQ(log.aPosAtCheck.size(), 6u);
    EXPECT_EQ(nWalksEnded, 0);
    ExpectConsistentLinks(run.plane.mesh);
}
