#include "meshlib/voxels/InsideFragments.h"
#include "meshlib/polymesh/PolyMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Adds a linked triangle over three new or given vertices.
void AddTriangle(CPolyMesh& mesh, int a, int b, int c) {
    const int aVertices[3] = {a, b, c};
    CMeshFace& face = mesh.AddFace(aVertices, 3);
    face.nId = mesh.FaceSlotCount() - 1;
    mesh.LinkFace(face);
}

int AddVertex(CPolyMesh& mesh, float x, float y, bool bNearInside) {
    const int v = mesh.RegularVertexCount();
    mesh.AddVertex(VECTORF(x, y, 0.0f), v).nFlags = bNearInside ? MESHVERTEX_NEAR_INSIDE : 0;
    return v;
}

// Two triangles joined at an edge, at x0; the given corners (0..3) lie next
// to an inside cell. Returns the first of its four vertices.
int AddPiece(CPolyMesh& mesh, float x0, std::vector<int> aNearInside) {
    auto near = [&](int n) {
        for (int m : aNearInside)
            if (m == n)
                return true;
        return false;
    };
    const int v = AddVertex(mesh, x0, 0, near(0));
    AddVertex(mesh, x0 + 1, 0, near(1));
    AddVertex(mesh, x0 + 1, 1, near(2));
    AddVertex(mesh, x0, 1, near(3));
    AddTriangle(mesh, v, v + 1, v + 2);
    AddTriangle(mesh, v, v + 2, v + 3);
    return v;
}
} // namespace

TEST(InsideFragments, PiecesWhoseFacesAllTouchTheInsideAreDeleted) {
    CPolyMesh mesh;
    const int nSurface = AddPiece(mesh, 0, {}); // faces 0, 1: clear of the inside
    AddPiece(mesh, 10, {0, 2});                 // faces 2, 3: both touch it
    AddPiece(mesh, 20, {1});                    // faces 4, 5: face 5 is clear
    AddTriangle(mesh, nSurface + 1, AddVertex(mesh, 2, 0, true),
                AddVertex(mesh, 2, -1, false)); // face 6: hangs on a vertex only
    EXPECT_EQ(RemoveInsideFragments(mesh), 3);
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const bool bKept = f <= 1 || f == 4 || f == 5;
        EXPECT_EQ(mesh.Face(f).IsLinked(), bKept) << f;
        EXPECT_EQ(mesh.Face(f).IsDeleted(), !bKept) << f;
    }
    mesh.Compact();
    EXPECT_EQ(mesh.m_nFaces, 4);
    EXPECT_EQ(mesh.RegularVertexCount(), 8);
}
