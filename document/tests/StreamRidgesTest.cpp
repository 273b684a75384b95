// A loaded surface's boundary edges (found while its facets are read) are
// the ones a search over the finished mesh finds.
#include "document/tests/StreamTestSupport.h"
#include "model/mesh/Ridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Ridge ends as vertex numbers, then every vertex's ridge index.
std::vector<int32_t> RidgeOutcome(C3DRectObject& surface) {
    std::vector<int32_t> outcome;
    for (INT_PTR r = 0; r < surface.m_ridges.GetSize(); ++r) {
        outcome.push_back(surface.m_ridges[r].m_pStart->m_nNumber);
        outcome.push_back(surface.m_ridges[r].m_pEnd->m_nNumber);
    }
    CVertexPtrArray vertices;
    CollectSurfaceVertices(surface, vertices);
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i)
        outcome.push_back(vertices[i]->m_nRidge);
    return outcome;
}

// Vertex i of a plane of three rows of three.
CVertex* At(C3DRectObject& plane, int i) {
    return &plane.m_grid[i / 3]->ElementAt(i % 3);
}

struct MeshCase {
    const char* name;
    std::function<void(C3DRectObject&)> addFacets;
};

const MeshCase CASES[] = {
    {"grid of quads",
     [](C3DRectObject& p) {
         for (int f : {0, 1, 3, 4})
             AddTestFacet(p, 0, {At(p, f), At(p, f + 1), At(p, f + 4), At(p, f + 3)});
     }},
    {"grid of triangles around an invalid vertex",
     [](C3DRectObject& p) {
         At(p, 4)->SetFlag(VERTEX_VALID, FALSE);
         for (int f : {0, 1, 3, 4}) {
             AddTestFacet(p, 0, {At(p, f), At(p, f + 1), At(p, f + 4)});
             AddTestFacet(p, 0, {At(p, f + 4), At(p, f + 3), At(p, f)});
         }
     }},
    {"repeated corners, a triangle across a quad's diagonal, a quad turned back",
     [](C3DRectObject& p) {
         AddTestFacet(p, 0, {At(p, 1), At(p, 1), At(p, 2)});
         AddTestFacet(p, 0, {At(p, 4), At(p, 5), At(p, 8), At(p, 7)});
         AddTestFacet(p, 0, {At(p, 4), At(p, 8), At(p, 6)});
         AddTestFacet(p, 0, {At(p, 2), At(p, 2), At(p, 5), At(p, 5)});
         AddTestFacet(p, 0, {At(p, 7), At(p, 8), At(p, 5), At(p, 4)});
         AddTestFacet(p, 0, {At(p, 6), At(p, 6), At(p, 6)});
     }},
    {"a later facet meets a facet only at the vertex that facet repeats",
     [](C3DRectObject& p) {
         AddTestFacet(p, 0, {At(p, 2), At(p, 2), At(p, 5)});
         AddTestFacet(p, 0, {At(p, 4), At(p, 2), At(p, 7)});
     }},
    {"random facets over few vertices: corners shared in any number and order",
     [](C3DRectObject& p) {
         std::mt19937 random(11);
         At(p, 2)->SetFlag(VERTEX_VALID, FALSE);
         const auto corner = [&] { return At(p, static_cast<int>(random() % 9)); };
         for (int f = 0; f < 12; ++f) {
             if (random() % 2 == 0)
                 AddTestFacet(p, 0, {corner(), corner(), corner()});
             else
                 AddTestFacet(p, 0, {corner(), corner(), corner(), corner()});
         }
     }},
};

TEST(StreamRidges, LoadedRidgesAreThoseOfTheFinishedMesh) {
    for (const MeshCase& c : CASES) {
        for (const BOOL binary : {FALSE, TRUE}) {
            auto plane = AddedPlane(3, 3);
            c.addFacets(*plane);
            SaveOptions options;
            options.binary = binary;
            const std::string bytes = SaveStream({plane.get()}, SampleSettings(), options);
            ScanObjectList objects;
            ScanStreamSettings settings;
            ASSERT_TRUE(LoadStream(bytes, objects, settings).result) << c.name;
            auto& loaded = dynamic_cast<C3DRectObject&>(*objects.at(0));
            const std::vector<int32_t> found = RidgeOutcome(loaded);
            EXPECT_FALSE(loaded.m_ridges.IsEmpty()) << c.name;
            loaded.BuildRidges();
            EXPECT_EQ(found, RidgeOutcome(loaded)) << c.name << (binary ? " binary" : " text");
        }
    }
}

} // namespace
