/*
 * Checks the built-in test meshes. Each table's face count is checked, and each table must hold
 * zero-normal faces that RepairAll followed by Compact removes, leaving only triangles. Table 1's
 * coincident corners must merge onto vertex 0. MergeTestMeshes must give linked faces whose ids
 * equal their slots. The version number is major times 100 plus minor.
 */
#include "meshlib/pipeline/TestMeshes.h"
#include "meshlib/pipeline/TessraVersion.h"

#include <gtest/gtest.h>

namespace {

// Counts linked faces whose normal is the zero vector, which is how a degenerate face shows here.
int FlatFaces(const CPolyMesh& mesh) {
    int n = 0;
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        if (mesh.Face(f).IsLinked() && mesh.FaceNormal(mesh.Face(f)).IsZero())
            ++n;
    }
    return n;
}

TEST(TestMeshes, TablesHoldTheirFlawsAndRepairRemovesThem) {
    const int nFaces[TEST_MESH_TABLES] = {5, 13, 12};
    for (int t = 0; t < TEST_MESH_TABLES; ++t) {
        CPolyMesh mesh;
        BuildTestMesh(t, mesh);
        EXPECT_EQ(mesh.LinkedFaceCount(), nFaces[t]);
        EXPECT_GT(FlatFaces(mesh), 0) << "table " << t;
        mesh.RepairAll();
        mesh.Compact();
        EXPECT_EQ(FlatFaces(mesh), 0) << "table " << t;
        EXPECT_GT(mesh.m_nFaces, 0);
        for (int f = 0; f < mesh.m_nFaces; ++f)
            EXPECT_EQ(mesh.Face(f).VertexCount(), 3);
    }
}

TEST(TestMeshes, CoincidentCornersCollapseOntoTheFirst) {
    CPolyMesh mesh;
    BuildTestMesh(1, mesh);
    EXPECT_FLOAT_EQ(mesh.Vertex(0).y, 1000.0f); // moved by its offset
    mesh.RepairAll();
    EXPECT_TRUE(mesh.Face(0).IsDeleted());
    EXPECT_TRUE(mesh.Vertex(1).aFaces.empty());
    EXPECT_TRUE(mesh.Vertex(2).aFaces.empty());
    EXPECT_FALSE(mesh.Vertex(0).aFaces.empty());
}

TEST(TestMeshes, MergeAppendsEveryTableTwice) {
    CPolyMesh target;
    MergeTestMeshes(target);
    int nBuilt = 0;
    for (int f = 0; f < target.m_nFaces; ++f) {
        const CMeshFace& face = target.Face(f);
        ASSERT_TRUE(face.IsLinked());
        EXPECT_EQ(face.nId, f);
        // Faces built from the tables lie below x = 400, so this counts one copy of each table: 5
        // + 13 + 12 = 30.
        if (target.Vertex(face.aVertices[0]).x < 400.0f)
            ++nBuilt;
    }
    EXPECT_EQ(nBuilt, 5 + 13 + 12);
    EXPECT_GT(target.m_nFaces, nBuilt);
}

TEST(TessraVersion, MajorTimesHundredPlusMinor) {
    // MAKELONG puts the minor number in the low word and the major in the high word: 1 * 100 + 0 =
    // 100 and 2 * 100 + 7 = 207.
    EXPECT_EQ(VersionNumberOf(MAKELONG(0, 1)), 100); // 1.0
    EXPECT_EQ(VersionNumberOf(MAKELONG(7, 2)), 207); // 2.7
    EXPECT_EQ(GetTessraVersionNumber(), 100);
}

} // namespace
