// Hand-built meshes and manifold checks for the surface-building tests.
#pragma once

#include "meshlib/polymesh/PolyMesh.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

// The surface of the box [0, n]^3 as n x n unit quads per side, outward
// winding; quads for which skip(side, u, v) is true are left out. Returns the
// vertex numbers by integer position.
inline std::map<std::tuple<int, int, int>, int>
BuildQuadBox(CPolyMesh& mesh, int n, const std::function<bool(int, int, int)>& skip = {}) {
    std::map<std::tuple<int, int, int>, int> vertices;
    auto vertexAt = [&](int x, int y, int z) {
        auto [it, bNew] = vertices.try_emplace({x, y, z}, mesh.RegularVertexCount());
        if (bNew)
            mesh.AddVertex(
                VECTORF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                it->second);
        return it->second;
    };
    for (int side = 0; side < 6; ++side) {
        const int a = side / 2;      // axis of the side's normal
        const bool bHigh = side % 2; // at n (normal +a) or 0 (normal -a)
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) {
                if (skip && skip(side, u, v))
                    continue;
                int corners[4];
                const int du[4] = {0, 1, 1, 0};
                const int dv[4] = {0, 0, 1, 1};
                for (int q = 0; q < 4; ++q) {
                    int p[3];
                    p[a] = bHigh ? n : 0;
                    p[b] = u + du[q];
                    p[c] = v + dv[q];
                    corners[bHigh ? q : 3 - q] = vertexAt(p[0], p[1], p[2]);
                }
                CMeshFace& face = mesh.AddFace(corners, 4);
                face.nId = mesh.FaceSlotCount() - 1;
                mesh.LinkFace(face);
            }
    }
    return vertices;
}

struct tagSURFACE_STATS {
    int nVertices = 0; // vertices with faces
    int nEdges = 0;    // edges with faces
    int nFaces = 0;    // linked faces
    int nBorderEdges = 0;
    int nNonManifoldEdges = 0;
    int nNonManifoldVertices = 0; // faces around the vertex not one closed fan
};

inline tagSURFACE_STATS SurfaceStats(const CPolyMesh& mesh) {
    tagSURFACE_STATS stats;
    for (int f = 0; f < mesh.m_nFaces; ++f)
        stats.nFaces += mesh.Face(f).IsLinked();
    for (const CMeshEdge* pEdge : mesh.m_aEdges) {
        if (pEdge->aFaces.empty())
            continue;
        ++stats.nEdges;
        stats.nBorderEdges += pEdge->aFaces.size() == 1;
        stats.nNonManifoldEdges += pEdge->aFaces.size() > 2;
    }
    for (int v = 0; v < mesh.RegularVertexCount(); ++v) {
        const CMeshVertex& vertex = mesh.Vertex(v);
        if (vertex.aFaces.empty())
            continue;
        ++stats.nVertices;
        // Walk the fan of faces around v across shared edges.
        std::set<int> reached{vertex.aFaces.front()};
        std::vector<int> todo{vertex.aFaces.front()};
        while (!todo.empty()) {
            const int f = todo.back();
            todo.pop_back();
            for (const CMeshEdge* pEdge : mesh.Face(f).aEdges) {
                if (pEdge->nEnd0 != v && pEdge->nEnd1 != v)
                    continue;
                for (int g : pEdge->aFaces)
                    if (reached.insert(g).second)
                        todo.push_back(g);
            }
        }
        stats.nNonManifoldVertices += reached.size() != vertex.aFaces.size();
    }
    return stats;
}
