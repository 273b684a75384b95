// The scan-line renderer's records: crossings of a polygon with a row,
// fragment columns resolved opaque and transparent, and the key sort.
#include "TestColours.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/soft/SoftScanLine.h"
#include "viewengine/soft/SoftSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// A polygon whose vertices have the given NDC positions.
class NDCPolygon {
public:
    explicit NDCPolygon(const std::vector<std::array<float, 3>>& corners)
        : m_vertices(corners.size()) {
        for (size_t i = 0; i < corners.size(); ++i) {
            float* ndc = m_vertices[i].GetNDC(0);
            ndc[0] = corners[i][0];
            ndc[1] = corners[i][1];
            ndc[2] = corners[i][2];
            m_polygon.AddVertex(&m_vertices[i]);
        }
        m_polygon.PrepareScan(0);
    }
    CGLViewIndex* Get() { return &m_polygon; }

private:
    std::vector<CGLViewVertex> m_vertices;
    CGLViewIndex m_polygon;
};

TEST(SoftScanLine, CrossingsAreOrderedAndCarryInterpolatedDepth) {
    // Clockwise on the screen, so the first edge found is the right one.
    NDCPolygon triangle({{{0.0f, 1.0f, 0.0f}}, {{0.5f, -1.0f, 1.0f}}, {{-0.5f, -1.0f, 0.5f}}});
    CScanLine scan(triangle.Get());
    scan.Compute(0.0f, 0);
    ASSERT_TRUE(scan.m_bValid);
    EXPECT_FLOAT_EQ(scan.m_left.x, -0.25f);
    EXPECT_FLOAT_EQ(scan.m_right.x, 0.25f);
    EXPECT_FLOAT_EQ(scan.m_left.z, 0.25f);
    EXPECT_FLOAT_EQ(scan.m_right.z, 0.5f);

    scan.Compute(1.5f, 0);
    EXPECT_FALSE(scan.m_bValid);
}

TEST(SoftScanLine, EdgeOnPolygonGivesAnEmptySpan) {
    NDCPolygon flat({{{0.0f, 1.0f, 0.0f}}, {{0.0f, -1.0f, 0.0f}}, {{0.0f, 0.0f, 0.5f}}});
    CScanLine scan(flat.Get());
    scan.Compute(0.25f, 0);
    ASSERT_TRUE(scan.m_bValid);
    EXPECT_FLOAT_EQ(scan.m_left.x, scan.m_right.x);
}

TEST(SoftZBuffer, OpaqueResolveTakesTheNearestFragment) {
    CZBuffer column;
    column.Reset(kWhite);
    EXPECT_EQ(column.Resolve(FALSE), kWhite);
    column.Push(0.8f, kRed, 1.0f);
    column.Push(0.2f, kBlue, 1.0f);
    column.Push(0.5f, RGB(0, 255, 0), 1.0f);
    EXPECT_EQ(column.Resolve(FALSE), kBlue);
    // The records are reused: a reset row starts empty.
    column.Reset(kRed);
    EXPECT_EQ(column.GetUsed(), 0);
    EXPECT_EQ(column.Resolve(TRUE), kRed);
}

TEST(SoftZBuffer, TransparentResolveBlendsFarToNearOverTheColourUnder) {
    CZBuffer column;
    column.Reset(kWhite);
    column.Push(0.2f, kBlue, 0.5f); // nearer, half transparent
    column.Push(0.8f, kRed, 1.0f);  // farther, opaque
    // Red replaces white, then half blue over red.
    EXPECT_EQ(column.Resolve(TRUE), RGB(127, 0, 127));

    column.Reset(kWhite);
    column.Push(0.5f, kBlue, 0.5f);
    EXPECT_EQ(column.Resolve(TRUE), RGB(127, 127, 255));
}

struct Keyed {
    float key;
    int id;
};

TEST(SoftSort, NearlyEqualKeysStillSortStrictlyAndEqualKeysKeepTheirOrder) {
    // Keys 1e-5 apart chain across the tolerance a pairwise "equal" test would use.
    std::vector<Keyed> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back({static_cast<float>((i * 7) % 40) * 1e-5f, i});
    }
    items.push_back({0.0f, 100}); // equal to the key of item 0, added later
    SortPtrArrayByKey(items, TRUE, 0, static_cast<int>(items.size()) - 1,
                      [](const Keyed& k) { return k.key; });
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_LE(items[i - 1].key, items[i].key) << i;
    }
    EXPECT_EQ(items[0].id, 0);
    EXPECT_EQ(items[1].id, 100);
}

// Long ranges take another path than the fragments of a pixel: both orders
// must equal a stable sort by the same rule, ties, signed zeros, infinities
// and NaNs included.
TEST(SoftSort, LongRangesMatchAStableSortByTheSameRule) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float pool[] = {0.0f, -0.0f, 1.5f, -1.5f, 3e-39f, -3e-39f, inf,
                          -inf, nan,   2.0f, 1e30f, -1e30f, 0.25f};
    std::vector<Keyed> items;
    for (int i = 0; i < 500; ++i) {
        items.push_back({pool[(i * 7 + i / 13) % std::size(pool)], i});
    }
    for (const BOOL ascending : {TRUE, FALSE}) {
        std::vector<Keyed> expected(items.begin() + 3, items.end() - 2);
        std::stable_sort(expected.begin(), expected.end(), [&](const Keyed& a, const Keyed& b) {
            if (std::isnan(a.key) || std::isnan(b.key)) {
                return !std::isnan(a.key) && std::isnan(b.key);
            }
            return ascending ? a.key < b.key : a.key > b.key;
        });
        std::vector<Keyed> sorted = items;
        SortPtrArrayByKey(sorted, ascending, 3, static_cast<int>(items.size()) - 3,
                          [](const Keyed& k) { return k.key; });
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(sorted[i + 3].id, expected[i].id) << i << (ascending ? " up" : " down");
        }
        EXPECT_EQ(sorted[0].id, 0); // outside the range
        EXPECT_EQ(sorted.back().id, items.back().id);
    }
}

TEST(SoftSort, DescendingRangesAndNaNKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Keyed> items{{9, 0}, {1, 1}, {nan, 2}, {5, 3}, {7, 4}};
    SortPtrArrayByKey(items, FALSE, 1, 4, [](const Keyed& k) { return k.key; });
    EXPECT_EQ(items[0].id, 0); // outside the range
    EXPECT_EQ(items[1].id, 4);
    EXPECT_EQ(items[2].id, 3);
    EXPECT_EQ(items[3].id, 1);
    EXPECT_EQ(items[4].id, 2); // NaN last
    // Out-of-range bounds leave the list alone.
    SortPtrArrayByKey(items, TRUE, 3, 9, [](const Keyed& k) { return k.key; });
    EXPECT_EQ(items[1].id, 4);
}

} // namespace
