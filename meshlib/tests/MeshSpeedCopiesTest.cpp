// The flat copies of face data that smoothing reads (corners, weights, point
// coordinates), the face journal that keeps the corner copy up to date, and
// the nearest-centre search of point assignment.
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/polymesh/PointAssignment.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/SmoothingFaceRecords.h"
#include "meshlib/tests/PolyMeshTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A square of two triangles (0, 1) and a quad (2) beside it.
class CopiesFixture : public ::testing::Test {
protected:
    // Vertex i, j lands at index 3 * j + i, so vertex 4 is (1, 1, 0). Faces 0 {0, 1, 4} and 1 {0,
    // 4, 3} split the square 0-1-4-3 along its diagonal 0-4, and face 2 is the quad 1-2-5-4.
    void SetUp() override {
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                AddTestVertex(m_mesh, static_cast<float>(i), static_cast<float>(j), 0.0f);
        AddTestFace(m_mesh, {0, 1, 4});
        AddTestFace(m_mesh, {0, 4, 3});
        AddTestFace(m_mesh, {1, 2, 5, 4});
    }

    // The copy answers like the face itself for every vertex of the mesh.
    void ExpectCopyMatchesFaces(const CSmoothingFaceRecords& copy) {
        // Only faces 0 and 1 are checked, because the copy holds triangles only. Every vertex of
        // the mesh is asked about, including those not on the face, so a false answer from the
        // copy must match a false answer from the face.
        for (int f = 0; f < 2; ++f) {
            ASSERT_TRUE(copy.CoversCorners(f));
            for (int v = 0; v < m_mesh.RegularVertexCount(); ++v) {
                int a = -1, b = -1, c = -1, d = -1;
                const bool bFace = m_mesh.Face(f).OtherVertices(v, a, b);
                EXPECT_EQ(copy.OtherVertices(f, v, c, d), bFace) << "face " << f << " v " << v;
                // The outputs are compared only when the face answers true, since nothing here
                // shows what a false answer leaves in them.
                if (bFace) {
                    EXPECT_EQ(c, a) << "face " << f << " v " << v;
                    EXPECT_EQ(d, b) << "face " << f << " v " << v;
                }
            }
        }
    }

    CPolyMesh m_mesh;
};

} // namespace

TEST_F(CopiesFixture, CornerCopyAnswersLikeTheFacesAndCoversOnlyTriangles) {
    CSmoothingFaceRecords copy;
    copy.CopyCorners(m_mesh);
    ExpectCopyMatchesFaces(copy);
    int aCorners[3] = {-7, -7, -7};
    ASSERT_TRUE(copy.Corners(1, aCorners));
    EXPECT_EQ(std::vector<int>(aCorners, aCorners + 3), FaceVertices(m_mesh, 1));
    EXPECT_FALSE(copy.CoversCorners(2)); // the quad is read from the mesh
    EXPECT_FALSE(copy.Corners(2, aCorners));
    EXPECT_EQ(aCorners[0], 0) << "nothing written for an uncovered face";
    // Indices past the last face, or below zero, give false instead of failing.
    EXPECT_FALSE(copy.CoversCorners(3));
    EXPECT_FALSE(copy.CoversCorners(-1));
    // CopyCorners fills only the corner part of the copy; the point and weight parts each need
    // their own call.
    EXPECT_FALSE(copy.CoversPoints(0)) << "the points are copied on their own";
    EXPECT_FALSE(copy.CoversWeight(0));
    copy.Clear();
    EXPECT_FALSE(copy.CoversCorners(0));
}

TEST_F(CopiesFixture, JournalLetsTheCornerCopyFollowARelinkedFace) {
    CSmoothingFaceRecords copy;
    copy.CopyCorners(m_mesh);
    std::vector<int> aJournal;
    // While the journal is set, each UnlinkFace and each LinkFace appends the face's number. The
    // two unlinks and two links below therefore give 0, 1, 0, 1, with repeats kept.
    m_mesh.SetFaceJournal(&aJournal);
    // Flip the diagonal 0-4 of the square to 1-3.
    m_mesh.UnlinkFace(m_mesh.Face(0));
    m_mesh.UnlinkFace(m_mesh.Face(1));
    // The new corners {0, 1, 3} and {1, 4, 3} put the diagonal on 1-3.
    m_mesh.Face(0).aVertices = {0, 1, 3};
    m_mesh.Face(1).aVertices = {1, 4, 3};
    m_mesh.LinkFace(m_mesh.Face(0));
    m_mesh.LinkFace(m_mesh.Face(1));
    m_mesh.SetFaceJournal(nullptr);
    EXPECT_EQ(aJournal, (std::vector<int>{0, 1, 0, 1}));

    int a = -1, b = -1;
    // The copy still sees face 1 as {0, 4, 3}, so the other vertices of vertex 3 start with 0. The
    // relinked face {1, 4, 3} would give 1 and 4 instead.
    ASSERT_TRUE(copy.OtherVertices(1, 3, a, b));
    EXPECT_EQ(a, 0) << "before the refresh the copy still has the old corners";
    // RefreshCorners re-reads the faces named in the journal, after which the copy matches the
    // relinked mesh again.
    copy.RefreshCorners(m_mesh, aJournal);
    ExpectCopyMatchesFaces(copy);

    // With the journal stopped nothing more is recorded.
    m_mesh.DeleteFace(m_mesh.Face(2));
    EXPECT_EQ(aJournal.size(), 4u);
}

TEST_F(CopiesFixture, PointCopyHoldsEveryFacesPointsInListOrder) {
    std::vector<tagMESH_POINT> aPoints(5);
    for (int i = 0; i < 5; ++i) {
        aPoints[static_cast<std::size_t>(i)].x = 0.5f + static_cast<float>(i);
        aPoints[static_cast<std::size_t>(i)].y = -1.25f * static_cast<float>(i);
        aPoints[static_cast<std::size_t>(i)].z = 3.0f + 0.125f * static_cast<float>(i);
    }
    // Face 0 gets points 3 and 1 (in that order), face 1 none, the quad 4, 0, 2.
    CPointAssignment assigned;
    // Pairs are taken by index: aFaceOf[i] receives point aPoint[i]. The order of the Add calls
    // sets each face's list order: face 2 gets 4, 0, 2, face 0 gets 3, 1, and face 1 gets none.
    const int aFaceOf[] = {2, 0, 2, 0, 2};
    const int aPoint[] = {4, 3, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        assigned.Add(aFaceOf[i], &aPoints[static_cast<std::size_t>(aPoint[i])]);
    assigned.HandOut(m_mesh);
    ASSERT_EQ(m_mesh.Face(2).aPoints.size(), 3u);
    CSmoothingFaceRecords coords;
    // TakePoints stores three floats per point, x then y then z, in the order of each face's list.
    coords.TakePoints(m_mesh, assigned);
    for (int f = 0; f < 3; ++f) {
        // Face 1 counts as covered even though it holds zero points.
        ASSERT_TRUE(coords.CoversPoints(f));
        const auto& aList = m_mesh.Face(f).aPoints;
        ASSERT_EQ(coords.PointCount(f), static_cast<int>(aList.size()));
        const float* p = coords.PointCoords(f);
        for (std::size_t i = 0; i < aList.size(); ++i) {
            EXPECT_EQ(p[3 * i], aList[i]->x);
            EXPECT_EQ(p[3 * i + 1], aList[i]->y);
            EXPECT_EQ(p[3 * i + 2], aList[i]->z);
        }
    }
    EXPECT_FALSE(coords.CoversPoints(3));
    EXPECT_FALSE(coords.CoversCorners(0)) << "the corners are copied on their own";
    coords.Clear();
    EXPECT_FALSE(coords.CoversPoints(0));
}

TEST_F(CopiesFixture, ReturnedPointStorageServesTheNextHandOutAndCoversNothing) {
    std::vector<tagMESH_POINT> aPoints(4);
    for (int i = 0; i < 4; ++i) {
        aPoints[static_cast<std::size_t>(i)].x = static_cast<float>(i);
        aPoints[static_cast<std::size_t>(i)].y = 10.0f + static_cast<float>(i);
        aPoints[static_cast<std::size_t>(i)].z = 20.0f + static_cast<float>(i);
    }
    CPointAssignment assigned;
    CSmoothingFaceRecords coords;
    // First hand-out: face 0 gets points 0 and 1, face 2 gets point 2.
    assigned.Add(0, &aPoints[0]);
    assigned.Add(2, &aPoints[2]);
    assigned.Add(0, &aPoints[1]);
    assigned.HandOut(m_mesh);
    coords.TakePoints(m_mesh, assigned);
    // The block's address is kept so the next hand-out can be checked for reusing it.
    const float* pFirstBlock = coords.PointCoords(0);
    // ReturnPoints gives the storage back to the assignment, and after that no face is covered.
    coords.ReturnPoints(assigned);
    for (int f = 0; f < 3; ++f)
        EXPECT_FALSE(coords.CoversPoints(f)) << "face " << f;

    // Second hand-out, the lists emptied as point assignment does: face 1
    // gets point 3, face 2 points 1 and 0; written into the returned block.
    for (int f = 0; f < 3; ++f)
        m_mesh.Face(f).aPoints.clear();
    // HandOut appends after the points a face already holds, which is why the lists are emptied by
    // hand before the assignment is cleared and refilled.
    assigned.Clear();
    assigned.Add(2, &aPoints[1]);
    assigned.Add(1, &aPoints[3]);
    assigned.Add(2, &aPoints[0]);
    assigned.HandOut(m_mesh);
    coords.TakePoints(m_mesh, assigned);
    // Face 0 has no points this time, so its coordinates start at the head of the block, which is
    // the returned block itself.
    EXPECT_EQ(coords.PointCoords(0), pFirstBlock) << "the returned block is used again";
    const int aCount[] = {0, 1, 2};
    const int aExpected[] = {3, 1, 0}; // points of faces 1, 2 in list order
    // The faces are laid out one after another in face order. Read from face 0's start, the block
    // holds point 3 (face 1), then points 1 and 0 (face 2, in Add order).
    const float* p = coords.PointCoords(0);
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(coords.CoversPoints(f));
        EXPECT_EQ(coords.PointCount(f), aCount[f]) << "face " << f;
    }
    for (int i = 0; i < 3; ++i) {
        const tagMESH_POINT& expected = aPoints[static_cast<std::size_t>(aExpected[i])];
        EXPECT_EQ(p[3 * i], expected.x) << "point " << i;
        EXPECT_EQ(p[3 * i + 1], expected.y) << "point " << i;
        EXPECT_EQ(p[3 * i + 2], expected.z) << "point " << i;
    }
}

TEST_F(CopiesFixture, WeightCopyCoversTheFacesBothTheMeshAndTheWeightsReach) {
    // The corners and points copied first stay as they were.
    CSmoothingFaceRecords copy;
    copy.CopyCorners(m_mesh);
    const std::vector<VECTORF> aWeights = {VECTORF(0.25f, 0.5f, 0.25f), VECTORF(0.1f, 0.2f, 0.7f)};
    // Only two weights are given for three faces, so only faces 0 and 1 receive one.
    copy.CopyWeights(m_mesh, aWeights);
    for (int f = 0; f < 2; ++f) {
        ASSERT_TRUE(copy.CoversWeight(f));
        const VECTORF w = copy.Weight(f);
        EXPECT_EQ(w.x, aWeights[static_cast<std::size_t>(f)].x);
        EXPECT_EQ(w.y, aWeights[static_cast<std::size_t>(f)].y);
        EXPECT_EQ(w.z, aWeights[static_cast<std::size_t>(f)].z);
    }
    EXPECT_FALSE(copy.CoversWeight(2)) << "face 2 has no weight yet";
    ExpectCopyMatchesFaces(copy);
    // Weights for more faces than the mesh has cover only the mesh's faces.
    copy.CopyWeights(m_mesh, std::vector<VECTORF>(5, VECTORF(1, 0, 0)));
    EXPECT_TRUE(copy.CoversWeight(2));
    EXPECT_FALSE(copy.CoversWeight(3));
}

// Squared distances from the origin point: 4, 1, 1 - 1e-5, 0.5, 0.5 - 4e-5.
TEST(NearestCentres, LaterCentreWinsOnlyWhenNearerByMoreThanTheTolerance) {
    CNearestCentres centres;
    tagMESH_POINT origin;
    origin.x = origin.y = origin.z = 0.0f;
    // An empty list has no nearest centre and gives -1.
    EXPECT_EQ(centres.Nearest(origin), -1);

    struct Case {
        std::vector<VECTORF> aCentres;
        int nExpected;
    };
    // These are squared distances of about 1 - 1e-5 and 0.5 - 4e-5. The cases put the tolerance on
    // squared distance somewhere between those two margins.
    const float fJustBelowOne = std::sqrt(1.0f - 1e-5f);
    const float fHalf = std::sqrt(0.5f);
    const float fWellBelowHalf = std::sqrt(0.5f - 4e-5f);
    // In the last case, centre 1 (0.5) beats centre 0 (4) by 3.5. Centre 2 then beats centre 1 by
    // about 4e-5, which is enough, so the answer is 2.
    const Case aCases[] = {
        {{VECTORF(2, 0, 0), VECTORF(0, 1, 0)}, 1},
        {{VECTORF(0, 1, 0), VECTORF(2, 0, 0)}, 0},
        // Nearer by 1e-5 only: the earlier centre stays.
        {{VECTORF(0, 1, 0), VECTORF(0, 0, fJustBelowOne)}, 0},
        {{VECTORF(0, 0, fJustBelowOne), VECTORF(0, 1, 0)}, 0},
        // Nearer by 4e-5: the later one wins.
        {{VECTORF(2, 0, 0), VECTORF(fHalf, 0, 0), VECTORF(0, fWellBelowHalf, 0)}, 2},
    };
    for (const Case& c : aCases) {
        // Clearing before each case keeps centres from piling up across cases, as the Count check
        // on the next lines confirms.
        centres.Clear();
        for (const VECTORF& v : c.aCentres)
            centres.Add(v);
        ASSERT_EQ(centres.Count(), c.aCentres.size());
        EXPECT_EQ(centres.Nearest(origin), c.nExpected);
    }
    centres.Clear();
    EXPECT_EQ(centres.Count(), 0u);
    EXPECT_EQ(centres.Nearest(origin), -1);
}

TEST(NearestCentres, MeasuresFromThePointNotTheOrigin) {
    CNearestCentres centres;
    centres.Add(VECTORF(100, 100, 100));
    centres.Add(VECTORF(0, 0, 0));
    centres.Add(VECTORF(-100, 50, 0));
    // Each point is nearest to the centre with the same index. For example, (90, 95, 99) lies at
    // squared distance 126 from (100, 100, 100). (1, -2, 0.5) lies at 5.25 from the origin.
    const float aPoints[][3] = {{90, 95, 99}, {1, -2, 0.5f}, {-80, 40, 10}};
    for (int i = 0; i < 3; ++i) {
        tagMESH_POINT p;
        p.x = aPoints[i][0];
        p.y = aPoints[i][1];
        p.z = aPoints[i][2];
        EXPECT_EQ(centres.Nearest(p), i);
    }
}
