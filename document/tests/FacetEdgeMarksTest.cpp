// The boundary edges marked while facets arrive one by one, as the stream
// reader adds them, are the ridges a search over the finished mesh finds:
// random meshes over few vertices, so that facets repeat corners, share
// corners in every number and order, and lists short, medium and long meet.
#include "document/FacetEdgeMarks.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Ridge.h"
#include "model/mesh/Vertex.h"
#include "model/mesh/VertexArray.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A mesh read facet by facet: vertices of its own and the facets as the
// stream reader builds them, each linked and marked as it arrives.
class CArrivingMesh {
public:
    explicit CArrivingMesh(int vertices) {
        m_vertices.SetSize(vertices);
        for (int i = 0; i < vertices; ++i)
            m_vertices[i].m_nNumber = i;
    }

    CVertex& Vertex(int i) { return m_vertices[i]; }

    void Add(const std::vector<int>& corners) {
        CFacet& facet = m_facets.AddDefault();
        facet.m_nNumber = static_cast<int32_t>(m_facets.GetSize() - 1);
        facet.m_nCount = static_cast<int32_t>(corners.size());
        for (size_t k = 0; k < corners.size(); ++k)
            facet.m_pVertex[k] = &m_vertices[corners[k]];
        m_marks.LinkAndAdd(m_facets.GetData());
    }

    // The ridges as pairs of vertex numbers, then every vertex's ridge index:
    // from the marks, or from a search over the finished mesh.
    std::vector<int> MarkedOutcome() {
        ForgetRidgeIndexes();
        m_marks.StoreRidges(m_facets, m_ridges);
        return Outcome();
    }
    std::vector<int> FoundOutcome() {
        ForgetRidgeIndexes();
        FindRidges(m_facets, m_ridges);
        return Outcome();
    }

private:
    void ForgetRidgeIndexes() {
        for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i)
            m_vertices[i].m_nRidge = -1;
    }
    std::vector<int> Outcome() {
        std::vector<int> outcome;
        for (INT_PTR r = 0; r < m_ridges.GetSize(); ++r) {
            outcome.push_back(m_ridges[r].m_pStart->m_nNumber);
            outcome.push_back(m_ridges[r].m_pEnd->m_nNumber);
        }
        for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i)
            outcome.push_back(m_vertices[i].m_nRidge);
        return outcome;
    }

    CVertexArray m_vertices;
    CFacetArray m_facets;
    CFacetEdgeMarks m_marks;
    CRidgeArray m_ridges;
};

struct tagRANDOM_MESHES {
    const char* name;
    int meshes;
    int vertices;
    int facets;
    int quadsPercent;   // facets of four corners, the others triangles
    int invalidPercent; // vertices without the valid flag
    int repeatPercent;  // facets that name their first corner once more
};

const tagRANDOM_MESHES CASES[] = {
    // A facet such as [16, 16, 1, 14] and a later one with 16 and 1: the
    // later one shares the edge from 16 to itself.
    {"small meshes whose facets repeat corners", 3000, 12, 10, 50, 10, 30},
    // Every list grows to 17 to 32 entries: walked for each new facet, never
    // settled afterwards.
    {"two short fans joined: 40 triangles over 6 vertices", 200, 6, 40, 0, 0, 0},
    {"lists of 17 to 32 with quads and repeated corners", 200, 7, 50, 50, 10, 20},
    // Lists past the long mark: not walked, their pairs settled at the end.
    {"long lists over few vertices", 40, 6, 150, 50, 10, 20},
};

TEST(FacetEdgeMarks, RandomMeshesGiveTheRidgesOfTheFinishedMesh) {
    for (const tagRANDOM_MESHES& c : CASES) {
        std::mt19937 random(7);
        int differing = 0;
        for (int m = 0; m < c.meshes; ++m) {
            CArrivingMesh mesh(c.vertices);
            const auto percent = [&](int share) {
                return static_cast<int>(random() % 100) < share;
            };
            for (int i = 0; i < c.vertices; ++i)
                mesh.Vertex(i).SetFlag(VERTEX_VALID, !percent(c.invalidPercent));
            const auto corner = [&] { return static_cast<int>(random() % c.vertices); };
            for (int f = 0; f < c.facets; ++f) {
                std::vector<int> corners{corner(), corner(), corner()};
                if (percent(c.quadsPercent))
                    corners.push_back(corner());
                if (percent(c.repeatPercent))
                    corners[1] = corners[0];
                mesh.Add(corners);
            }
            const std::vector<int> marked = mesh.MarkedOutcome();
            differing += marked != mesh.FoundOutcome() ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << c.name << ": meshes whose ridges differ of " << c.meshes;
    }
}

// The facets of the report: the first one's edge from 16 to itself is shared
// with the second, which also holds 16, and is no ridge.
TEST(FacetEdgeMarks, AnEdgeToItselfIsSharedWithALaterFacetAtTwoCorners) {
    CArrivingMesh mesh(78);
    mesh.Add({16, 16, 1, 14});
    mesh.Add({16, 77, 1, 0});
    const std::vector<int> marked = mesh.MarkedOutcome();
    EXPECT_EQ(marked, mesh.FoundOutcome());
    // The first facet's ridges: 1-14 and 14-16 (16-16 and 16-1 are shared).
    ASSERT_GE(marked.size(), 4u);
    EXPECT_EQ(std::vector<int>(marked.begin(), marked.begin() + 4),
              (std::vector<int>{1, 14, 14, 16}));
}

} // namespace
