/*
 * Runs a mesh-changing walk on blocks of the mesh in parallel. ListFaces sorts the live faces into
 * block lists. Each CMeshBlock copies its faces and their corners into a mesh of its own, walks
 * the copy under a repair watch, and keeps the outcome only if everything outside the block is
 * unchanged. CMeshBlocks drives this in waves: it copies and walks in parallel, plans new numbers
 * serially in block order, writes back in parallel, and then adopts edges and collects what was
 * left serially. Repairs that reach beyond a block run last, on the mesh itself.
 */
#include "meshlib/polymesh/blocks/MeshBlocks.h"

#include "meshlib/polymesh/DetailAdapter.h"
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/blocks/MeshBlockMap.h"
#include "meshlib/polymesh/blocks/PoolProgress.h"
#include "meshlib/support/PoolRanges.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr int NO_BLOCK = tagMESH_BLOCK_MAP::NO_BLOCK;

// The faces with a corner in each block, ascending, and the faces with
// corners in more than one block (no block may change them).
struct tagFACE_LISTS {
    std::vector<std::vector<int>> aBlockFaces;
    std::vector<int> aShared;
};

tagFACE_LISTS ListFaces(const CPolyMesh& mesh, const tagMESH_BLOCK_MAP& map) {
    tagFACE_LISTS lists;
    lists.aBlockFaces.resize(static_cast<std::size_t>(map.nBlocks));
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        if (face.IsDeleted() || !face.IsLinked())
            continue;
        int aBlocks[4] = {NO_BLOCK, NO_BLOCK, NO_BLOCK, NO_BLOCK};
        int nBlocks = 0;
        for (int v : face.aVertices) {
            const int b = map.aBlockOf[static_cast<std::size_t>(v)];
            // Collects the distinct blocks of the corners, at most four; corners with NO_BLOCK add
            // none.
            if (b != NO_BLOCK && std::find(aBlocks, aBlocks + nBlocks, b) == aBlocks + nBlocks &&
                nBlocks < 4)
                aBlocks[nBlocks++] = b;
        }
        // A face on corners of blocks 2 and 5 goes into both lists, where it is foreign to each,
        // and into aShared.
        for (int i = 0; i < nBlocks; ++i)
            lists.aBlockFaces[static_cast<std::size_t>(aBlocks[i])].push_back(f);
        // A face whose corners are in no block (outside the zone of a
        // second round) is in none and not the round's to leave.
        if (nBlocks > 1)
            lists.aShared.push_back(f);
    }
    return lists;
}

bool IsLiveFace(const CMeshFace& face) {
    return !face.IsDeleted() && face.IsLinked();
}

bool SamePosition(const VECTORF& a, const VECTORF& b) {
    // Exact comparison: any movement of a vertex, however small, counts as a change.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Gives the face the copy's corners (numbered in the mesh) and points.
void TakeFace(CMeshFace& face, const CMeshFace& local, const std::vector<int>& aVertexOf) {
    // Corners go through aVertexOf from copy numbers to mesh numbers; the face's nId and links are
    // left to the caller.
    face.aVertices.clear();
    for (int v : local.aVertices)
        face.aVertices.push_back(aVertexOf[static_cast<std::size_t>(v)]);
    face.aPoints = local.aPoints;
    face.pCube = local.pCube;
}

bool SameCorners(const CMeshFace& face, const CMeshFace& local, const std::vector<int>& aVertexOf) {
    // Corners must match in the same order after mapping, so a rotated corner list counts as
    // changed.
    if (face.aVertices.size() != local.aVertices.size())
        return false;
    for (std::size_t k = 0; k < face.aVertices.size(); ++k) {
        if (aVertexOf[static_cast<std::size_t>(local.aVertices[k])] != face.aVertices[k])
            return false;
    }
    return true;
}

} // namespace

// ---- CMeshBlock ----------------------------------------------------------

bool CMeshBlock::IsOwnVertex(int v) const {
    const auto i = static_cast<std::size_t>(v);
    // Numbers at or past the copied count were made in the copy by the walk and count as own.
    return i >= m_aOwnVertex.size() || m_aOwnVertex[i] != 0;
}

bool CMeshBlock::IsOwnFace(int nFace) const {
    for (int v : m_pMesh->Face(nFace).aVertices) {
        if (!IsOwnVertex(v))
            return false;
    }
    return true;
}

bool CMeshBlock::IsInside(int v) const {
    if (!IsOwnVertex(v))
        return false;
    for (int f : m_pMesh->Vertex(v).aFaces) {
        if (!IsOwnFace(f))
            return false;
    }
    return true;
}

bool CMeshBlock::ChangesStayInBlock(int nFace) const {
    // The face itself lies on each of its edges, so it too must be own; one foreign face across
    // any side refuses the change.
    for (const CMeshEdge* pEdge : m_pMesh->Face(nFace).aEdges) {
        for (int g : pEdge->aFaces) {
            if (!IsOwnFace(g))
                return false;
        }
    }
    return true;
}

bool CMeshBlock::RepairStaysInBlock(int v) const {
    // Breadth-first from v: each pass checks every corner of every face around the current ring.
    // After three passes every vertex up to three rings out has been checked, and the first
    // foreign one ends the search.
    std::vector<int> aRing = {v};
    std::vector<int> aSeen = {v};
    std::vector<int> aNext;
    for (int nRing = 0; nRing < 3; ++nRing) {
        aNext.clear();
        for (int w : aRing) {
            for (int f : m_pMesh->Vertex(w).aFaces) {
                for (int u : m_pMesh->Face(f).aVertices) {
                    if (!IsOwnVertex(u))
                        return false;
                    if (std::find(aSeen.begin(), aSeen.end(), u) == aSeen.end()) {
                        aSeen.push_back(u);
                        aNext.push_back(u);
                    }
                }
            }
        }
        aRing.swap(aNext);
    }
    return true;
}

namespace {

// Copied item i (numbered as aGlobal numbers it in the mesh) is marked in
// pMarks, or there are no marks. Items numbered beyond the marks were made
// after them and are not marked.
bool IsMarked(const std::vector<char>* pMarks, const std::vector<int>& aGlobal, int i) {
    // A negative number, or one past the copied items, was made in the copy and never counts as
    // marked, even in a first round.
    if (i < 0 || static_cast<std::size_t>(i) >= aGlobal.size())
        return false;
    if (pMarks == nullptr)
        return true;
    const auto nGlobal = static_cast<std::size_t>(aGlobal[static_cast<std::size_t>(i)]);
    // Mesh items numbered beyond the marks were made after the marks were sized, for example by an
    // earlier wave, and are not pending.
    return nGlobal < pMarks->size() && (*pMarks)[nGlobal] != 0;
}

} // namespace

bool CMeshBlock::IsPendingFace(int nFace) const {
    return IsMarked(m_pPending != nullptr ? &m_pPending->aFaces : nullptr, m_aGlobalFace, nFace);
}

bool CMeshBlock::IsPendingVertex(int v) const {
    return IsMarked(m_pPending != nullptr ? &m_pPending->aVertices : nullptr, m_aGlobalVertex, v);
}

void CMeshBlock::LeaveFace(int nFace) {
    m_aLeftFaces.push_back(nFace);
}

void CMeshBlock::LeaveVertex(int v) {
    m_aLeftVertices.push_back(v);
}

namespace {

// The faces that are not the block's own and the vertices outside it are
// as copied: nothing the walk did reached beyond the block.
bool OutsideUntouched(const CPolyMesh& mesh, const CMeshBlock& block,
                      const std::vector<int>& aGlobalVertex, const std::vector<int>& aGlobalFace,
                      const std::vector<char>& aForeignFace) {
    // Runs before any block of the wave is written back, so the mesh still holds what was copied.
    const CPolyMesh& sub = block.Mesh();
    for (int v = 0; v < block.CopiedVertexCount(); ++v) {
        // Own vertices may move; a foreign vertex whose position differs from the mesh's was moved
        // by the walk.
        if (!block.IsOwnVertex(v) &&
            !SamePosition(sub.VertexPosition(v),
                          mesh.VertexPosition(aGlobalVertex[static_cast<std::size_t>(v)])))
            return false;
    }
    for (int f = 0; f < block.CopiedFaceCount(); ++f) {
        if (!aForeignFace[static_cast<std::size_t>(f)])
            continue;
        const CMeshFace& face = mesh.Face(aGlobalFace[static_cast<std::size_t>(f)]);
        const CMeshFace& local = sub.Face(f);
        // Foreign faces are never written back, so any change to one, even to its points, would be
        // lost; such a block is not kept.
        if (!IsLiveFace(local) || !SameCorners(face, local, aGlobalVertex) ||
            local.aPoints.size() != face.aPoints.size() ||
            !std::equal(local.aPoints.begin(), local.aPoints.end(), face.aPoints.begin()))
            return false;
    }
    return true;
}

} // namespace

// ---- copying, walking, writing back ----------------------------------------

void CMeshBlock::Copy(const CPolyMesh& mesh, const std::vector<int>& aBlockOf, int nBlock,
                      const std::vector<int>& aFaces) {
    m_pMesh = std::make_unique<CPolyMesh>();
    CPolyMesh& sub = *m_pMesh;
    m_aGlobalFace = aFaces;
    for (int f : aFaces) {
        for (int v : mesh.Face(f).aVertices)
            m_aGlobalVertex.push_back(v);
    }
    // Sorted and unique, so copy vertex i is the i-th smallest mesh vertex among the corners, and
    // lower_bound below finds each corner's copy number.
    std::sort(m_aGlobalVertex.begin(), m_aGlobalVertex.end());
    m_aGlobalVertex.erase(std::unique(m_aGlobalVertex.begin(), m_aGlobalVertex.end()),
                          m_aGlobalVertex.end());
    m_aOwnVertex.resize(m_aGlobalVertex.size());
    for (std::size_t i = 0; i < m_aGlobalVertex.size(); ++i) {
        const CMeshVertex& vertex = mesh.Vertex(m_aGlobalVertex[i]);
        CMeshVertex& local = sub.AddVertex(vertex.Position(), static_cast<int>(i));
        local.nFlags = vertex.nFlags;
        local.fPriority = vertex.fPriority;
        // Every listed face has at least one corner in this block, so every copied face has an own
        // corner.
        m_aOwnVertex[i] = aBlockOf[static_cast<std::size_t>(m_aGlobalVertex[i])] == nBlock;
    }
    m_aForeignFace.assign(aFaces.size(), 0);
    for (std::size_t i = 0; i < aFaces.size(); ++i) {
        const CMeshFace& face = mesh.Face(aFaces[i]);
        CFaceVertexList aCorners;
        for (int v : face.aVertices) {
            const auto it = std::lower_bound(m_aGlobalVertex.begin(), m_aGlobalVertex.end(), v);
            const int nLocal = static_cast<int>(it - m_aGlobalVertex.begin());
            aCorners.push_back(nLocal);
            if (!m_aOwnVertex[static_cast<std::size_t>(nLocal)])
                m_aForeignFace[i] = 1;
        }
        CMeshFace& local = sub.AddFace(aCorners.data(), static_cast<int>(aCorners.size()));
        local.nId = static_cast<int>(i);
        local.aPoints = face.aPoints;
        local.pCube = face.pCube;
        sub.LinkFace(local);
    }
}

void CMeshBlock::RunWalk(const CPolyMesh& mesh, CMeshRefiner& refiner, IMeshProgress* pProgress,
                         const MeshBlockWalk& walk) {
    CPolyMesh& sub = *m_pMesh;
    // A refiner of its own on the copy, sharing the mesh's voxel grid; face weights are worked out
    // from the copy before the walk reads them.
    CMeshRefiner local(sub, *refiner.m_pGrid, pProgress);
    local.ComputeFaceWeights();
    CDetailAdapter adapter(local);
    // A repair that would reach beyond the block is left for afterwards.
    const std::function<bool(int)> watch = [this](int v) {
        if (RepairStaysInBlock(v))
            return true;
        // v is recorded in copy numbers; WriteBack turns it into the mesh's, and RunOnMap repairs
        // it on the mesh once every block is written.
        m_aLaterRepairs.push_back(v);
        return false;
    };
    // watch is a local, so it must be unset before RunWalk returns, or the mesh would keep a
    // pointer to it.
    sub.SetRepairWatch(&watch);
    walk(*this, adapter);
    sub.SetRepairWatch(nullptr);
    // Kept only if the copy holds no temporary vertices and nothing outside the block changed;
    // otherwise none of the walk's changes are taken over.
    m_bKept = sub.m_aTempVertices.empty() &&
              OutsideUntouched(mesh, *this, m_aGlobalVertex, m_aGlobalFace, m_aForeignFace);
}

CMeshBlock::tagPLAN CMeshBlock::CountNew() const {
    tagPLAN plan;
    // New vertices follow the copied ones, so their count is the difference: 40 regular vertices
    // with 35 copied give 5 new.
    plan.nNewVertices = m_pMesh->RegularVertexCount() - CopiedVertexCount();
    for (int f = CopiedFaceCount(); f < m_pMesh->m_nFaces; ++f)
        plan.nNewFaces += IsLiveFace(m_pMesh->Face(f)) ? 1 : 0;
    return plan;
}

void CMeshBlock::WriteBack(CPolyMesh& mesh, const tagPLAN& plan, CPolyMesh::tagEDGE_SINK& sink) {
    const CPolyMesh& sub = *m_pMesh;
    // Copied vertices map through m_aGlobalVertex and new ones to consecutive numbers from
    // nFirstVertex; with 10 copied and nFirstVertex 500, copy vertex 12 becomes 502.
    std::vector<int> aVertexOf(m_aGlobalVertex);
    for (int i = 0; i < plan.nNewVertices; ++i) {
        const CMeshVertex& local = sub.Vertex(CopiedVertexCount() + i);
        CMeshVertex& vertex = mesh.Vertex(plan.nFirstVertex + i);
        vertex.SetPosition(local.Position());
        vertex.nFlags = local.nFlags;
        vertex.fPriority = local.fPriority;
        aVertexOf.push_back(plan.nFirstVertex + i);
    }
    for (int v = 0; v < CopiedVertexCount(); ++v) {
        // Only own vertices are written; foreign ones were checked unchanged by OutsideUntouched.
        if (IsOwnVertex(v))
            mesh.Vertex(aVertexOf[static_cast<std::size_t>(v)]).SetPosition(sub.VertexPosition(v));
    }
    // Every face that changes is unlinked before any is linked again.
    const auto nCopied = static_cast<std::size_t>(CopiedFaceCount());
    std::vector<char> aSame(nCopied, 0);
    for (std::size_t i = 0; i < nCopied; ++i) {
        // Foreign faces stay as they are, here and below; OutsideUntouched found them unchanged.
        if (m_aForeignFace[i])
            continue;
        const CMeshFace& local = sub.Face(static_cast<int>(i));
        CMeshFace& face = mesh.Face(m_aGlobalFace[i]);
        // A face stays linked only if it is still live with the same corners in order.
        aSame[i] = IsLiveFace(local) && SameCorners(face, local, aVertexOf);
        if (!aSame[i])
            mesh.UnlinkFace(face, sink);
    }
    // Copied faces keep their own slot; new ones get a slot below, or -1 if dead.
    std::vector<int> aSlotOf(m_aGlobalFace);
    for (std::size_t i = 0; i < nCopied; ++i) {
        const CMeshFace& local = sub.Face(static_cast<int>(i));
        CMeshFace& face = mesh.Face(m_aGlobalFace[i]);
        if (m_aForeignFace[i])
            continue;
        if (!IsLiveFace(local)) {
            // A copied face that died keeps its slot in the mesh, unlinked above and marked by nId
            // -1.
            face.nId = -1;
            continue;
        }
        // Unchanged faces still take the copy's points and pCube, which the walk may change
        // without touching corners.
        TakeFace(face, local, aVertexOf);
        if (!aSame[i])
            mesh.LinkFace(face, sink);
    }
    // New live faces fill consecutive slots from nFirstSlot in copy order, each with nId set to
    // its slot.
    int nSlot = plan.nFirstSlot;
    for (int f = CopiedFaceCount(); f < sub.m_nFaces; ++f) {
        const CMeshFace& local = sub.Face(f);
        if (!IsLiveFace(local)) {
            aSlotOf.push_back(-1);
            continue;
        }
        CMeshFace& face = mesh.Face(nSlot);
        face.nId = nSlot;
        TakeFace(face, local, aVertexOf);
        mesh.LinkFace(face, sink);
        aSlotOf.push_back(nSlot++);
    }
    // Left faces that were new and died map to -1 and are dropped by CollectLeft.
    for (int& f : m_aLeftFaces)
        f = aSlotOf[static_cast<std::size_t>(f)];
    for (int& v : m_aLeftVertices)
        v = aVertexOf[static_cast<std::size_t>(v)];
    for (int& v : m_aLaterRepairs)
        v = aVertexOf[static_cast<std::size_t>(v)];
    m_pMesh.reset();
}

void CMeshBlock::CollectLeft(tagBLOCKS_LEFT& left) const {
    // A kept block leaves only what its walk chose to leave, already in mesh numbers.
    if (m_bKept) {
        for (int f : m_aLeftFaces) {
            if (f >= 0)
                left.aFaces.push_back(f);
        }
        left.aVertices.insert(left.aVertices.end(), m_aLeftVertices.begin(), m_aLeftVertices.end());
        return;
    }
    // An unkept block leaves all its own faces and vertices by mesh number, since its walk took no
    // effect and its new items never reached the mesh.
    for (std::size_t i = 0; i < m_aGlobalFace.size(); ++i) {
        if (!m_aForeignFace[i])
            left.aFaces.push_back(m_aGlobalFace[i]);
    }
    for (std::size_t v = 0; v < m_aGlobalVertex.size(); ++v) {
        if (m_aOwnVertex[v])
            left.aVertices.push_back(m_aGlobalVertex[v]);
    }
}

tagBLOCKS_LEFT CMeshBlocks::Run(const MeshBlockWalk& walk) {
    tagMESH_BLOCK_GRID blocks;
    blocks.nBlockCells = m_nBlockCells;
    // First round: unshifted blocks over every vertex with faces, with every copied item pending.
    return RunOnMap(
        MapVerticesToBlocks(*m_refiner.m_pMesh, *m_refiner.m_pGrid, blocks, m_refiner.m_pPool),
        walk, nullptr);
}

tagBLOCKS_LEFT CMeshBlocks::RunOnLeft(const tagBLOCKS_LEFT& left, const MeshBlockWalk& walk) {
    if (left.aFaces.empty() && left.aVertices.empty())
        return left;
    const CPolyMesh& mesh = *m_refiner.m_pMesh;
    tagBLOCKS_PENDING pending;
    // Marks are sized to the mesh as it is now, so anything the round creates lies past them and
    // is not pending.
    pending.aFaces.assign(static_cast<std::size_t>(mesh.FaceSlotCount()), 0);
    pending.aVertices.assign(static_cast<std::size_t>(mesh.RegularVertexCount()), 0);
    std::vector<char> aZone(pending.aVertices.size(), 0);
    std::vector<int> aRing;
    auto addToZone = [&](int v) {
        if (!aZone[static_cast<std::size_t>(v)]) {
            aZone[static_cast<std::size_t>(v)] = 1;
            aRing.push_back(v);
        }
    };
    // The zone starts with the corners of the left faces and with the left vertices; aRing gets
    // each vertex when it first enters the zone.
    for (int f : left.aFaces) {
        pending.aFaces[static_cast<std::size_t>(f)] = 1;
        for (int v : mesh.Face(f).aVertices)
            addToZone(v);
    }
    for (int v : left.aVertices) {
        pending.aVertices[static_cast<std::size_t>(v)] = 1;
        addToZone(v);
    }
    // Two rings more: a pending face's neighbours across its sides, and a
    // pending vertex's faces with their corners, may then be a block's own.
    std::vector<int> aNext;
    for (int nRing = 0; nRing < 2; ++nRing) {
        // Each pass expands only the vertices added by the previous one: the corners of all faces
        // around them join the zone.
        aNext.swap(aRing);
        aRing.clear();
        for (int v : aNext) {
            for (int f : mesh.Vertex(v).aFaces) {
                for (int w : mesh.Face(f).aVertices)
                    addToZone(w);
            }
        }
    }
    tagMESH_BLOCK_GRID blocks;
    blocks.nBlockCells = m_nBlockCells;
    blocks.bShifted = true;
    blocks.pZone = &aZone;
    // Shifted blocks restricted to the zone: vertices outside it get no block, so faces with only
    // such corners are copied nowhere.
    const tagBLOCKS_LEFT later = RunOnMap(
        MapVerticesToBlocks(mesh, *m_refiner.m_pGrid, blocks, m_refiner.m_pPool), walk, &pending);
    // Only what was pending can still be left; both lists ascend.
    tagBLOCKS_LEFT still;
    // Both inputs must ascend, as RunOnMap's results do. With faces {3, 7, 12} left now and {7, 9,
    // 12} given, {7, 12} remain.
    std::set_intersection(later.aFaces.begin(), later.aFaces.end(), left.aFaces.begin(),
                          left.aFaces.end(), std::back_inserter(still.aFaces));
    std::set_intersection(later.aVertices.begin(), later.aVertices.end(), left.aVertices.begin(),
                          left.aVertices.end(), std::back_inserter(still.aVertices));
    return still;
}

tagBLOCKS_LEFT CMeshBlocks::RunOnMap(const tagMESH_BLOCK_MAP& map, const MeshBlockWalk& walk,
                                     const tagBLOCKS_PENDING* pPending) {
    CPolyMesh& mesh = *m_refiner.m_pMesh;
    const tagFACE_LISTS lists = ListFaces(mesh, map);
    // One block object per block number, empty blocks included; each is copied at most once per
    // call.
    std::vector<CMeshBlock> aBlocks(static_cast<std::size_t>(map.nBlocks));
    std::vector<CPolyMesh::tagEDGE_SINK> aSinks(aBlocks.size());
    tagBLOCKS_LEFT left;
    left.aFaces = lists.aShared;
    std::vector<CMeshBlock::tagPLAN> aPlans(aBlocks.size());
    // The blocks with faces, in block order, go in waves of a fixed number,
    // so that only one wave's copies are held at a time. A wave's blocks
    // read the mesh as the waves before left it: the outcome depends on the
    // waves, fixed by the block numbers, not on the threads.
    std::vector<std::size_t> aFilled;
    for (std::size_t b = 0; b < aBlocks.size(); ++b) {
        if (!lists.aBlockFaces[b].empty())
            aFilled.push_back(b);
    }
    // With 40 filled blocks the waves hold 16, 16 and 8 blocks.
    for (std::size_t nFirst = 0; nFirst < aFilled.size(); nFirst += BLOCKS_PER_WAVE) {
        const std::span<const std::size_t> wave(aFilled.data() + nFirst,
                                                std::min(aFilled.size() - nFirst, BLOCKS_PER_WAVE));
        // The blocks of a wave are independent: the threads take the largest
        // first, so that none is left with a large one at the end.
        std::vector<std::size_t> aLargestFirst(wave.begin(), wave.end());
        std::stable_sort(aLargestFirst.begin(), aLargestFirst.end(),
                         [&](std::size_t l, std::size_t r) {
                             return lists.aBlockFaces[l].size() > lists.aBlockFaces[r].size();
                         });
        CPoolProgress progress(m_refiner.m_pProgress);
        progress.RunRanges(
            m_refiner.m_pPool, wave.size(), 1, [&](int, std::size_t nBegin, std::size_t nStop) {
                for (std::size_t i = nBegin; i < nStop; ++i) {
                    const std::size_t b = aLargestFirst[i];
                    aBlocks[b].m_pPending = pPending;
                    aBlocks[b].Copy(mesh, map.aBlockOf, static_cast<int>(b), lists.aBlockFaces[b]);
                    aBlocks[b].RunWalk(mesh, m_refiner, &progress, walk);
                    // An unkept copy is freed at once; a null m_pMesh marks the block as skipped
                    // from here on.
                    if (!aBlocks[b].m_bKept)
                        aBlocks[b].m_pMesh.reset();
                }
            });
        // New vertices and face slots, block after block.
        int nNextVertex = mesh.RegularVertexCount();
        int nNewFaces = 0;
        // Planned in block order, not largest-first: with 1000 vertices, blocks making 5 and 3 new
        // vertices get 1000 to 1004 and 1005 to 1007, whichever finished first.
        for (std::size_t b : wave) {
            if (!aBlocks[b].m_pMesh)
                continue;
            CMeshBlock::tagPLAN& plan = aPlans[b];
            plan = aBlocks[b].CountNew();
            plan.nFirstVertex = nNextVertex;
            nNextVertex += plan.nNewVertices;
            plan.nFirstSlot = nNewFaces;
            nNewFaces += plan.nNewFaces;
        }
        mesh.MakeRoom(static_cast<std::size_t>(nNextVertex - mesh.RegularVertexCount()),
                      static_cast<std::size_t>(nNewFaces), m_refiner.m_pPool);
        // The new vertices are added with a default position; WriteBack gives each its own.
        while (mesh.RegularVertexCount() < nNextVertex)
            mesh.AddVertex(VECTORF(), mesh.RegularVertexCount());
        const int nFirstSlot = mesh.AppendFaceSlots(nNewFaces);
        // Each block collects its new edges in its own sink; they are adopted below serially in
        // block order, so edge numbers do not depend on threads.
        pool_ranges::RunRanges(m_refiner.m_pPool, wave.size(), 1,
                               [&](int, std::size_t nBegin, std::size_t nStop) {
                                   for (std::size_t i = nBegin; i < nStop; ++i) {
                                       const std::size_t b = aLargestFirst[i];
                                       if (!aBlocks[b].m_pMesh)
                                           continue;
                                       CMeshBlock::tagPLAN plan = aPlans[b];
                                       plan.nFirstSlot += nFirstSlot;
                                       aBlocks[b].WriteBack(mesh, plan, aSinks[b]);
                                   }
                               });
        for (std::size_t b : wave) {
            mesh.AdoptEdges(aSinks[b]);
            aBlocks[b].CollectLeft(left);
        }
    }
    // Repairs relink faces of any block: only once all are written back.
    for (const CMeshBlock& block : aBlocks) {
        // Unkept blocks took no effect, so their recorded repairs are dropped; their own items are
        // already among the left.
        if (block.m_bKept) {
            for (int v : block.m_aLaterRepairs)
                mesh.RepairAround(v);
        }
    }
    // Blocks and shared faces can name the same item, so each list is sorted and made unique.
    for (std::vector<int>* pList : {&left.aFaces, &left.aVertices}) {
        std::sort(pList->begin(), pList->end());
        pList->erase(std::unique(pList->begin(), pList->end()), pList->end());
    }
    m_refiner.ComputeFaceWeights();
    return left;
}
