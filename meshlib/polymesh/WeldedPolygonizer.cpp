/*
 * Builds the welded mesh straight from the lattice's polygons in three passes. CollectPolygons
 * gives every corner its own vertex, records each face's corner range and cube, and starts a link
 * history with one link per face. PlayWeld repeats the weld's face-against-neighbour loops on
 * these arrays only: corners move between vertex lists, and each relink of a face appends a time
 * to the history. BuildMesh reads those times to decide which edges were made and in what order,
 * numbers the vertices that still have corners, and only then writes vertices, edges and faces
 * into the mesh. A Unite that would put two corners of one face on one vertex stops the run before
 * BuildMesh.
 */
#include "meshlib/polymesh/WeldedPolygonizer.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/ReserveOnPool.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/CubeNeighbourWalk.h"
#include "meshlib/voxels/VoxelCube.h"
#include "platform/geometry/Tolerance.h"

#include <algorithm>
#include <climits>
#include <utility>

bool IsSameWeldPlace(const VECTORF& a, const VECTORF& b) {
    // Each difference is taken in double and tested per axis, so the places match inside a box of
    // the tolerance, not a sphere.
    return TolIsZero(static_cast<double>(a.x) - b.x) && TolIsZero(static_cast<double>(a.y) - b.y) &&
           TolIsZero(static_cast<double>(a.z) - b.z);
}

namespace {
constexpr int NONE = -1;
// The corner index sits in the low bits of tagEDGE_MADE::nOrder. The assert keeps every index
// below 8, so it never spills into the link time above it.
constexpr int CORNER_BITS = 3; // corners of a polygon fit in these bits of an edge's order
static_assert(CubeCaseTable::MAX_POLYGON_EDGES <= 1 << CORNER_BITS);

template <typename Array> void Release(Array& a) {
    // Swapping with an empty array frees the memory, which clear() would keep.
    Array().swap(a);
}
} // namespace

bool CWeldedPolygonizer::Polygonize(BOOL bMakeSolid) {
    // Vertices on trial take the numbers after the regular ones, which the
    // polygonizer would give out again.
    if (!m_mesh.m_aTempVertices.empty())
        return false;
    CollectPolygons(bMakeSolid);
    // Only BuildMesh writes to m_mesh, so this return leaves the mesh as it was.
    if (!PlayWeld())
        return false;
    BuildMesh();
    return true;
}

void CWeldedPolygonizer::CollectPolygons(BOOL bMakeSolid) {
    const int nCubes = m_lattice.GetCubeCount();
    // Sized once: growing would copy the arrays and touch twice the memory.
    std::size_t nAllCorners = 0;
    std::size_t nAllFaces = 0;
    // This counting pass only sizes the arrays; the second loop below fills them.
    for (int nCube = 0; nCube < nCubes; ++nCube) {
        int nCubeCorners, nCubeFaces;
        m_lattice.GetCube(nCube).CountPolygons(m_grid, bMakeSolid, nCubeCorners, nCubeFaces);
        nAllCorners += static_cast<std::size_t>(nCubeCorners);
        nAllFaces += static_cast<std::size_t>(nCubeFaces);
    }
    m_aPositions.reserve(nAllCorners);
    m_aFlags.reserve(nAllCorners);
    m_aVertex.reserve(nAllCorners);
    m_aCornerFace.reserve(nAllCorners);
    m_aFaceStart.reserve(nAllFaces + 1);
    m_aFaceCube.reserve(nAllFaces);
    // Every face is linked once, then once more for every corner moved.
    m_aLinkFace.reserve(nAllFaces + nAllCorners);
    m_aPreviousLink.reserve(nAllFaces + nAllCorners);
    // There is one entry more than there are cubes: entry n + 1 ends cube n's faces, so an empty
    // cube has equal start and end.
    m_aCubeFirstFace.assign(static_cast<std::size_t>(nCubes) + 1, 0);
    tagCUBE_POLYGONS polygons;
    for (int nCube = 0; nCube < nCubes; ++nCube) {
        m_aCubeFirstFace[static_cast<std::size_t>(nCube)] = static_cast<int>(m_aFaceCube.size());
        m_lattice.GetCube(nCube).FindPolygons(m_grid, bMakeSolid, polygons);
        for (int p = 0; p < polygons.nPolygons; ++p) {
            const int nFace = static_cast<int>(m_aFaceCube.size());
            const int nStart = static_cast<int>(m_aVertex.size());
            const int nCorners = polygons.anCorners[p];
            m_aFaceStart.push_back(nStart);
            m_aFaceCube.push_back(nCube);
            // The corners are sized first so that reversed polygons can write them out of order.
            m_aVertex.resize(m_aVertex.size() + static_cast<std::size_t>(nCorners));
            for (int e = 0; e < nCorners; ++e) {
                int nFlags = 0;
                const int nVertex = static_cast<int>(m_aPositions.size());
                m_aPositions.push_back(CVoxelCube::EdgeVertex(m_grid, polygons.aCells[p][e][0],
                                                              polygons.aCells[p][e][1], nFlags));
                m_aFlags.push_back(static_cast<std::uint8_t>(nFlags));
                // Vertices are numbered in cell order and only the slots are reversed. With 4
                // corners, e = 0 lands in slot 3.
                const int nSlot = polygons.bReverse ? nCorners - 1 - e : e;
                m_aVertex[static_cast<std::size_t>(nStart + nSlot)] = nVertex;
            }
            for (int c = 0; c < nCorners; ++c)
                m_aCornerFace.push_back(nFace);
        }
    }
    const auto nFaces = static_cast<int>(m_aFaceCube.size());
    m_aCubeFirstFace[static_cast<std::size_t>(nCubes)] = nFaces;
    // This closing entry lets CornerCount work for the last face.
    m_aFaceStart.push_back(static_cast<int>(m_aVertex.size()));

    // Each corner alone on its own vertex; each face linked once, in order.
    const std::size_t nCorners = m_aVertex.size();
    m_aFirstCorner.assign(m_aPositions.size(), NONE);
    // Each corner's vertex is new, so this single pass gives every vertex exactly its one corner.
    for (std::size_t k = 0; k < nCorners; ++k)
        m_aFirstCorner[static_cast<std::size_t>(m_aVertex[k])] = static_cast<int>(k);
    m_aNextCorner.assign(nCorners, NONE);
    // Face f is first linked at time f, so each corner starts with its face's index as its time.
    m_aCornerTime = m_aCornerFace;
    m_aLastLink.resize(static_cast<std::size_t>(nFaces));
    m_aLinkFace.resize(static_cast<std::size_t>(nFaces));
    for (int f = 0; f < nFaces; ++f)
        m_aLastLink[static_cast<std::size_t>(f)] = m_aLinkFace[static_cast<std::size_t>(f)] = f;
    m_aPreviousLink.assign(static_cast<std::size_t>(nFaces), NONE);
}

// The loops of CMeshBuilder::Weld: every face against the faces of the six
// face-neighbour cubes of its cube.
bool CWeldedPolygonizer::PlayWeld() {
    const int nCubes = m_lattice.GetCubeCount();
    CCubeNeighbourWalk neighbours(m_lattice);
    for (int nCube = 0; nCube < nCubes; ++nCube) {
        const int nFirst = m_aCubeFirstFace[static_cast<std::size_t>(nCube)];
        const int nEnd = m_aCubeFirstFace[static_cast<std::size_t>(nCube) + 1];
        if (nFirst == nEnd)
            continue;
        int aNeighbours[6];
        neighbours.Neighbours(nCube, aNeighbours);
        for (int f = nFirst; f < nEnd; ++f) {
            for (const int nNeighbour : aNeighbours) {
                if (nNeighbour == NONE)
                    continue;
                const int nOtherEnd = m_aCubeFirstFace[static_cast<std::size_t>(nNeighbour) + 1];
                for (int g = m_aCubeFirstFace[static_cast<std::size_t>(nNeighbour)]; g < nOtherEnd;
                     ++g) {
                    // The first failure ends the whole weld.
                    if (!PlayWeldAt(f, g))
                        return false;
                }
            }
        }
    }
    return true;
}

// Every corner of face f united with the first vertex of face g at its place.
bool CWeldedPolygonizer::PlayWeldAt(int f, int g) {
    const int nStart = m_aFaceStart[static_cast<std::size_t>(f)];
    const int nOtherStart = m_aFaceStart[static_cast<std::size_t>(g)];
    const int nOtherEnd = nOtherStart + CornerCount(g);
    for (int c = nStart; c < nStart + CornerCount(f); ++c) {
        const int nKeep = m_aVertex[static_cast<std::size_t>(c)];
        const VECTORF& vKeep = m_aPositions[static_cast<std::size_t>(nKeep)];
        for (int d = nOtherStart; d < nOtherEnd; ++d) {
            const int nOther = m_aVertex[static_cast<std::size_t>(d)];
            // Corners already on nKeep are skipped. The other face's vertex moves onto f's vertex,
            // so nKeep survives.
            if (nOther != nKeep &&
                IsSameWeldPlace(m_aPositions[static_cast<std::size_t>(nOther)], vKeep)) {
                if (!Unite(nOther, nKeep))
                    return false;
                // Only the first corner of g at this place is united with corner c.
                break;
            }
        }
    }
    return true;
}

// CPolyMesh::UniteVertex(a, b): every face of a, in the order of its last
// link, is relinked with b in place of a.
bool CWeldedPolygonizer::Unite(int a, int b) {
    std::vector<std::pair<int, int>>& aMoved = m_aMoved;
    aMoved.clear();
    int nLast = NONE;
    for (int k = m_aFirstCorner[static_cast<std::size_t>(a)]; k != NONE;
         k = m_aNextCorner[static_cast<std::size_t>(k)]) {
        const int f = m_aCornerFace[static_cast<std::size_t>(k)];
        const int nStart = m_aFaceStart[static_cast<std::size_t>(f)];
        for (int c = nStart; c < nStart + CornerCount(f); ++c) {
            // This check comes before any array is changed, so a false return leaves the records
            // as they were.
            if (m_aVertex[static_cast<std::size_t>(c)] == b)
                return false;
        }
        // Sorting by the face's last link time replays the order in which the mesh holds a
        // vertex's faces.
        aMoved.emplace_back(m_aLastLink[static_cast<std::size_t>(f)], k);
        nLast = k;
    }
    std::sort(aMoved.begin(), aMoved.end());
    for (const auto& [nLink, k] : aMoved) {
        const int f = m_aCornerFace[static_cast<std::size_t>(k)];
        // A new time is the current length of the history, so times only increase.
        const auto nTime = static_cast<int>(m_aLinkFace.size());
        m_aLinkFace.push_back(f);
        // The previous link is kept so that FindEdgeMade can walk back through the face's links.
        m_aPreviousLink.push_back(nLink);
        m_aLastLink[static_cast<std::size_t>(f)] = nTime;
        m_aVertex[static_cast<std::size_t>(k)] = b;
        m_aCornerTime[static_cast<std::size_t>(k)] = nTime;
    }
    // a's whole list is spliced in front of b's through its tail. Example: a holds 5→9 and b holds
    // 2; afterwards b holds 5→9→2 and a holds none.
    if (nLast != NONE) {
        m_aNextCorner[static_cast<std::size_t>(nLast)] =
            m_aFirstCorner[static_cast<std::size_t>(b)];
        m_aFirstCorner[static_cast<std::size_t>(b)] = m_aFirstCorner[static_cast<std::size_t>(a)];
        m_aFirstCorner[static_cast<std::size_t>(a)] = NONE;
    }
    // The flags are merged as UniteVertex merges them.
    m_aFlags[static_cast<std::size_t>(b)] |= m_aFlags[static_cast<std::size_t>(a)];
    return true;
}

int CWeldedPolygonizer::PairTime(int nCorner, int nNextCorner) const {
    // The face has the pair only once both corners hold their current vertices, so the later time
    // counts.
    return std::max(m_aCornerTime[static_cast<std::size_t>(nCorner)],
                    m_aCornerTime[static_cast<std::size_t>(nNextCorner)]);
}

// The pair's edge lives on from the moment a second face has the pair; until
// then every relink of the first face made it again.
bool CWeldedPolygonizer::FindEdgeMade(int f, int nCorner, tagEDGE_MADE& edge) const {
    const int nStart = m_aFaceStart[static_cast<std::size_t>(f)];
    const int nCount = CornerCount(f);
    const int k = nStart + nCorner;
    // The modulo wraps the last corner around to the first.
    const int kNext = nStart + (nCorner + 1) % nCount;
    const int x = m_aVertex[static_cast<std::size_t>(k)];
    const int y = m_aVertex[static_cast<std::size_t>(kNext)];
    const int nTime = PairTime(k, kNext);
    int nSecondTime = INT_MAX;
    for (int m = m_aFirstCorner[static_cast<std::size_t>(x)]; m != NONE;
         m = m_aNextCorner[static_cast<std::size_t>(m)]) {
        const int h = m_aCornerFace[static_cast<std::size_t>(m)];
        if (h == f)
            continue;
        const int nOtherStart = m_aFaceStart[static_cast<std::size_t>(h)];
        const int nOtherCount = CornerCount(h);
        const int j = m - nOtherStart;
        // Both neighbours of x in h are tested, so the pair counts in either direction around the
        // other face.
        for (const int nStep : {1, nOtherCount - 1}) {
            const int n = nOtherStart + (j + nStep) % nOtherCount;
            if (m_aVertex[static_cast<std::size_t>(n)] != y)
                continue;
            const int nOtherTime = PairTime(m, n);
            // If another face had the pair earlier, that face reports the edge, so each edge is
            // counted once.
            if (nOtherTime < nTime)
                return false;
            // This is the earliest time any other face got the pair, and from then on the edge is
            // no longer made again.
            nSecondTime = std::min(nSecondTime, nOtherTime);
        }
    }
    int nMade = m_aLastLink[static_cast<std::size_t>(f)];
    // The walk goes back through f's links to the last one before that time. With links at 3, 20
    // and 40 and a second face at 25, it stops at 20. With no other face the limit is INT_MAX, so
    // the last link is kept.
    while (nMade >= nSecondTime)
        nMade = m_aPreviousLink[static_cast<std::size_t>(nMade)];
    // Example: time 20 at corner 2 gives 20 × 8 + 2 = 162, so edges made in one link follow their
    // corner order.
    edge.nOrder =
        (static_cast<std::uint64_t>(nMade) << CORNER_BITS) | static_cast<std::uint64_t>(nCorner);
    edge.nEnd0 = x;
    edge.nEnd1 = y;
    return true;
}

// The arrays are freed as soon as the mesh no longer needs them: the mesh's
// record arrays that follow then reuse memory that is already in use
// instead of touching fresh pages.
void CWeldedPolygonizer::BuildMesh() {
    const auto nFaces = static_cast<int>(m_aFaceCube.size());
    CLargeVector<tagEDGE_MADE> aEdges;
    // The reserve is an estimate: about one edge per two corners, plus one per face.
    aEdges.reserve(m_aVertex.size() / 2 + static_cast<std::size_t>(nFaces));
    tagEDGE_MADE edge;
    for (int f = 0; f < nFaces; ++f) {
        for (int c = 0; c < CornerCount(f); ++c) {
            if (FindEdgeMade(f, c, edge))
                aEdges.push_back(edge);
        }
    }
    std::sort(aEdges.begin(), aEdges.end(),
              [](const tagEDGE_MADE& l, const tagEDGE_MADE& r) { return l.nOrder < r.nOrder; });

    // The surviving vertices keep their order.
    CLargeVector<int> aNumber(m_aPositions.size(), NONE);
    // The new numbers continue after the mesh's regular vertices, in the vertices' first order.
    int nNext = m_mesh.RegularVertexCount();
    for (std::size_t v = 0; v < m_aPositions.size(); ++v) {
        // A vertex survives only if corners still lie on it; united-away vertices lost theirs in
        // Unite.
        if (m_aFirstCorner[v] != NONE)
            aNumber[v] = nNext++;
    }
    Release(m_aFirstCorner);
    Release(m_aNextCorner);
    Release(m_aCornerTime);
    Release(m_aCornerFace);
    Release(m_aPreviousLink);
    reserve_on_pool::ReserveOnPool(
        m_mesh.m_aVertices, static_cast<std::size_t>(nNext - m_mesh.RegularVertexCount()), m_pPool);
    for (std::size_t v = 0; v < m_aPositions.size(); ++v) {
        if (aNumber[v] != NONE)
            m_mesh.AddVertex(m_aPositions[v], aNumber[v]).nFlags |= m_aFlags[v];
    }
    Release(m_aPositions);
    Release(m_aFlags);
    for (int& v : m_aVertex)
        v = aNumber[static_cast<std::size_t>(v)];

    m_mesh.m_aEdges.reserve(m_mesh.m_aEdges.size() + aEdges.size());
    large_block::AdviseCapacity(m_mesh.m_aEdges);
    for (const tagEDGE_MADE& made : aEdges) {
        CMeshEdge* pEdge = m_mesh.NewEdge();
        pEdge->nEnd0 = aNumber[static_cast<std::size_t>(made.nEnd0)];
        pEdge->nEnd1 = aNumber[static_cast<std::size_t>(made.nEnd1)];
        // The edges are appended in made order, which gives each vertex its edge list order.
        m_mesh.Vertex(pEdge->nEnd0).aEdges.push_back(pEdge);
        m_mesh.Vertex(pEdge->nEnd1).aEdges.push_back(pEdge);
    }
    Release(aEdges);
    Release(aNumber);

    // Face slots as PolygonizeAll sizes them (the polygons' triangles
    // follow).
    const int nFirstFace = m_mesh.FaceSlotCount();
    // A polygon of n corners gives n − 2 triangles. For example, a quad and a triangle have 7
    // corners and 2 faces, which gives 3 triangles.
    const std::size_t nTriangles = m_aVertex.size() - 2 * static_cast<std::size_t>(nFaces);
    reserve_on_pool::ReserveOnPool(m_mesh.m_aFaces,
                                   std::max(static_cast<std::size_t>(nFaces), nTriangles) +
                                       static_cast<std::size_t>(CPolyMesh::FACE_SLOT_STEP),
                                   m_pPool);
    for (int f = 0; f < nFaces; ++f) {
        CMeshFace& face = m_mesh.AddFace(
            &m_aVertex[static_cast<std::size_t>(m_aFaceStart[static_cast<std::size_t>(f)])],
            CornerCount(f));
        // nId is the slot the face just took.
        face.nId = m_mesh.FaceSlotCount() - 1;
        face.pCube = &m_lattice.GetCube(m_aFaceCube[static_cast<std::size_t>(f)]);
    }
    // Linking finds every edge made above.
    for (std::size_t t = 0; t < m_aLinkFace.size(); ++t) {
        const int f = m_aLinkFace[t];
        // Only each face's last link is replayed, so every face is linked once, in the order of
        // its last link.
        if (m_aLastLink[static_cast<std::size_t>(f)] == static_cast<int>(t))
            m_mesh.LinkFace(m_mesh.Face(nFirstFace + f));
    }
}
