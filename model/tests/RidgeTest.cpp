// Boundary edges of mesh objects and their hand-over to the view.
#include "FakeViewEngine.h"
#include "TestMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using Ends = std::vector<int>;

TEST(Ridges, OneQuadGivesFourInCornerOrder) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    EXPECT_TRUE(mesh.BuildRidges());
    ASSERT_EQ(mesh.m_ridges.GetSize(), 4);
    const Ends expected[4] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(mesh.RidgeEnds(r), expected[r]) << r;
    }
    // The last ridge found at a vertex is its ridge index.
    EXPECT_EQ(mesh.m_vertices[0].m_nRidge, 3);
    EXPECT_EQ(mesh.m_vertices[1].m_nRidge, 1);
}

TEST(Ridges, SharedEdgeIsNoRidge) {
    CTestMesh mesh;
    mesh.MakeQuads(2);
    mesh.BuildRidges();
    ASSERT_EQ(mesh.m_ridges.GetSize(), 6);
    const Ends expected[6] = {{0, 1}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(mesh.RidgeEnds(r), expected[r]) << r;
    }
}

TEST(Ridges, InvalidEndsAndStaleIndexes) {
    CTestMesh mesh;
    mesh.MakeQuads(2);
    mesh.BuildRidges();
    ASSERT_EQ(mesh.m_vertices[4].m_nRidge, 4);
    // Vertex 4 loses its validity: the edges 1-4 and 4-5 are no ridges any more,
    // and its old ridge index does not survive the rebuild.
    mesh.m_vertices[4].SetFlag(VERTEX_VALID, FALSE);
    mesh.BuildRidges();
    ASSERT_EQ(mesh.m_ridges.GetSize(), 4);
    EXPECT_EQ(mesh.RidgeEnds(3), (Ends{5, 2}));
    EXPECT_EQ(mesh.m_vertices[4].m_nRidge, -1);
    // Without facets nothing is a ridge and no vertex keeps an index.
    mesh.m_facets.RemoveAllAndUnlink();
    mesh.BuildRidges();
    EXPECT_EQ(mesh.m_ridges.GetSize(), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(mesh.m_vertices[i].m_nRidge, -1) << i;
    }
}

TEST(Ridges, FacetNumbersOutsideTheListAreIgnored) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    mesh.m_vertices[0].AddFacet(99);
    mesh.BuildRidges();
    EXPECT_EQ(mesh.m_ridges.GetSize(), 4);
}

// A vertex with a long facet list (a fan of many facets around it) answers
// for its edges through a summary of the list: the answers are those of
// asking every facet of the list, with repeated and stale numbers, an
// invalid rim vertex and a facet that holds a corner twice.
TEST(Ridges, LongFacetListsAnswerAsTheirFacetsOneByOne) {
    constexpr int RIM = 60;
    CTestMesh mesh;
    std::vector<VECTORF> positions{{0, 0, 0}};
    for (int i = 0; i < RIM; ++i) {
        positions.emplace_back(static_cast<float>(i), 1.0f, 0.0f);
    }
    mesh.Make({}, {});
    for (const VECTORF& p : positions) {
        CVertex v;
        v.m_nNumber = static_cast<int32_t>(mesh.m_vertices.GetSize());
        v.m_vWorld = p;
        mesh.m_vertices.Add(v);
    }
    auto addFacet = [&](std::vector<int> corners) {
        CFacet f;
        f.m_nNumber = static_cast<int32_t>(mesh.m_facets.GetSize());
        f.m_nCount = static_cast<int32_t>(corners.size());
        for (size_t k = 0; k < corners.size(); ++k) {
            f.m_pVertex[k] = &mesh.m_vertices[corners[k]];
            f.m_pVertex[k]->AddFacet(static_cast<DWORD>(f.m_nNumber));
        }
        mesh.m_facets.Add(f);
    };
    // An open fan: spokes 0-i inside, rim edges and the two outer spokes on
    // the border.
    for (int i = 1; i < RIM; ++i) {
        addFacet({0, i, i + 1});
    }
    // A facet holding the centre twice, and the centre's list with a facet
    // named three times, the first facet named twice, and a number beyond
    // the facets.
    addFacet({0, 5, 0, 6});
    CVertex& centre = mesh.m_vertices[0];
    centre.m_arFacets.Add(10);
    centre.m_arFacets.Add(10);
    centre.m_arFacets.Add(0);
    centre.m_arFacets.Add(9999);
    mesh.m_vertices[30].SetFlag(VERTEX_VALID, FALSE);
    ASSERT_GT(centre.m_arFacets.GetSize(), 32);

    const CBoundaryEdges summed = FindBoundaryEdges(mesh.m_facets, FacetLinks::Any);
    ASSERT_EQ(summed.size(), static_cast<size_t>(mesh.m_facets.GetSize()));
    for (INT_PTR f = 0; f < mesh.m_facets.GetSize(); ++f) {
        EXPECT_EQ(summed[static_cast<size_t>(f)],
                  FacetBoundaryEdges(mesh.m_facets, f, FacetLinks::Any))
            << f;
    }
    // Facet 0 (0, 1, 2) is named twice and alone in holding vertex 1: its
    // spoke 0 -> 1 stays a border; 2 -> 0 is shared with facet 1 (asked
    // from vertex 2's short list), and so is facet 1's spoke 0 -> 2.
    EXPECT_NE(summed[0] & 1u, 0u);
    EXPECT_EQ(summed[0] & 4u, 0u);
    EXPECT_EQ(summed[1] & 1u, 0u);
}

// The ridges, as their ends' vertex numbers, then every vertex's ridge index.
std::vector<int> RidgeOutcome(CTestMesh& mesh) {
    std::vector<int> outcome;
    for (INT_PTR r = 0; r < mesh.m_ridges.GetSize(); ++r) {
        const Ends ends = mesh.RidgeEnds(r);
        outcome.insert(outcome.end(), ends.begin(), ends.end());
    }
    for (INT_PTR i = 0; i < mesh.m_vertices.GetSize(); ++i) {
        outcome.push_back(mesh.m_vertices[i].m_nRidge);
    }
    return outcome;
}

// Lists linked in order are compared with each other instead of asking the
// facets they name (see FindRidges): the ridges are those the same mesh
// gives with the same lists in another order. Meshes: fans around a vertex
// beside random facets over few vertices, so that lists long and short meet
// in every pairing, with corners held twice and invalid vertices.
TEST(Ridges, ListsLinkedInOrderGiveTheRidgesOfListsInAnyOrder) {
    std::mt19937 random(3);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int vertices = 4 + 5 * round;
        CTestMesh mesh;
        mesh.Make({}, {});
        for (int i = 0; i < vertices; ++i) {
            CVertex v;
            v.m_nNumber = i;
            v.m_vWorld = VECTORF(static_cast<float>(i), static_cast<float>(i * i % 7), 0.0f);
            v.SetFlag(VERTEX_VALID, random() % 9 != 0);
            mesh.m_vertices.Add(v);
        }
        const auto corner = [&] { return static_cast<int>(random() % vertices); };
        for (int f = 0; f < 40 * (round + 1); ++f) {
            // Every third facet a spoke of a fan around vertex 0.
            std::vector<int> corners = f % 3 == 0 ? std::vector<int>{0, corner(), corner()}
                                                  : std::vector<int>{corner(), corner(), corner()};
            if (random() % 2 == 0) {
                corners.push_back(corner());
            }
            CFacet facet;
            facet.m_nNumber = static_cast<int32_t>(mesh.m_facets.GetSize());
            facet.m_nCount = static_cast<int32_t>(corners.size());
            for (size_t k = 0; k < corners.size(); ++k) {
                facet.m_pVertex[k] = &mesh.m_vertices[corners[k]];
            }
            mesh.m_facets.Add(facet);
        }
        for (INT_PTR f = 0; f < mesh.m_facets.GetSize(); ++f) {
            mesh.m_facets[f].LinkToCorners(static_cast<DWORD>(f));
        }
        mesh.BuildRidges();
        const std::vector<int> inOrder = RidgeOutcome(mesh);
        for (INT_PTR i = 0; i < mesh.m_vertices.GetSize(); ++i) {
            CFacetNumberList& list = mesh.m_vertices[i].m_arFacets;
            std::reverse(list.begin(), list.end());
        }
        mesh.BuildRidges();
        EXPECT_EQ(RidgeOutcome(mesh), inOrder);
    }
}

// Lists that do not name exactly the facets at their vertex in order (a
// facet missing, one that does not hold the vertex, one named twice, the
// order turned) cannot be compared with each other: FindRidges then asks the
// facets they name, as FacetBoundaryEdges does with any links.
TEST(Ridges, ListsNotLinkedExactlyAreAskedFacetByFacet) {
    struct Case {
        const char* name;
        std::function<void(CTestMesh&)> spoil;
    };
    const Case cases[] = {
        {"a list missing a facet", [](CTestMesh& m) { m.m_vertices[2].RemoveFacet(1); }},
        {"both lists of the shared edge missing a facet",
         [](CTestMesh& m) {
             m.m_vertices[1].RemoveFacet(0);
             m.m_vertices[2].RemoveFacet(1);
         }},
        {"a list naming a facet without the vertex",
         [](CTestMesh& m) { m.m_vertices[0].m_arFacets.Add(1); }},
        {"a list naming a facet twice", [](CTestMesh& m) { m.m_vertices[4].m_arFacets.Add(1); }},
        {"a list longer than its facets, naming one without the vertex",
         [](CTestMesh& m) {
             m.m_vertices[5].m_arFacets.Add(0);
             m.m_vertices[5].m_arFacets.Add(0);
         }},
        {"a list in falling order",
         [](CTestMesh& m) {
             CFacetNumberList& list = m.m_vertices[1].m_arFacets;
             std::reverse(list.begin(), list.end());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestMesh mesh;
        mesh.MakeQuads(2); // two quads on the edge 1-2
        c.spoil(mesh);
        std::vector<int> asked;
        for (INT_PTR f = 0; f < mesh.m_facets.GetSize(); ++f) {
            const unsigned edges = FacetBoundaryEdges(mesh.m_facets, f, FacetLinks::Any);
            for (int j = 0; j < 4; ++j) {
                if ((edges >> j & 1u) != 0) {
                    asked.push_back(mesh.Corner(f, j));
                    asked.push_back(mesh.Corner(f, (j + 1) % 4));
                }
            }
        }
        mesh.BuildRidges();
        std::vector<int> found;
        for (INT_PTR r = 0; r < mesh.m_ridges.GetSize(); ++r) {
            const Ends ends = mesh.RidgeEnds(r);
            found.insert(found.end(), ends.begin(), ends.end());
        }
        EXPECT_EQ(found, asked);
    }
}

TEST(Ridges, ShownAsSegmentBufferAndReplacedWhenShownAgain) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    mesh.BuildRidges();
    mesh.m_matrix[12] = 3.0f;
    mesh.m_bVisible = 0;
    CRecordingVertexBufferCtrl ctrl;
    mesh.ShowRidges(&ctrl, RGB(1, 2, 3), 2);
    ASSERT_EQ(ctrl.list.size(), 1u);
    CRecordingVertexBuffer* buffer = ctrl.At(0);
    EXPECT_EQ(mesh.m_pRidgeBuffer, buffer);
    EXPECT_EQ(buffer->type, 1);
    ASSERT_EQ(buffer->vertices.size(), 8u);
    EXPECT_TRUE(buffer->indices.empty());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(buffer->vertexUsers[2 * k], mesh.m_ridges[k].m_pStart);
        EXPECT_EQ(buffer->vertexUsers[2 * k + 1], mesh.m_ridges[k].m_pEnd);
    }
    ASSERT_EQ(buffer->matrices.size(), 1u);
    EXPECT_EQ(buffer->matrices[0][12], 3.0f);
    EXPECT_EQ(buffer->colour, RGB(1, 2, 3));
    EXPECT_EQ(buffer->colourAlpha, 1.0f);
    EXPECT_TRUE(buffer->active);
    EXPECT_EQ(buffer->lineWidth, 2);
    EXPECT_EQ(buffer->pointSize, 2);
    EXPECT_TRUE(buffer->depthTest);
    EXPECT_FALSE(buffer->visible);

    mesh.ShowRidges(&ctrl, RGB(1, 2, 3), 2);
    EXPECT_EQ(ctrl.list.size(), 1u) << "the old buffer is replaced";
    EXPECT_EQ(ctrl.removed, 1);
    EXPECT_EQ(mesh.m_pRidgeBuffer, ctrl.list.at(0));

    mesh.HideRidges(&ctrl);
    EXPECT_TRUE(ctrl.list.empty());
    EXPECT_EQ(mesh.m_pRidgeBuffer, nullptr);
    mesh.HideRidges(&ctrl);
    EXPECT_EQ(ctrl.removed, 2) << "hiding without a buffer removes nothing";

    ctrl.failCreate = true;
    mesh.ShowRidges(&ctrl, RGB(1, 2, 3), 2);
    EXPECT_EQ(mesh.m_pRidgeBuffer, nullptr);
}

TEST(Ridges, BufferFollowsVisibilityAndIsForgotten) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    mesh.BuildRidges();
    CRecordingVertexBufferCtrl ctrl;
    mesh.ShowRidges(&ctrl, RGB(0, 0, 0), 2);
    mesh.m_bVisible = 0;
    mesh.UpdateViewMaterial();
    EXPECT_FALSE(ctrl.At(0)->visible);
    mesh.ForgetDisplay();
    EXPECT_EQ(mesh.m_pRidgeBuffer, nullptr);
    EXPECT_EQ(mesh.m_bRebuild, 1);
    mesh.HideRidges(&ctrl);
    EXPECT_EQ(ctrl.list.size(), 1u) << "a forgotten buffer belongs to the view";
}

} // namespace
