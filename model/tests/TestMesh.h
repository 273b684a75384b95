// A polygon-mesh object for tests, built from corner positions and facets of
// vertex-list positions.
#pragma once

#include "model/objects/PolyMeshObject.h"

#include <initializer_list>
#include <vector>

class CTestMesh : public C3DPolyMeshObject {
public:
    // Replaces the mesh: vertex i at positions[i], numbered i; each facet lists
    // 3 or 4 vertex positions and is linked into its corners' facet lists.
    void Make(std::initializer_list<VECTORF> positions,
              std::initializer_list<std::vector<int>> facets) {
        m_facets.RemoveAll();
        m_vertices.RemoveAll();
        for (const VECTORF& p : positions) {
            CVertex v;
            v.m_nNumber = static_cast<int32_t>(m_vertices.GetSize());
            v.m_vWorld = p;
            m_vertices.Add(v);
        }
        for (const std::vector<int>& corners : facets) {
            CFacet f;
            f.m_nNumber = static_cast<int32_t>(m_facets.GetSize());
            f.m_nCount = static_cast<int32_t>(corners.size());
            for (size_t k = 0; k < corners.size(); ++k) {
                f.m_pVertex[k] = &m_vertices[corners[k]];
                f.m_pVertex[k]->AddFacet(static_cast<DWORD>(f.m_nNumber));
            }
            m_facets.Add(f);
        }
    }

    // The unit square 0-1-2-3 (counter-clockwise) and, with two, the square
    // 1-4-5-2 beside it sharing the edge 1-2.
    void MakeQuads(int count) {
        if (count == 1) {
            Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
        } else {
            Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                 {{0, 1, 2, 3}, {1, 4, 5, 2}});
        }
    }

    // Vertex-list position of a facet corner.
    int Corner(INT_PTR facet, int k) {
        return static_cast<int>(m_facets[facet].m_pVertex[k] - &m_vertices[0]);
    }
    // Vertex-list positions of a ridge's ends.
    std::vector<int> RidgeEnds(INT_PTR r) {
        return {static_cast<int>(m_ridges[r].m_pStart - &m_vertices[0]),
                static_cast<int>(m_ridges[r].m_pEnd - &m_vertices[0])};
    }
};
