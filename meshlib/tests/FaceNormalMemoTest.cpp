// Remembered face normals: every answer equals the normal worked out anew,
// after corners move, after a face is given other corners, and when two
// faces share a memo entry.
#include "meshlib/polymesh/FaceNormalMemo.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

void ExpectSameBits(const VECTORF& a, const VECTORF& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// Asks the memo about every face in the list and compares with FaceNormal
// and FitError.
void ExpectMemoAgrees(CFaceNormalMemo& memo, const CPolyMesh& mesh,
                      std::initializer_list<int> aFaces) {
    for (int f : aFaces) {
        SCOPED_TRACE(f);
        ExpectSameBits(memo.Of(f), mesh.FaceNormal(mesh.Face(f)));
        EXPECT_EQ(memo.FitErrorOf(f), mesh.FitError(mesh.Face(f)));
    }
}

// Faces 0 and SAME_ENTRY fall on the same memo entry.
constexpr int SAME_ENTRY = 1 << 14;

// Two triangles over four corners in slots 0 and SAME_ENTRY; the slots
// between hold copies of face 0.
void BuildSharedEntryMesh(CPolyMesh& mesh) {
    AddTestVertex(mesh, 0.0f, 0.0f, 0.0f);
    AddTestVertex(mesh, 10.0f, 0.0f, 0.0f);
    AddTestVertex(mesh, 0.0f, 10.0f, 0.0f);
    AddTestVertex(mesh, 10.0f, 10.0f, 3.0f);
    for (int f = 0; f < SAME_ENTRY; ++f)
        AddTestFace(mesh, {0, 1, 2});
    AddTestFace(mesh, {1, 3, 2});
}

// Gives the face other corners, relinked.
void SetCorners(CPolyMesh& mesh, int nFace, std::initializer_list<int> aCorners) {
    CMeshFace& face = mesh.Face(nFace);
    mesh.UnlinkFace(face);
    face.nId = nFace;
    face.aVertices = aCorners;
    mesh.LinkFace(face);
}

} // namespace

TEST(FaceNormalMemoTest, AnswersFollowMovedCornersNewCornersAndSharedEntries) {
    CPolyMesh mesh;
    BuildSharedEntryMesh(mesh);
    tagMESH_POINT point{};
    point.x = 2.0f;
    point.y = 2.0f;
    point.z = 1.5f;
    for (int f : {0, SAME_ENTRY})
        mesh.Face(f).aPoints.push_back(&point);

    CFaceNormalMemo memo(mesh);
    ExpectMemoAgrees(memo, mesh, {0, SAME_ENTRY, 0, SAME_ENTRY});
    const VECTORF flat = memo.Of(0);

    // A corner lifted, then put back.
    mesh.Vertex(2).SetPosition(VECTORF(0.0f, 10.0f, 4.0f));
    ExpectMemoAgrees(memo, mesh, {0, 0});
    EXPECT_NE(memo.Of(0).z, flat.z);
    mesh.Vertex(2).SetPosition(VECTORF(0.0f, 10.0f, 0.0f));
    ExpectMemoAgrees(memo, mesh, {0});
    ExpectSameBits(memo.Of(0), flat);

    // The face given its corners the other way round: the normal turns over.
    SetCorners(mesh, 0, {0, 2, 1});
    ExpectMemoAgrees(memo, mesh, {0, SAME_ENTRY, 0});
    EXPECT_EQ(memo.Of(0).z, -flat.z);
}

// A change on trial overwrites the remembered normals of its faces; those
// put back afterwards serve the faces as they were again, and never a face
// that kept the change.
TEST(FaceNormalMemoTest, RestoredNormalsServeOnlyFacesAsTheyWere) {
    CPolyMesh mesh;
    BuildSharedEntryMesh(mesh);

    CFaceNormalMemo memo(mesh);
    const VECTORF before = memo.Of(0);
    // Saved twice through two slots of one entry, put back last saved first.
    const CFaceNormalMemo::CSaved savedFirst = memo.Save(0);
    const CFaceNormalMemo::CSaved savedSecond = memo.Save(SAME_ENTRY);
    SetCorners(mesh, 0, {0, 2, 1});
    ExpectMemoAgrees(memo, mesh, {0, SAME_ENTRY});
    memo.Restore(savedSecond);
    memo.Restore(savedFirst);
    // The face still has the changed corners: the restored normal is not its.
    ExpectMemoAgrees(memo, mesh, {0});
    EXPECT_EQ(memo.Of(0).z, -before.z);

    // Taken back after a corner moved too: the moved corner's face keeps
    // being answered from its own corners.
    const CFaceNormalMemo::CSaved saved = memo.Save(0);
    mesh.Vertex(2).SetPosition(VECTORF(0.0f, 10.0f, 4.0f));
    ExpectMemoAgrees(memo, mesh, {0});
    memo.Restore(saved);
    ExpectMemoAgrees(memo, mesh, {0, SAME_ENTRY});
    mesh.Vertex(2).SetPosition(VECTORF(0.0f, 10.0f, 0.0f));
    SetCorners(mesh, 0, {0, 1, 2});
    ExpectMemoAgrees(memo, mesh, {0, SAME_ENTRY, 0});
    ExpectSameBits(memo.Of(0), before);
}
