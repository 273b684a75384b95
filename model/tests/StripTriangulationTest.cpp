// Strips between two rows: the choice between quadrilateral and triangles,
// invalid corners, the height split, flat and degenerate facets, and the
// closed rings of full-turn rotary scans.
#include "model/mesh/StripTriangulation.h"
#include "model/mesh/VertexArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Point {
    int x, y, z;
    bool valid = true;
};

// Two rows of vertices named a0, a1, ... and b0, b1, ...; world = raw.
class Rows {
public:
    Rows(const std::vector<Point>& a, const std::vector<Point>& b) {
        Fill(m_a, a);
        Fill(m_b, b);
        m_ptrA.SetFromArray(m_a);
        m_ptrB.SetFromArray(m_b);
    }
    // Runs the open strip and describes the facets.
    std::vector<std::string> Open(BOOL bTriangles, std::optional<int32_t> baseZ) {
        PrepareSlots();
        TriangulateOpenStrip(m_ptrA, m_ptrB, m_facets, &m_counter, bTriangles, baseZ);
        return Describe();
    }
    std::vector<std::string> Closed(BOOL bTriangles) {
        PrepareSlots();
        TriangulateClosedStrip(m_ptrA, m_ptrB, m_facets, &m_counter, bTriangles);
        return Describe();
    }
    // Runs the closed strip in an array sized to its bound, as the meshing
    // of a rotary scan sizes it; the size the array ends with.
    INT_PTR ClosedInItsBound(BOOL bTriangles) {
        m_counter = 0;
        m_facets.SetSize(ClosedStripFacetBound(m_a.GetSize(), m_b.GetSize()));
        TriangulateClosedStrip(m_ptrA, m_ptrB, m_facets, &m_counter, bTriangles);
        return m_facets.GetSize();
    }
    // Places a ring of n points of radius r at height h.
    static std::vector<Point> Ring(int n, int h) {
        std::vector<Point> ring;
        for (int i = 0; i < n; ++i) {
            const double t = 6.283185307179586 * i / n;
            ring.push_back({static_cast<int>(std::lround(100 * std::cos(t))), h,
                            static_cast<int>(std::lround(100 * std::sin(t)))});
        }
        return ring;
    }

    CFacetArray m_facets;
    int m_counter = 0;

private:
    static void Fill(CVertexArray& row, const std::vector<Point>& points) {
        row.SetSize(static_cast<INT_PTR>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            CVertex& v = row.ElementAt(static_cast<INT_PTR>(i));
            v = CVertex(p.x, p.y, p.z, p.valid ? TRUE : FALSE, static_cast<int32_t>(i));
            v.m_vWorld =
                VECTORF(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        }
    }
    void PrepareSlots() {
        m_counter = 0;
        m_facets.SetSize(2 * std::max(m_a.GetSize(), m_b.GetSize()));
    }
    std::string Name(const CVertex* v) const {
        for (INT_PTR i = 0; i < m_a.GetSize(); ++i) {
            if (v == &m_a.GetAt(i)) {
                return "a" + std::to_string(i);
            }
        }
        for (INT_PTR i = 0; i < m_b.GetSize(); ++i) {
            if (v == &m_b.GetAt(i)) {
                return "b" + std::to_string(i);
            }
        }
        return "?";
    }
    std::vector<std::string> Describe() {
        // Kept facets are numbered by their slot.
        std::vector<std::string> out;
        for (int i = 0; i < m_counter; ++i) {
            const CFacet& f = m_facets[i];
            EXPECT_EQ(f.m_nNumber, i);
            std::string s;
            for (int k = 0; k < f.GetCornerCount(); ++k) {
                s += (k ? " " : "") + Name(f.m_pVertex[k]);
            }
            out.push_back(s);
        }
        return out;
    }

    CVertexArray m_a, m_b;
    CVertexPtrArray m_ptrA, m_ptrB;
};

struct OpenCase {
    const char* name;
    std::vector<Point> a, b;
    BOOL triangles;
    std::optional<int32_t> baseZ;
    std::vector<std::string> facets;
};

Point P(int x, int y, int z, bool valid = true) {
    return Point{x, y, z, valid};
}

std::vector<Point> Line(int y, std::initializer_list<int> xs, int z = 5) {
    std::vector<Point> row;
    for (int x : xs) {
        row.push_back(P(x, y, z));
    }
    return row;
}

TEST(StripTriangulation, OpenStripCases) {
    const std::vector<OpenCase> cases = {
        {"regular rows give quadrilaterals",
         Line(0, {0, 10, 20, 30}),
         Line(10, {0, 10, 20, 30}),
         FALSE,
         0,
         {"b0 a0 a1 b1", "b1 a1 a2 b2", "b2 a2 a3 b3"}},
        {"equal heights keep the quadrilaterals in triangle mode",
         Line(0, {0, 10, 20, 30}),
         Line(10, {0, 10, 20, 30}),
         TRUE,
         0,
         {"b0 a0 a1 b1", "b1 a1 a2 b2", "b2 a2 a3 b3"}},
        {"rising heights split along the diagonal of the smaller height step",
         {P(0, 0, 0), P(10, 0, 10), P(20, 0, 20)},
         {P(0, 10, 20), P(10, 10, 30), P(20, 10, 40)},
         TRUE,
         -1,
         {"b0 a0 a1", "a1 b1 b0", "b1 a1 a2", "a2 b2 b1"}},
        {"falling heights split along the other diagonal",
         {P(0, 0, 0), P(10, 0, 40)},
         {P(0, 10, 20), P(10, 10, 10)},
         TRUE,
         -1,
         {"b0 a0 b1", "a0 a1 b1"}},
        {"one invalid corner leaves a triangle of the other three",
         {P(0, 0, 5), P(10, 0, 5, false)},
         Line(10, {0, 10}),
         FALSE,
         0,
         {"b0 a0 b1"}},
        {"each invalid corner position",
         {P(0, 0, 5, false), P(10, 0, 5)},
         Line(10, {0, 10}),
         FALSE,
         0,
         {"b0 a1 b1"}},
        {"invalid b0",
         Line(0, {0, 10}),
         {P(0, 10, 5, false), P(10, 10, 5)},
         FALSE,
         0,
         {"a0 a1 b1"}},
        {"invalid b1",
         Line(0, {0, 10}),
         {P(0, 10, 5), P(10, 10, 5, false)},
         FALSE,
         0,
         {"b0 a0 a1"}},
        {"two invalid corners give nothing",
         {P(0, 0, 5, false), P(10, 0, 5)},
         {P(0, 10, 5), P(10, 10, 5, false)},
         FALSE,
         0,
         {}},
        {"tied diagonals go along a0-b1",
         Line(0, {0, 10}),
         Line(10, {6, 4}),
         FALSE,
         0,
         {"b0 a0 b1", "b1 a0 a1"}},
        {"a diagonal as long as the rung wins",
         Line(0, {0, 10}),
         Line(10, {-5, 5}),
         FALSE,
         0,
         {"b0 a0 b1", "b1 a0 a1"}},
        {"a row that cannot advance turns the triangle",
         Line(0, {0, 10}),
         Line(5, {10, 20}),
         FALSE,
         0,
         {"b0 a0 a1", "b0 a1 b1"}},
        {"rows of 3 and 5 points",
         Line(0, {0, 10, 20}),
         Line(10, {0, 5, 10, 15, 20}),
         FALSE,
         0,
         {"b0 a0 b1", "b1 a0 a1 b2", "b2 a1 b3", "b3 a1 a2 b4"}},
        {"a facet flat on z1 is dropped",
         Line(0, {0, 10, 20}, 7),
         Line(10, {0, 10, 20}, 7),
         FALSE,
         7,
         {}},
        {"without a base z the flat facets stay",
         Line(0, {0, 10}, 7),
         Line(10, {0, 10}, 7),
         FALSE,
         std::nullopt,
         {"b0 a0 a1 b1"}},
        {"one corner above z1 keeps the facet",
         {P(0, 0, 7), P(10, 0, 7)},
         {P(0, 10, 7), P(10, 10, 8)},
         FALSE,
         7,
         {"b0 a0 a1 b1"}},
        {"a flat first half is dropped and its split-off triangle moves down",
         {P(0, 0, 0), P(10, 0, 0)},
         {P(0, 10, 0), P(10, 10, 10)},
         TRUE,
         0,
         {"a1 b1 b0"}},
        {"a split-off triangle flat on z1 is not tested for it",
         {P(0, 0, 0), P(10, 0, 0)},
         {P(0, 10, 10), P(10, 10, 0)},
         TRUE,
         0,
         {"b0 a0 b1", "a0 a1 b1"}},
        {"collinear corners have no normal",
         {P(0, 0, 0), P(10, 0, 0)},
         {P(20, 0, 0), P(30, 0, 0)},
         FALSE,
         std::nullopt,
         {}},
        {"an empty row gives nothing", {}, Line(10, {0, 10}), FALSE, 0, {}},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows(c.a, c.b);
        EXPECT_EQ(rows.Open(c.triangles, c.baseZ), c.facets);
    }
}

TEST(StripTriangulation, RejectedFacetsShrinkTheArray) {
    // Three flat quadrilaterals on z1 and one raised: three removals.
    Rows rows(Line(0, {0, 10, 20, 30, 40}, 0),
              {P(0, 10, 0), P(10, 10, 0), P(20, 10, 0), P(30, 10, 0), P(40, 10, 9)});
    const auto facets = rows.Open(FALSE, 0);
    EXPECT_EQ(facets, std::vector<std::string>{"b3 a3 a4 b4"});
    EXPECT_EQ(rows.m_counter, 1);
    EXPECT_EQ(rows.m_facets.GetSize(), 10 - 3);
}

TEST(StripTriangulation, ClosedRingsOfEqualLength) {
    Rows rows(Rows::Ring(4, 0), Rows::Ring(4, 10));
    EXPECT_EQ(rows.Closed(FALSE), (std::vector<std::string>{"b0 a0 a1 b1", "b1 a1 a2 b2",
                                                            "b2 a2 a3 b3", "b3 a3 a0 b0"}));
}

TEST(StripTriangulation, ClosedRingsOfUnequalLengthEndInAFan) {
    Rows rows(Rows::Ring(4, 0), Rows::Ring(6, 10));
    EXPECT_EQ(rows.Closed(FALSE),
              (std::vector<std::string>{"b0 a0 a1 b1", "b1 a1 a2 b2", "b2 a2 a3 b3", "b3 a3 a0 b4",
                                        "b4 a3 a0 b5", "b5 a3 a0 b0"}));
}

// Rings of unequal length: the steps go on to the longer ring's end, the
// shorter one's closing edge a fan, and each step may give two triangles.
// The bound holds them all (the array sized to it never grows), and rings
// whose every step splits reach it.
TEST(StripTriangulation, ClosedStripsStayWithinTheirBound) {
    // Heights that differ along the diagonals, so that the steps split.
    const auto rippled = [](int n, int y, int step, int period) {
        std::vector<Point> ring = Rows::Ring(n, y);
        for (int i = 0; i < n; ++i) {
            ring[static_cast<size_t>(i)].z += (i * step) % period;
        }
        return ring;
    };
    const struct { int a, b; } rings[] = {{4, 6}, {6, 4}, {3, 9}, {9, 3}, {5, 5}, {2, 7}};
    for (const auto& r : rings) {
        for (const BOOL triangles : {FALSE, TRUE}) {
            SCOPED_TRACE(std::to_string(r.a) + " and " + std::to_string(r.b) +
                         (triangles ? " in triangles" : ""));
            Rows rows(rippled(r.a, 0, 7, 5), rippled(r.b, 10, 3, 4));
            const INT_PTR bound = ClosedStripFacetBound(r.a, r.b);
            const INT_PTR size = rows.ClosedInItsBound(triangles);
            EXPECT_LE(rows.m_counter, bound);
            EXPECT_LE(size, bound) << "the array grew past the bound";
            // A step makes a quadrilateral, or two triangles when split:
            // split, every step fills the bound.
            EXPECT_EQ(rows.m_counter, triangles ? bound : std::max(r.a, r.b));
        }
    }
}

TEST(StripTriangulation, ClosedRingsSkipInvalidCorners) {
    std::vector<Point> a = Rows::Ring(4, 0);
    a[2].valid = false;
    Rows rows(a, Rows::Ring(4, 10));
    // Steps touching a2 lose it; the ring still closes.
    EXPECT_EQ(rows.Closed(FALSE),
              (std::vector<std::string>{"b0 a0 a1 b1", "b1 a1 b2", "b2 a3 b3", "b3 a3 a0 b0"}));
}

} // namespace

TEST(StripTriangulation, ExtremeCoordinatesChooseByDistanceWithoutOverflow) {
    // Rows spanning the whole 32-bit range (a damaged or hostile file): the
    // rung a1-b1 is the shortest way across, so the step stays a quadrilateral.
    const int big = 2147483647;
    Rows rows({P(-big, 0, 0), P(big, 0, 0)}, {P(-big, big, 0), P(big, big, 9)});
    EXPECT_EQ(rows.Open(FALSE, std::nullopt), std::vector<std::string>{"b0 a0 a1 b1"});
}
