// Small builders shared by the mesh tests.
#pragma once

#include "meshlib/polymesh/PolyMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

// Adds a vertex at (x, y, z) numbered with its position.
inline int AddTestVertex(CPolyMesh& mesh, float x, float y, float z) {
    const int n = mesh.RegularVertexCount();
    mesh.AddVertex({x, y, z}, n);
    return n;
}

// Adds and links a face, numbered with its slot.
inline int AddTestFace(CPolyMesh& mesh, std::initializer_list<int> vertices) {
    const std::vector<int> list(vertices);
    CMeshFace& face = mesh.AddFace(list.data(), static_cast<int>(list.size()));
    face.nId = mesh.m_nFaces - 1;
    mesh.LinkFace(face);
    return face.nId;
}

inline std::vector<int> FaceVertices(const CPolyMesh& mesh, int f) {
    const CFaceVertexList& aVertices = mesh.Face(f).aVertices;
    return std::vector<int>(aVertices.begin(), aVertices.end());
}

// Checks the two-way links: every linked face is in its vertices' and edges'
// lists, every edge with faces is in both ends' lists.
inline void ExpectConsistentLinks(const CPolyMesh& mesh) {
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        if (!face.IsLinked())
            continue;
        EXPECT_EQ(face.nId, f);
        EXPECT_EQ(face.aEdges.size(), face.aVertices.size());
        for (int v : face.aVertices) {
            const auto& list = mesh.Vertex(v).aFaces;
            EXPECT_NE(std::find(list.begin(), list.end(), f), list.end());
        }
        for (const CMeshEdge* pEdge : face.aEdges) {
            EXPECT_TRUE(pEdge->HasFace(f));
            for (int v : {pEdge->nEnd0, pEdge->nEnd1}) {
                const auto& list = mesh.Vertex(v).aEdges;
                EXPECT_NE(std::find(list.begin(), list.end(), pEdge), list.end());
            }
        }
    }
}
