/*
 * Deletes the connected pieces of a mesh whose linked faces all touch vertices flagged near the
 * inside, and returns how many faces it deleted. A union-find over face numbers joins the faces
 * that share an edge. A piece is real when any of its linked faces is clear of those vertices.
 */
#include "meshlib/voxels/InsideFragments.h"

#include "meshlib/polymesh/PolyMesh.h"

#include <numeric>
#include <vector>

namespace {
// Follows parent links to the root and points each visited entry at its grandparent on the way, so
// later searches are shorter.
int FindRoot(std::vector<int>& aParent, int n) {
    while (aParent[static_cast<std::size_t>(n)] != n) {
        int& nParent = aParent[static_cast<std::size_t>(n)];
        nParent = aParent[static_cast<std::size_t>(nParent)];
        n = nParent;
    }
    return n;
}

bool TouchesInside(const CPolyMesh& mesh, const CMeshFace& face) {
    for (const int v : face.aVertices) {
        if (mesh.Vertex(v).nFlags & MESHVERTEX_NEAR_INSIDE)
            return true;
    }
    return false;
}
} // namespace

int RemoveInsideFragments(CPolyMesh& mesh) {
    std::vector<int> aParent(static_cast<std::size_t>(mesh.m_nFaces));
    std::iota(aParent.begin(), aParent.end(), 0);
    for (const CMeshEdge* pEdge : mesh.m_aEdges) {
        // Joins each further face of the edge to its first face, so an edge with one face joins
        // nothing.
        for (std::size_t n = 1; n < pEdge->aFaces.size(); ++n) {
            const int a = FindRoot(aParent, pEdge->aFaces[0]);
            const int b = FindRoot(aParent, pEdge->aFaces[n]);
            aParent[static_cast<std::size_t>(a)] = b;
        }
    }
    // A piece is real surface when one of its faces is clear of the inside.
    std::vector<char> aReal(aParent.size(), 0);
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        if (face.IsLinked() && !TouchesInside(mesh, face))
            aReal[static_cast<std::size_t>(FindRoot(aParent, f))] = 1;
    }
    int nDeleted = 0;
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        CMeshFace& face = mesh.Face(f);
        // Unlinked faces are neither deleted nor counted.
        if (face.IsLinked() && !aReal[static_cast<std::size_t>(FindRoot(aParent, f))]) {
            mesh.DeleteFace(face);
            ++nDeleted;
        }
    }
    return nDeleted;
}
