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
    // Lists each ridge's start and end vertex numbers, then every surface vertex's ridge index in
    // CollectSurfaceVertices order. Two equal lists mean the same ridges, in the same order, with
    // the same per-vertex indices.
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

// Vertex i of a plane, counted row by row.
CVertex* At(C3DRectObject& plane, int i) {
    // Indexes row-major with the first row's length, so all rows must be that long: in a 3 by 3
    // plane, i = 5 is row 1, column 2.
    const int perRow = static_cast<int>(plane.m_grid[0]->GetSize());
    return &plane.m_grid[i / perRow]->ElementAt(i % perRow);
}

// Rows and points per row default to the 3 by 3 plane most cases use.
struct MeshCase {
    const char* name;
    std::function<void(C3DRectObject&)> addFacets;
    int rows = 3;
    int perRow = 3;
};

// Vertices of a plane of two rows of RIM + 2 points: two centres (0 and 1)
// and a rim (the second row).
constexpr int RIM = 80;
// Index of rim point i in a plane of RIM + 2 points per row: Rim(0) = 82 is row 1, column 0.
int Rim(int i) {
    return RIM + 2 + i;
}

const MeshCase CASES[] = {
    {"grid of quads",
     [](C3DRectObject& p) {
         // In a 3 by 3 grid, the cell whose top-left vertex is f has corners f, f+1, f+4, f+3: f =
         // 0 gives 0, 1, 4, 3.
         for (int f : {0, 1, 3, 4})
             AddTestFacet(p, 0, {At(p, f), At(p, f + 1), At(p, f + 4), At(p, f + 3)});
     }},
    {"grid of triangles around an invalid vertex",
     [](C3DRectObject& p) {
         // The centre vertex is marked invalid yet still used by all eight triangles.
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
         // A facet whose three corners are the same vertex.
         AddTestFacet(p, 0, {At(p, 6), At(p, 6), At(p, 6)});
     }},
    {"a later facet meets a facet only at the vertex that facet repeats",
     [](C3DRectObject& p) {
         AddTestFacet(p, 0, {At(p, 2), At(p, 2), At(p, 5)});
         // Vertex 2 is the vertex the first facet repeats.
         AddTestFacet(p, 0, {At(p, 4), At(p, 2), At(p, 7)});
     }},
    {"random facets over few vertices: corners shared in any number and order",
     [](C3DRectObject& p) {
         // A fixed seed gives the same facets on every run; corners are drawn from all nine
         // vertices and may repeat.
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
    {"two fans around their centres sharing a rim, a centre repeated",
     [](C3DRectObject& p) {
         // One rim vertex is invalid. The fan around centre 0 uses every rim edge, and the fan
         // around centre 1 uses every other one with reversed winding.
         At(p, Rim(7))->SetFlag(VERTEX_VALID, FALSE);
         // i runs from 0 to RIM - 2, so 79 triangles fan around centre 0.
         for (int i = 0; i + 1 < RIM; ++i) {
             AddTestFacet(p, 0, {At(p, 0), At(p, Rim(i)), At(p, Rim(i + 1))});
             if (i % 2 == 0)
                 AddTestFacet(p, 0, {At(p, 1), At(p, Rim(i + 1)), At(p, Rim(i))});
         }
         AddTestFacet(p, 0, {At(p, 0), At(p, 0), At(p, Rim(3))});
         AddTestFacet(p, 0, {At(p, 1), At(p, 1), At(p, 1)});
     },
     2, RIM + 2},
    {"two centres in many facets together, once across a quad's diagonal",
     [](C3DRectObject& p) {
         for (int i = 0; i + 1 < RIM; ++i) {
             // Every third facet around centre 0 uses centre 1 in place of the next rim point, so
             // the two centres share many facets.
             if (i % 3 == 0)
                 AddTestFacet(p, 0, {At(p, 0), At(p, 1), At(p, Rim(i))});
             else
                 AddTestFacet(p, 0, {At(p, 0), At(p, Rim(i)), At(p, Rim(i + 1))});
             AddTestFacet(p, 0, {At(p, 1), At(p, Rim(i + 1)), At(p, Rim(i))});
         }
         // A quad whose diagonal joins the two centres.
         AddTestFacet(p, 0, {At(p, 0), At(p, Rim(5)), At(p, 1), At(p, Rim(6))});
         AddTestFacet(p, 0, {At(p, 2), At(p, 3), At(p, 1), At(p, 0)});
     },
     2, RIM + 2},
    {"random facets over few vertices, so many that every list is long",
     [](C3DRectObject& p) {
         // 600 facets drawn over vertices 0 to 6 make every vertex's facet list long; vertex 4 is
         // invalid.
         std::mt19937 random(5);
         At(p, 4)->SetFlag(VERTEX_VALID, FALSE);
         const auto corner = [&] { return At(p, static_cast<int>(random() % 7)); };
         for (int f = 0; f < 600; ++f) {
             if (random() % 2 == 0)
                 AddTestFacet(p, 0, {corner(), corner(), corner()});
             else
                 AddTestFacet(p, 0, {corner(), corner(), corner(), corner()});
         }
         // Two vertices in one facet each: boundary edges among the shared ones.
         AddTestFacet(p, 0, {At(p, 7), At(p, 0), At(p, 1)});
         AddTestFacet(p, 0, {At(p, 2), At(p, 8), At(p, 3), At(p, 5)});
     }},
};

// For each case and both encodings, the plane is saved and loaded, and the ridges found during
// loading are recorded. BuildRidges then rebuilds them on the finished mesh, and the two outcomes
// must match.
TEST(StreamRidges, LoadedRidgesAreThoseOfTheFinishedMesh) {
    for (const MeshCase& c : CASES) {
        for (const BOOL binary : {FALSE, TRUE}) {
            // AddedPlane already holds one triangle on vertices 0, 1 and the first of row 1
            // (vertex 3 in a 3 by 3 plane), which every case's facets join.
            auto plane = AddedPlane(c.rows, c.perRow);
            c.addFacets(*plane);
            SaveOptions options;
            options.binary = binary;
            const std::string bytes = SaveStream({plane.get()}, SampleSettings(), options);
            ScanObjectList objects;
            ScanStreamSettings settings;
            ASSERT_TRUE(LoadStream(bytes, objects, settings).result) << c.name;
            // at throws if nothing loaded, and the reference dynamic_cast throws std::bad_cast if
            // the first object is not a C3DRectObject.
            auto& loaded = dynamic_cast<C3DRectObject&>(*objects.at(0));
            const std::vector<int32_t> found = RidgeOutcome(loaded);
            EXPECT_FALSE(loaded.m_ridges.IsEmpty()) << c.name;
            loaded.BuildRidges();
            EXPECT_EQ(found, RidgeOutcome(loaded)) << c.name << (binary ? " binary" : " text");
        }
    }
}

} // namespace
