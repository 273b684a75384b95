// Median and mean smoothing of raw heights over facet neighbourhoods.
#include "model/tests/CancellingProgress.h"
#include "model/tests/PlainSmoothing.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// One facet through vertex 0 (own height) and the others (neighbour heights),
// plus a lone vertex that belongs to no facet.
struct NeighbourhoodMesh {
    CTestMesh mesh;

    NeighbourhoodMesh(int32_t own, const std::vector<int32_t>& neighbours) {
        if (neighbours.size() == 2) {
            mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 0}}, {{0, 1, 2}});
        } else {
            mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 0}}, {{0, 1, 2, 3}});
        }
        mesh.m_vertices[0].m_ptRaw.z = own;
        for (size_t i = 0; i < neighbours.size(); ++i) {
            mesh.m_vertices[i + 1].m_ptRaw.z = neighbours[i];
        }
        CVertex& lone = mesh.m_vertices[mesh.m_vertices.GetSize() - 1];
        lone.m_ptRaw.z = 999;
        lone.SetFlag(VERTEX_SELECTED, TRUE);
        mesh.m_vertices[0].SetFlag(VERTEX_SELECTED, TRUE);
        mesh.m_vertices[0].SetFlag(VERTEX_VALID, FALSE);
    }
    int32_t Own() { return mesh.m_vertices[0].m_ptRaw.z; }
    int32_t Lone() { return mesh.m_vertices[mesh.m_vertices.GetSize() - 1].m_ptRaw.z; }
};

struct SmoothCase {
    int32_t own;
    std::vector<int32_t> neighbours;
    int32_t expected;
};

TEST(RemoveNoise, MedianTakesTheMiddleOrTheNearerOfTheMiddlePair) {
    const SmoothCase cases[] = {
        {11, {10, 12, 40}, 11}, // 10 11 12 40: of 11 and 12, 11 is nearer
        {30, {10, 20, 40}, 30}, // 10 20 30 40: of 20 and 30, 30 is nearer
        {10, {12, 14, 40}, 12}, // own value below the pair: the lower one
        {40, {10, 12, 14}, 14}, // own value above the pair: the upper one
        {50, {-3, 2, 4}, 4},    // negative heights sort too
        {-5, {100, 7}, 7},      // three values: the middle one
    };
    for (const SmoothCase& c : cases) {
        NeighbourhoodMesh m(c.own, c.neighbours);
        EXPECT_EQ(m.mesh.m_facets.RemoveNoiseMedian(TRUE, nullptr, nullptr), 1);
        EXPECT_EQ(m.Own(), c.expected) << "own " << c.own;
        EXPECT_TRUE(m.mesh.m_vertices[0].IsValid());
        EXPECT_EQ(m.Lone(), 999) << "a vertex of no facet keeps its height";
    }
}

TEST(RemoveNoise, MeanIsTheIntegerMeanTruncatedTowardZero) {
    const SmoothCase cases[] = {
        {1, {2, 2}, 1},                         // 5 / 3
        {-1, {-2, -2}, -1},                     // -5 / 3
        {3, {3, 3}, 3},                         // an exact mean stays exact
        {7, {7, 7}, 7},      {0, {1, 2, 4}, 1}, // 7 / 4
        {-7, {0, 0, 0}, -1},                    // -7 / 4
    };
    for (const SmoothCase& c : cases) {
        NeighbourhoodMesh m(c.own, c.neighbours);
        EXPECT_EQ(m.mesh.m_facets.RemoveNoiseMean(TRUE), 1);
        EXPECT_EQ(m.Own(), c.expected) << "own " << c.own;
        EXPECT_TRUE(m.mesh.m_vertices[0].IsValid());
        EXPECT_EQ(m.Lone(), 999);
    }
}

// A 5 x 5 plane at height 5 with a spike of 80 at its centre (raw 20, 20).
std::unique_ptr<CTestRect> SpikedPlane() {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 40, 10);
    FillGrid(*plane, 0, 0, 5, 5, 10, [](int x, int y) { return x == 20 && y == 20 ? 80 : 5; });
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    return plane;
}

CVertex& GridAt(C3DRectObject& plane, int row, int i) {
    return plane.m_grid[row]->ElementAt(i);
}

TEST(RemoveNoise, OnlySelectedVerticesChangeWhenAskedSo) {
    auto plane = SpikedPlane();
    GridAt(*plane, 2, 2).SetFlag(VERTEX_SELECTED, TRUE);
    GridAt(*plane, 0, 0).SetFlag(VERTEX_SELECTED, TRUE);
    GridAt(*plane, 0, 0).m_ptRaw.z = -20;
    GridAt(*plane, 4, 4).m_ptRaw.z = 60; // not selected: stays
    EXPECT_EQ(plane->m_facets.RemoveNoiseMedian(TRUE, nullptr, nullptr), 1);
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.z, 5);
    EXPECT_EQ(GridAt(*plane, 0, 0).m_ptRaw.z, 5);
    EXPECT_EQ(GridAt(*plane, 4, 4).m_ptRaw.z, 60);
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.x, 20) << "raw x and y stay";
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.y, 20);
}

TEST(RemoveNoise, WithoutSelectionEveryCornerIsSmoothedAndFacetsStay) {
    auto plane = SpikedPlane();
    GridAt(*plane, 4, 4).m_ptRaw.z = 60;
    const std::vector<std::string> before = FacetTexts(plane->m_facets);
    EXPECT_EQ(plane->m_facets.RemoveNoiseMean(FALSE), 1);
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_LT(GridAt(*plane, r, i).m_ptRaw.z, 60) << r << "," << i;
        }
    }
    EXPECT_EQ(plane->m_facets.GetSize(), static_cast<INT_PTR>(before.size()));
    EXPECT_TRUE(FacetsLinked(plane->m_facets));
}

TEST(RemoveNoise, CancelStopsAtTheNextFacetAndKeepsTheChangesMade) {
    auto plane = SpikedPlane();
    GridAt(*plane, 0, 0).m_ptRaw.z = 70; // a corner of the first facet only
    int checks = 0;
    auto progress = CancellingProgress(1, &checks, static_cast<int>(plane->m_facets.GetSize()));
    int pos = 0;
    EXPECT_EQ(plane->m_facets.RemoveNoiseMedian(FALSE, progress.get(), &pos), 0);
    EXPECT_EQ(pos, 2) << "the position advanced once per facet started";
    EXPECT_EQ(GridAt(*plane, 0, 0).m_ptRaw.z, 5) << "the first facet was smoothed";
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.z, 80) << "the centre's facets were not reached";
}

// An irregular mesh: triangles and quadrilaterals over nearby vertices in no
// particular order, vertices of many facets or many neighbours, facets that
// repeat a corner and a facet number outside the facet list. The vertices'
// running numbers come from the given rule.
struct IrregularMesh {
    std::vector<CVertex> vertices;
    CFacetArray facets;

    explicit IrregularMesh(int32_t (*number)(int index)) : vertices(300) {
        std::mt19937 random(7);
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].m_ptRaw.z = static_cast<int32_t>(random() % 101) - 50;
            vertices[i].m_nNumber = number(static_cast<int>(i));
        }
        const int vertexCount = static_cast<int>(vertices.size());
        for (int f = 0; f < 900; ++f) {
            CFacet facet;
            facet.m_nNumber = f;
            facet.m_nCount = 3 + static_cast<int>(random() % 2);
            const int base = static_cast<int>(random() % static_cast<unsigned>(vertexCount - 8));
            for (int k = 0; k < facet.m_nCount; ++k) {
                facet.m_pVertex[k] = &vertices[static_cast<size_t>(base + random() % 8)];
            }
            if (f % 10 == 0) {
                facet.m_pVertex[0] = &vertices[0]; // 90 facets
            } else if (f % 10 == 5 && f < 80) {
                facet.m_pVertex[0] = &vertices[1]; // 8 facets, some 20 neighbours
            }
            facet.LinkToCorners(static_cast<DWORD>(f));
            facets.Add(facet);
        }
        vertices[5].AddFacet(100000);
    }
    std::vector<int32_t> Heights() const {
        std::vector<int32_t> z;
        for (const CVertex& v : vertices) {
            z.push_back(v.m_ptRaw.z);
        }
        return z;
    }
};

// Running numbers of vertices: none, in order, repeating, and scattered far
// apart.
struct Numbering {
    const char* name;
    int32_t (*number)(int index);
};
const Numbering NUMBERINGS[] = {
    {"unnumbered", [](int) { return -1; }},
    {"in order", [](int i) { return i; }},
    {"repeating", [](int i) { return i % 37; }},
    {"scattered", [](int i) { return static_cast<int32_t>((i * 2654435761u) % 1000003u); }},
};

TEST(RemoveNoise, IrregularMeshesSmoothLikeThePlainRule) {
    for (const Numbering& numbering : NUMBERINGS) {
        for (const bool median : {true, false}) {
            IrregularMesh fast(numbering.number), plain(numbering.number);
            if (median) {
                EXPECT_EQ(fast.facets.RemoveNoiseMedian(FALSE, nullptr, nullptr), 1);
            } else {
                EXPECT_EQ(fast.facets.RemoveNoiseMean(FALSE), 1);
            }
            SmoothPlainly(plain.facets, median);
            EXPECT_EQ(fast.Heights(), plain.Heights())
                << numbering.name << (median ? " median" : " mean");
            EXPECT_NE(fast.Heights(), IrregularMesh(numbering.number).Heights());
        }
    }
}

// A plane scan of noisy points with gaps (40 x 40 unless asked otherwise),
// meshed in triangles and quadrilaterals: rows much longer than the
// neighbourhoods, as in real scans.
std::unique_ptr<CTestRect> GappedPlane(BOOL bTriangles, int columns = 40, int rows = 40) {
    auto plane = NewSurface();
    constexpr int PITCH = 10;
    SetArea(*plane, 0, 0, (columns - 1) * PITCH, (rows - 1) * PITCH, PITCH);
    std::mt19937 random(11);
    for (int r = 0; r < rows; ++r) {
        std::vector<tagSCAN_POINT> row;
        for (int i = 0; i < columns; ++i) {
            const int z = static_cast<int>(random() % 200) + (random() % 40 == 0 ? 3000 : 0);
            row.push_back(Pt(i * PITCH, r * PITCH, z, random() % 23 == 0 ? 0 : 1));
        }
        AddRow(*plane, row);
    }
    plane->UpdateWorldCoords(NO_ROTATION);
    plane->CreatePolyMesh(bTriangles, nullptr, nullptr);
    return plane;
}

std::vector<int32_t> GridHeights(C3DRectObject& plane) {
    std::vector<int32_t> z;
    for (INT_PTR r = 0; r < plane.m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < plane.m_grid[r]->GetSize(); ++i) {
            z.push_back(GridAt(plane, static_cast<int>(r), static_cast<int>(i)).m_ptRaw.z);
        }
    }
    return z;
}

TEST(RemoveNoise, GappedScansSmoothLikeThePlainRule) {
    for (const BOOL bTriangles : {FALSE, TRUE}) {
        auto fast = GappedPlane(bTriangles), plain = GappedPlane(bTriangles);
        EXPECT_EQ(fast->m_facets.RemoveNoiseMedian(FALSE, nullptr, nullptr), 1);
        SmoothPlainly(plain->m_facets, true);
        EXPECT_EQ(GridHeights(*fast), GridHeights(*plain)) << "triangles " << bTriangles;
        EXPECT_NE(GridHeights(*fast), GridHeights(*GappedPlane(bTriangles)));
    }
}

// Rows of 34,000 points: the vertices in use at once span more than 131,072
// numbers, which a smaller window of kept neighbourhoods than the rows ask
// for would serve by gathering again.
TEST(RemoveNoise, LongRowsSmoothLikeThePlainRule) {
    constexpr int COLUMNS = 34000, ROWS = 3;
    for (const bool median : {true, false}) {
        auto fast = GappedPlane(TRUE, COLUMNS, ROWS), plain = GappedPlane(TRUE, COLUMNS, ROWS);
        if (median) {
            EXPECT_EQ(fast->m_facets.RemoveNoiseMedian(FALSE, nullptr, nullptr), 1);
        } else {
            EXPECT_EQ(fast->m_facets.RemoveNoiseMean(FALSE), 1);
        }
        SmoothPlainly(plain->m_facets, median);
        EXPECT_EQ(GridHeights(*fast), GridHeights(*plain)) << (median ? "median" : "mean");
    }
}

} // namespace
