// Detail adaptation: when passes run, which edges may be flipped or split,
// and which flips are refused.
#include "meshlib/polymesh/DetailAdapter.h"
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"
#include "meshlib/tests/ScriptedProgress.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "platform/geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

constexpr float CX = 50.0f, CY = 50.0f, CZ = 50.0f;
constexpr double PI = 3.14159265358979;

// One mesh with its grid, points and progress, built per test case.
class CAdaptScene {
public:
    // A grid over the box C +- 30 holding the points added so far.
    void BuildGrid() {
        const float boxMin[3] = {CX - 30, CY - 30, CZ - 30};
        const float boxMax[3] = {CX + 30, CY + 30, CZ + 30};
        m_grid.Build(boxMin, boxMax, 4.0f);
        m_aGridPoints.assign(m_aPoints.begin(), m_aPoints.end());
        m_grid.AssignPoints(m_aGridPoints.data(), static_cast<int>(m_aGridPoints.size()));
    }

    void AddPoint(double x, double y, double z) {
        tagMESH_POINT& p = m_aPoints.emplace_back();
        p.nBlock = 0;
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
        p.z = static_cast<float>(z);
    }

    // A hexagonal fan of radius 10 around vertex 0 in the plane z = CZ, with
    // points on a square lattice inside it, at z = CZ +- fNoise alternately.
    void BuildFanWithPoints(float fNoise) {
        AddTestVertex(m_mesh, CX, CY, CZ);
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3.0;
            AddTestVertex(m_mesh, CX + 10.0f * static_cast<float>(std::cos(a)),
                          CY + 10.0f * static_cast<float>(std::sin(a)), CZ);
        }
        for (int i = 0; i < 6; ++i)
            AddTestFace(m_mesh, {0, 1 + i, 1 + (i + 1) % 6});
        for (int j = -8; j <= 8; ++j)
            for (int i = -8; i <= 8; ++i) {
                if (std::abs(i) + std::abs(j) > 10)
                    continue;
                const double dz = ((i + j) % 2 == 0) ? fNoise : -fNoise;
                AddPoint(CX + 0.8 * i, CY + 0.8 * j, CZ + dz);
            }
        BuildGrid();
    }

    // A closed double pyramid over a ring of nRing vertices of radius 10:
    // apexes at C +- fHeight along z. With points, they are sampled on the
    // ellipsoid through its vertices, far from the flat faces.
    void BuildBipyramid(int nRing, float fHeight, bool bWithPoints) {
        for (int i = 0; i < nRing; ++i) {
            const double a = 2.0 * PI * i / nRing;
            AddTestVertex(m_mesh, CX + 10.0f * static_cast<float>(std::cos(a)),
                          CY + 10.0f * static_cast<float>(std::sin(a)), CZ);
        }
        const int nTop = AddTestVertex(m_mesh, CX, CY, CZ + fHeight);
        const int nBottom = AddTestVertex(m_mesh, CX, CY, CZ - fHeight);
        for (int i = 0; i < nRing; ++i) {
            const int nNext = (i + 1) % nRing;
            AddTestFace(m_mesh, {nTop, i, nNext});
            AddTestFace(m_mesh, {nBottom, nNext, i});
        }
        if (!bWithPoints)
            return;
        const int nBands = 16, nAround = 48;
        for (int b = 1; b < nBands; ++b) {
            const double polar = PI * b / nBands;
            for (int n = 0; n < nAround; ++n) {
                const double a = 2.0 * PI * (n + 0.5 * b) / nAround;
                AddPoint(CX + 10.0 * std::sin(polar) * std::cos(a),
                         CY + 10.0 * std::sin(polar) * std::sin(a), CZ + fHeight * std::cos(polar));
            }
        }
        BuildGrid();
    }

    // A flat 4 x 4 grid of vertices 5 apart in the plane z = CZ, each square
    // cut along the diagonal from its lower left corner, with points on a
    // square lattice in the plane.
    void BuildFlatGridWithPoints() {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                AddTestVertex(m_mesh, CX + 5.0f * i, CY + 5.0f * j, CZ);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const int v = 4 * j + i;
                AddTestFace(m_mesh, {v, v + 1, v + 5});
                AddTestFace(m_mesh, {v, v + 5, v + 4});
            }
        for (int j = 1; j < 19; ++j)
            for (int i = 1; i < 19; ++i)
                AddPoint(CX + 0.8 * i, CY + 0.8 * j, CZ);
        BuildGrid();
    }

    // Every linked face's vertices, by slot.
    std::vector<std::vector<int>> FaceLists() const {
        std::vector<std::vector<int>> aLists;
        for (int f = 0; f < m_mesh.m_nFaces; ++f) {
            const CMeshFace& face = m_mesh.Face(f);
            aLists.push_back(face.IsLinked()
                                 ? std::vector<int>(face.aVertices.begin(), face.aVertices.end())
                                 : std::vector<int>());
        }
        return aLists;
    }

    // Every face slot's vertices and points (in list order), and every
    // vertex position as bits: what a refused flip or split must put back.
    struct tagMESH_STATE {
        std::vector<std::vector<int>> aFaceVertices;
        std::vector<std::vector<const tagMESH_POINT*>> aFacePoints;
        std::vector<std::uint32_t> aPositionBits;
        bool operator==(const tagMESH_STATE&) const = default;
    };
    tagMESH_STATE State() const {
        tagMESH_STATE state;
        for (int f = 0; f < m_mesh.m_nFaces; ++f) {
            const CMeshFace& face = m_mesh.Face(f);
            state.aFaceVertices.emplace_back(face.aVertices.begin(), face.aVertices.end());
            state.aFacePoints.emplace_back(face.aPoints.begin(), face.aPoints.end());
        }
        for (int v = 0; v < m_mesh.TotalVertexCount(); ++v) {
            const VECTORF pos = m_mesh.VertexPosition(v);
            for (float c : {pos.x, pos.y, pos.z})
                state.aPositionBits.push_back(std::bit_cast<std::uint32_t>(c));
        }
        return state;
    }

    CPolyMesh m_mesh;
    CVoxelGrid m_grid;
    std::deque<tagMESH_POINT> m_aPoints;
    std::vector<tagMESH_POINT> m_aGridPoints;
    tagPROGRESS_LOG m_log;
    CScriptedProgress m_progress{m_log, 50};
};

// The links of the mesh as numbers, edges named by their place in the
// mesh's edge list (faceless ones included): for every vertex its faces and
// edges, for every edge its ends and faces, for every face its vertices and
// edges, each list in its order.
std::vector<std::vector<int>> LinkStructure(const CPolyMesh& mesh) {
    std::vector<std::vector<int>> aLists;
    auto edgeNumber = [&](const CMeshEdge* pEdge) {
        const auto it = std::find(mesh.m_aEdges.begin(), mesh.m_aEdges.end(), pEdge);
        return static_cast<int>(it - mesh.m_aEdges.begin());
    };
    for (int v = 0; v < mesh.TotalVertexCount(); ++v) {
        const CMeshVertex& vertex = mesh.Vertex(v);
        aLists.emplace_back(vertex.aFaces.begin(), vertex.aFaces.end());
        std::vector<int>& aEdges = aLists.emplace_back();
        for (const CMeshEdge* pEdge : vertex.aEdges)
            aEdges.push_back(edgeNumber(pEdge));
    }
    for (const CMeshEdge* pEdge : mesh.m_aEdges) {
        std::vector<int>& aEdge = aLists.emplace_back(std::vector<int>{pEdge->nEnd0, pEdge->nEnd1});
        aEdge.insert(aEdge.end(), pEdge->aFaces.begin(), pEdge->aFaces.end());
    }
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        std::vector<int>& aFace = aLists.emplace_back(face.aVertices.begin(), face.aVertices.end());
        for (const CMeshEdge* pEdge : face.aEdges)
            aFace.push_back(edgeNumber(pEdge));
    }
    return aLists;
}

// Gives the face new corners the plain way: unlinked, changed, linked again.
void RelinkFace(CPolyMesh& mesh, int nFace, const std::vector<int>& aCorners) {
    CMeshFace& face = mesh.Face(nFace);
    if (face.IsLinked())
        mesh.UnlinkFace(face);
    face.nId = nFace;
    face.aVertices.assign(aCorners.begin(), aCorners.end());
    mesh.LinkFace(face);
}

} // namespace

TEST(DetailAdapterTest, ToleranceAboveTheMeanErrorMakesNoPassAndEndsTheBar) {
    struct tagCASE {
        float fNoise;
        float fTolerance;
        bool bPass;
    };
    // nDetail 1000 on points in the fan's plane; then noisy points and a
    // tolerance far below their error.
    for (const tagCASE& c : {tagCASE{0.0f, 1000 * 0.001f, false}, tagCASE{0.4f, 0.001f, true}}) {
        SCOPED_TRACE(c.fNoise);
        CAdaptScene scene;
        scene.BuildFanWithPoints(c.fNoise);

        CMeshRefiner refiner(scene.m_mesh, scene.m_grid, &scene.m_progress);
        refiner.ComputeFaceWeights();
        refiner.ReassignPoints();
        CDetailAdapter adapter(refiner);
        adapter.AdaptToTolerance(c.fTolerance);

        // Without a pass the only cancel checks are the clean-up's (one per
        // vertex, one for the closed fan at the centre) and the mean's (one
        // per face).
        const std::size_t nCleanUpAndMean = 7 + 1 + 6;
        if (c.bPass) {
            EXPECT_GT(scene.m_log.aPosAtCheck.size(), nCleanUpAndMean);
        } else {
            EXPECT_EQ(scene.m_log.aPosAtCheck.size(), nCleanUpAndMean);
            EXPECT_LT(adapter.MeanFitError(), 1.0);
        }
        EXPECT_EQ(scene.m_log.aPositions, std::vector<int>{100});
    }
}

TEST(DetailAdapterTest, EdgesWhoseFacesMeetAbove90DegreesAreNeverFlippedOrSplit) {
    struct tagCASE {
        float fHeight;
        bool bSharp; // the ring edges' faces meet at more than 90 degrees
    };
    for (const tagCASE& c : {tagCASE{3.0f, true}, tagCASE{20.0f, false}}) {
        SCOPED_TRACE(c.fHeight);
        CAdaptScene scene;
        scene.BuildBipyramid(6, c.fHeight, true);
        const CMeshEdge* pRingEdge = scene.m_mesh.FindEdge(0, 1);
        ASSERT_NE(pRingEdge, nullptr);

        CMeshRefiner refiner(scene.m_mesh, scene.m_grid, &scene.m_progress);
        refiner.ComputeFaceWeights();
        refiner.ReassignPoints();
        CDetailAdapter adapter(refiner);
        EXPECT_EQ(adapter.DihedralAbove(pRingEdge, 90.0f), c.bSharp);
        const std::vector<std::vector<int>> aBefore = scene.FaceLists();
        adapter.AdaptToTolerance(1e-6f);

        // Every face of the sharp lens has a ring edge, so no edge of it
        // qualifies; the tall one is refined where the ellipsoid bulges.
        if (c.bSharp) {
            EXPECT_EQ(scene.FaceLists(), aBefore);
            EXPECT_EQ(scene.m_mesh.TotalVertexCount(), 8);
        } else {
            EXPECT_NE(scene.FaceLists(), aBefore);
        }
        ExpectConsistentLinks(scene.m_mesh);
    }
}

TEST(DetailAdapterTest, FlipOntoAnExistingEdgeIsRefusedEvenWhenForced) {
    struct tagCASE {
        int nRing;
        bool bEdgeExists; // the flipped edge would join two vertices already joined
    };
    // A ring of 3: the far vertices of the faces beside any edge are joined
    // by a ring edge. A ring of 4: the far vertices are opposite ring corners.
    for (const tagCASE& c : {tagCASE{3, true}, tagCASE{4, false}}) {
        SCOPED_TRACE(c.nRing);
        CAdaptScene scene;
        scene.BuildBipyramid(c.nRing, 10.0f, false);
        const int nTop = c.nRing;
        CMeshRefiner refiner(scene.m_mesh, scene.m_grid);
        refiner.ComputeFaceWeights();
        CDetailAdapter adapter(refiner);
        // The edge top-1 lies between the faces (top, 0, 1) and (top, 1, 2).
        CMeshEdge* pEdge = scene.m_mesh.FindEdge(nTop, 1);
        ASSERT_NE(pEdge, nullptr);
        ASSERT_EQ(scene.m_mesh.FindEdge(0, 2) != nullptr, c.bEdgeExists);
        const std::vector<std::vector<int>> aBefore = scene.FaceLists();

        const int nKept = adapter.FlipEdge(pEdge, true, false);

        EXPECT_EQ(nKept, c.bEdgeExists ? 0 : 1);
        if (c.bEdgeExists) {
            EXPECT_EQ(scene.FaceLists(), aBefore);
            ASSERT_NE(scene.m_mesh.FindEdge(0, 2), nullptr);
            EXPECT_EQ(scene.m_mesh.FindEdge(0, 2)->aFaces.size(), 2u);
        } else {
            EXPECT_EQ(scene.m_mesh.FindEdge(nTop, 1), nullptr);
            EXPECT_NE(scene.m_mesh.FindEdge(0, 2), nullptr);
        }
        ExpectConsistentLinks(scene.m_mesh);
    }
}

// The right-angle and 90-degree dihedral tests must decide exactly as the
// rounded angle does, also within the tolerance band around 90 degrees:
// swept across it in steps far finer than the band.
TEST(DetailAdapterTest, RightAngleTestsDecideAsTheRoundedAngleAroundNinetyDegrees) {
    CAdaptScene scene;
    CPolyMesh& mesh = scene.m_mesh;
    // A hinge: faces (0, 1, 2) and (1, 0, 3) on the edge 0-1 along x.
    AddTestVertex(mesh, CX, CY, CZ);
    AddTestVertex(mesh, CX + 10.0f, CY, CZ);
    AddTestVertex(mesh, CX + 5.0f, CY + 10.0f, CZ);
    AddTestVertex(mesh, CX + 5.0f, CY - 10.0f, CZ);
    AddTestFace(mesh, {0, 1, 2});
    AddTestFace(mesh, {1, 0, 3});
    CMeshRefiner refiner(mesh, scene.m_grid);
    CDetailAdapter adapter(refiner);
    const CMeshEdge* pHinge = mesh.FindEdge(0, 1);
    ASSERT_NE(pHinge, nullptr);

    int nRightByTolerance = 0, nSharp = 0, nRightAngles = 0;
    for (int nStep = -40; nStep <= 40; ++nStep) {
        const double dAngle = PI / 2 + nStep * 2e-6;
        SCOPED_TRACE(nStep);
        // Vertex 3 turned about the hinge: the faces' normals meet at dAngle.
        mesh.Vertex(3).SetPosition(VECTORF(CX + 5.0f,
                                           CY - 10.0f * static_cast<float>(std::cos(dAngle)),
                                           CZ + 10.0f * static_cast<float>(std::sin(dAngle))));
        const float fDihedral =
            mesh.FaceNormal(mesh.Face(0)).AngleTo(mesh.FaceNormal(mesh.Face(1)));
        EXPECT_EQ(adapter.DihedralAbove(pHinge, 90.0f), fDihedral > 90.0f);
        nSharp += fDihedral > 90.0f ? 1 : 0;
        nRightByTolerance += fDihedral == 90.0f ? 1 : 0;

        // Vertex 2 swept about the corner at vertex 0.
        mesh.Vertex(2).SetPosition(VECTORF(CX + 10.0f * static_cast<float>(std::cos(dAngle)),
                                           CY + 10.0f * static_cast<float>(std::sin(dAngle)), CZ));
        const VECTORF a = mesh.VertexPosition(0), b = mesh.VertexPosition(1);
        const VECTORF v = mesh.VertexPosition(2);
        const bool bRight = TolGreaterOrEqual((b - a).AngleTo(v - a), 90.0) ||
                            TolGreaterOrEqual((a - b).AngleTo(v - b), 90.0);
        EXPECT_EQ(adapter.HasRightAngle(0, 1, 2), bRight);
        nRightAngles += bRight ? 1 : 0;
    }
    // The sweep reaches both sides and the band where the angle rounds to 90.
    EXPECT_GT(nRightByTolerance, 0);
    EXPECT_GT(nSharp, 0);
    EXPECT_LT(nSharp + nRightByTolerance, 81);
    EXPECT_GT(nRightAngles, 0);
    EXPECT_LT(nRightAngles, 81);
}

// Points in the fan's plane: no flip or split can lower the fit, so every
// trial is taken back, and faces, their points (each face its own, in
// their order) and positions must be as before, whichever face of the edge
// held more points.
TEST(DetailAdapterTest, RefusedFlipsAndSplitsPutBackFacesPointsAndPositions) {
    CAdaptScene scene;
    scene.BuildFanWithPoints(0.0f);
    CMeshRefiner refiner(scene.m_mesh, scene.m_grid);
    refiner.ComputeFaceWeights();
    refiner.ReassignPoints();
    CDetailAdapter adapter(refiner);
    int nUnevenEdges = 0;
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const CMeshEdge* pSpoke = scene.m_mesh.FindEdge(0, i);
        ASSERT_NE(pSpoke, nullptr);
        ASSERT_EQ(pSpoke->aFaces.size(), 2u);
        const std::size_t nFirst = scene.m_mesh.Face(pSpoke->aFaces[0]).aPoints.size();
        const std::size_t nSecond = scene.m_mesh.Face(pSpoke->aFaces[1]).aPoints.size();
        ASSERT_GT(nFirst, 4u);
        ASSERT_GT(nSecond, 4u);
        nUnevenEdges += nFirst != nSecond ? 1 : 0;
        const CAdaptScene::tagMESH_STATE before = scene.State();

        EXPECT_EQ(adapter.FlipEdge(scene.m_mesh.FindEdge(0, i), false, true), 0);
        EXPECT_TRUE(scene.State() == before);
        EXPECT_EQ(adapter.SplitEdge(scene.m_mesh.FindEdge(0, i), false, true), 0);
        EXPECT_TRUE(scene.State() == before);
        EXPECT_EQ(scene.m_mesh.TotalVertexCount(), 7);
        ExpectConsistentLinks(scene.m_mesh);
    }
    // Faces of different point counts beside an edge: a mix-up of the two
    // faces' points would show.
    EXPECT_GT(nUnevenEdges, 0);
}

// However a flip relinks its two faces, the mesh must come out with the same
// records in the same lists in the same order as when each face is
// unlinked, changed and linked again in turn: the face linked first (on
// trial) or the old face put back first (when refused). Kept and refused
// flips, with the side passed between the faces inside the surface and on
// its border.
TEST(DetailAdapterTest, FlipsLinkTheSameRecordsInTheSameOrderAsOneFaceAtATime) {
    struct tagCASE {
        bool bGrid; // else the fan, whose ring sides are on the border
        int nEnd0;  // the edge flipped
        int nEnd1;
        bool bForce; // kept; else refused (the points lie in the plane)
    };
    // The grid's diagonal 5-10 has inner sides only.
    for (const tagCASE& c : {tagCASE{true, 5, 10, true}, tagCASE{true, 5, 10, false},
                             tagCASE{false, 0, 2, true}, tagCASE{false, 0, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.bGrid << " " << c.bForce);
        CAdaptScene scene, reference;
        for (CAdaptScene* pScene : {&scene, &reference}) {
            if (c.bGrid)
                pScene->BuildFlatGridWithPoints();
            else
                pScene->BuildFanWithPoints(0.0f);
        }
        CPolyMesh& mesh = reference.m_mesh;
        const CMeshEdge* pEdge = mesh.FindEdge(c.nEnd0, c.nEnd1);
        ASSERT_NE(pEdge, nullptr);
        ASSERT_EQ(pEdge->aFaces.size(), 2u);
        const int a = pEdge->nEnd0, b = pEdge->nEnd1;
        int nF = pEdge->aFaces[0], nG = pEdge->aFaces[1];
        if (!mesh.FaceHasDirectedEdge(nF, a, b))
            std::swap(nF, nG);
        const int p = mesh.Face(nF).ThirdVertex(a, b);
        const int m = mesh.Face(nG).ThirdVertex(a, b);
        ASSERT_EQ(mesh.FindEdge(p, a)->aFaces.size(), c.bGrid ? 2u : 1u);
        const std::vector<int> aOldF = FaceVertices(mesh, nF), aOldG = FaceVertices(mesh, nG);
        RelinkFace(mesh, nG, {a, m, p});
        RelinkFace(mesh, nF, {b, p, m});
        if (!c.bForce) {
            RelinkFace(mesh, nF, aOldF);
            RelinkFace(mesh, nG, aOldG);
        }

        CMeshRefiner refiner(scene.m_mesh, scene.m_grid);
        refiner.ComputeFaceWeights();
        refiner.ReassignPoints();
        CDetailAdapter adapter(refiner);
        EXPECT_EQ(adapter.FlipEdge(scene.m_mesh.FindEdge(c.nEnd0, c.nEnd1), c.bForce, !c.bForce),
                  c.bForce ? 1 : 0);
        EXPECT_EQ(LinkStructure(scene.m_mesh), LinkStructure(mesh));
        ExpectConsistentLinks(scene.m_mesh);
    }
}
