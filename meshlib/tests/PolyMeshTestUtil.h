// Small builders shared by the mesh tests.
#pragma once

#include "meshlib/PolyMesh.h"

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
    return mesh.Face(f).aVertices;
}
