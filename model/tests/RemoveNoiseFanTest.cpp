// Noise removal on meshes with vertices of very many facets, such as the
// fans meshing makes where a long row lies beside a row of one point,
// compared with the plain rule on every vertex: median and mean, every corner
// and selected corners only.
#include "model/tests/PlainSmoothing.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Points of a fan's rim: with its centre an odd count, and an even one with
// one point more.
constexpr int FAN_POINTS = 100;
constexpr int FAN_ROW_PITCH = 10;

// A height of a few steps around zero a third of the time (heights that
// repeat), else of some hundreds, now and then a spike.
int32_t FanNoise(std::mt19937& random) {
    const int32_t spread = random() % 3 == 0 ? 3 : 500;
    const int32_t z = static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
    return random() % 17 == 0 ? z + 5000 : z;
}

// A mesh to smooth: its facets and its vertices in a fixed order. Either a
// meshed surface or vertices and facets made by hand.
struct NoiseMesh {
    std::unique_ptr<C3DRectObject> surface;
    std::vector<CVertex> vertices; // made by hand; never grows once linked
    CFacetArray handFacets;

    CFacetArray& Facets() { return surface ? surface->m_facets : handFacets; }
    std::vector<CVertex*> Vertices() {
        std::vector<CVertex*> all;
        if (surface) {
            for (INT_PTR r = 0; r < surface->m_grid.GetSize(); ++r) {
                for (INT_PTR i = 0; i < surface->m_grid[r]->GetSize(); ++i) {
                    all.push_back(&surface->m_grid[r]->ElementAt(i));
                }
            }
        } else {
            for (CVertex& v : vertices) {
                all.push_back(&v);
            }
        }
        return all;
    }
    std::vector<int32_t> Heights() {
        std::vector<int32_t> z;
        for (const CVertex* v : Vertices()) {
            z.push_back(v->m_ptRaw.z);
        }
        return z;
    }
    // The longest facet list.
    INT_PTR Widest() {
        INT_PTR widest = 0;
        for (const CVertex* v : Vertices()) {
            widest = std::max(widest, v->m_arFacets.GetSize());
        }
        return widest;
    }
    // Adds a facet of the given vertices and links it into their lists.
    void AddFacet(std::initializer_list<int> corners) {
        CFacet facet;
        facet.m_nNumber = static_cast<int32_t>(handFacets.GetSize());
        facet.m_nCount = static_cast<int32_t>(corners.size());
        int k = 0;
        for (const int corner : corners) {
            facet.m_pVertex[k++] = &vertices[static_cast<size_t>(corner)];
        }
        facet.LinkToCorners(static_cast<DWORD>(facet.m_nNumber));
        handFacets.Add(facet);
    }
};

// A surface meshed from rows at one pitch, each row of the given number of
// points from x = 0, with noisy heights.
std::unique_ptr<NoiseMesh> MeshedRows(const std::vector<int>& rowPoints, BOOL bTriangles) {
    std::mt19937 random(5);
    auto mesh = std::make_unique<NoiseMesh>();
    mesh->surface = NewSurface();
    int widest = 1;
    for (const int points : rowPoints) {
        widest = std::max(widest, points);
    }
    SetArea(*mesh->surface, 0, 0, (widest - 1) * FAN_ROW_PITCH,
            static_cast<int>(rowPoints.size() - 1) * FAN_ROW_PITCH, FAN_ROW_PITCH);
    for (size_t r = 0; r < rowPoints.size(); ++r) {
        std::vector<tagSCAN_POINT> row;
        for (int i = 0; i < rowPoints[r]; ++i) {
            row.push_back(
                Pt(i * FAN_ROW_PITCH, static_cast<int>(r) * FAN_ROW_PITCH, FanNoise(random)));
        }
        AddRow(*mesh->surface, row);
    }
    mesh->surface->UpdateWorldCoords(NO_ROTATION);
    mesh->surface->CreatePolyMesh(bTriangles, nullptr, nullptr);
    return mesh;
}

// A centre (vertex 0) and a rim of rim vertices (1 to rim), with numbered
// noisy vertices and no facets yet.
std::unique_ptr<NoiseMesh> HandFanVertices(int rim, size_t extra = 0) {
    std::mt19937 random(9);
    auto mesh = std::make_unique<NoiseMesh>();
    mesh->vertices.resize(1 + static_cast<size_t>(rim) + extra);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        mesh->vertices[i].m_nNumber = static_cast<int32_t>(i);
        mesh->vertices[i].m_ptRaw.z = FanNoise(random);
    }
    return mesh;
}

// Quadrilaterals that hold the centre twice: centre, rim i, rim i + 1, centre;
// an even number of vertices around the centre.
std::unique_ptr<NoiseMesh> FanOfRepeatedCorners() {
    auto mesh = HandFanVertices(FAN_POINTS + 1);
    for (int i = 1; i < FAN_POINTS + 1; ++i) {
        mesh->AddFacet({0, i, i + 1, 0});
    }
    return mesh;
}

// A fan of triangles whose centre's list misses one of them and names a
// triangle elsewhere that does not hold the centre.
std::unique_ptr<NoiseMesh> FanOfInconsistentList() {
    auto mesh = HandFanVertices(FAN_POINTS, 3);
    for (int i = 1; i < FAN_POINTS; ++i) {
        mesh->AddFacet({0, i, i + 1});
    }
    const int away = FAN_POINTS + 1;
    mesh->AddFacet({away, away + 1, away + 2});
    mesh->vertices[0].RemoveFacet(FAN_POINTS / 2);
    mesh->vertices[0].AddFacet(static_cast<DWORD>(mesh->handFacets.GetSize() - 1));
    return mesh;
}

// A 30 x 30 grid of noisy heights.
std::unique_ptr<NoiseMesh> NoisyGrid(BOOL bTriangles) {
    return MeshedRows(std::vector<int>(30, 30), bTriangles);
}

struct FanCase {
    const char* name;
    std::unique_ptr<NoiseMesh> (*make)();
    INT_PTR widestAtLeast; // the longest facet list the mesh must have
};

const FanCase FAN_CASES[] = {
    {"fan beside a one-point row above",
     [] {
         return MeshedRows({FAN_POINTS, 1}, TRUE);
     },
     FAN_POINTS - 1},
    {"fan beside a one-point row below",
     [] {
         return MeshedRows({1, FAN_POINTS + 1}, FALSE);
     },
     FAN_POINTS - 1},
    {"two fans sharing their rim",
     [] {
         return MeshedRows({1, FAN_POINTS + 1, 1}, TRUE);
     },
     FAN_POINTS - 1},
    {"fans between long rows",
     [] {
         return MeshedRows({FAN_POINTS, 1, FAN_POINTS, 1, 1, FAN_POINTS}, FALSE);
     },
     2 * (FAN_POINTS - 1)},
    {"fan of facets holding the centre twice", FanOfRepeatedCorners, FAN_POINTS - 1},
    {"fan whose centre's list misses a facet", FanOfInconsistentList, FAN_POINTS - 1},
    {"grid of triangles", [] { return NoisyGrid(TRUE); }, 6},
    {"grid of quadrilaterals", [] { return NoisyGrid(FALSE); }, 4},
};

// Which vertices are selected: none (every corner is smoothed), or those at
// even or at odd positions of the vertex order.
enum class FanSelection { NONE, EVEN, ODD };

void SelectFanVertices(NoiseMesh& mesh, FanSelection selection) {
    const std::vector<CVertex*> all = mesh.Vertices();
    for (size_t i = 0; i < all.size(); ++i) {
        const bool even = i % 2 == 0;
        all[i]->SetFlag(VERTEX_SELECTED, (selection == FanSelection::EVEN && even) ||
                                             (selection == FanSelection::ODD && !even));
    }
}

TEST(RemoveNoiseFans, SmoothLikeThePlainRule) {
    for (const FanCase& c : FAN_CASES) {
        for (const FanSelection selection :
             {FanSelection::NONE, FanSelection::EVEN, FanSelection::ODD}) {
            for (const bool median : {true, false}) {
                const std::string what = std::string(c.name) + (median ? ", median" : ", mean") +
                                         ", selection " +
                                         std::to_string(static_cast<int>(selection));
                const std::unique_ptr<NoiseMesh> fastMesh = c.make(), plainMesh = c.make();
                NoiseMesh &fast = *fastMesh, &plain = *plainMesh;
                ASSERT_GE(fast.Widest(), c.widestAtLeast) << what;
                SelectFanVertices(fast, selection);
                SelectFanVertices(plain, selection);
                const std::vector<int32_t> before = fast.Heights();
                const BOOL bSelectedOnly = selection != FanSelection::NONE;
                if (median) {
                    EXPECT_EQ(fast.Facets().RemoveNoiseMedian(bSelectedOnly, nullptr, nullptr), 1);
                } else {
                    EXPECT_EQ(fast.Facets().RemoveNoiseMean(bSelectedOnly), 1);
                }
                SmoothPlainly(plain.Facets(), median, bSelectedOnly);
                EXPECT_EQ(fast.Heights(), plain.Heights()) << what;
                EXPECT_NE(fast.Heights(), before) << what;
            }
        }
    }
}

} // namespace
