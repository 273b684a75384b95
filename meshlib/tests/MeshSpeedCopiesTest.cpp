// The flat copies of face data that smoothing reads (corners, point
// coordinates) and the face journal that keeps the corner copy up to date.
#include "meshlib/FaceCornerCopy.h"
#include "meshlib/FacePointCoords.h"
#include "meshlib/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A square of two triangles (0, 1) and a quad (2) beside it.
class CopiesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                AddTestVertex(m_mesh, static_cast<float>(i), static_cast<float>(j), 0.0f);
        AddTestFace(m_mesh, {0, 1, 4});
        AddTestFace(m_mesh, {0, 4, 3});
        AddTestFace(m_mesh, {1, 2, 5, 4});
    }

    // The copy answers like the face itself for every vertex of the mesh.
    void ExpectCopyMatchesFaces(const CFaceCornerCopy& copy) {
        for (int f = 0; f < 2; ++f) {
            ASSERT_TRUE(copy.Covers(f));
            for (int v = 0; v < m_mesh.RegularVertexCount(); ++v) {
                int a = -1, b = -1, c = -1, d = -1;
                const bool bFace = m_mesh.Face(f).OtherVertices(v, a, b);
                EXPECT_EQ(copy.OtherVertices(f, v, c, d), bFace) << "face " << f << " v " << v;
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
    CFaceCornerCopy copy;
    copy.Build(m_mesh);
    ExpectCopyMatchesFaces(copy);
    EXPECT_FALSE(copy.Covers(2)); // the quad is read from the mesh
    EXPECT_FALSE(copy.Covers(3));
    EXPECT_FALSE(copy.Covers(-1));
    copy.Clear();
    EXPECT_FALSE(copy.Covers(0));
}

TEST_F(CopiesFixture, JournalLetsTheCornerCopyFollowARelinkedFace) {
    CFaceCornerCopy copy;
    copy.Build(m_mesh);
    std::vector<int> aJournal;
    m_mesh.SetFaceJournal(&aJournal);
    // Flip the diagonal 0-4 of the square to 1-3.
    m_mesh.UnlinkFace(m_mesh.Face(0));
    m_mesh.UnlinkFace(m_mesh.Face(1));
    m_mesh.Face(0).aVertices = {0, 1, 3};
    m_mesh.Face(1).aVertices = {1, 4, 3};
    m_mesh.LinkFace(m_mesh.Face(0));
    m_mesh.LinkFace(m_mesh.Face(1));
    m_mesh.SetFaceJournal(nullptr);
    EXPECT_EQ(aJournal, (std::vector<int>{0, 1, 0, 1}));

    int a = -1, b = -1;
    ASSERT_TRUE(copy.OtherVertices(1, 3, a, b));
    EXPECT_EQ(a, 0) << "before the refresh the copy still has the old corners";
    copy.Refresh(m_mesh, aJournal);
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
    m_mesh.Face(0).aPoints = {&aPoints[3], &aPoints[1]};
    m_mesh.Face(2).aPoints = {&aPoints[4], &aPoints[0], &aPoints[2]};
    CFacePointCoords coords;
    coords.Build(m_mesh);
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(coords.Covers(f));
        const auto& aList = m_mesh.Face(f).aPoints;
        ASSERT_EQ(coords.Count(f), static_cast<int>(aList.size()));
        const float* p = coords.Coords(f);
        for (std::size_t i = 0; i < aList.size(); ++i) {
            EXPECT_EQ(p[3 * i], aList[i]->x);
            EXPECT_EQ(p[3 * i + 1], aList[i]->y);
            EXPECT_EQ(p[3 * i + 2], aList[i]->z);
        }
    }
    EXPECT_FALSE(coords.Covers(3));
    coords.Clear();
    EXPECT_FALSE(coords.Covers(0));
}
