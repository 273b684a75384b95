// The scan-line algorithms on vertex pointer lists.
#include "model/mesh/VertexArray.h"
#include "model/mesh/VertexPtrArray.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A pointer list that owns its vertices.
struct Line {
    // Holds pointers to vertices allocated in Add; the destructor frees them through
    // DeleteVertices.
    CVertexPtrArray list;
    ~Line() { list.DeleteVertices(); }
    void Add(int32_t x, int32_t y, int32_t z, BOOL valid = TRUE) {
        // Each vertex gets the list size before the add as its number, so numbers follow insertion
        // order 0, 1, 2 and later checks can tell original points from inserted ones.
        list.Add(new CVertex(x, y, z, valid, static_cast<int32_t>(list.GetSize())));
    }
    // Reads one coordinate of every vertex's raw point, chosen by the member pointer, in current
    // list order.
    std::vector<int32_t> Values(int32_t tagPOINT3D::*key) const {
        std::vector<int32_t> out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            out.push_back(list[i]->m_ptRaw.*key);
        }
        return out;
    }
};

TEST(RowAlgorithms, SortAndRemoveRepeats) {
    Line line;
    // Each vertex has y = -x, so the y order checked after SortByY mirrors the x order.
    for (int32_t x : {5, 1, 4, 1, 3, 5, 9}) {
        line.Add(x, -x, 0);
    }
    line.list.SortByX(TRUE);
    EXPECT_EQ(line.Values(&tagPOINT3D::x), (std::vector<int32_t>{1, 1, 3, 4, 5, 5, 9}));
    // Works on the sorted list: the repeated 1 and 5 each leave one copy.
    line.list.RemoveDuplicateX();
    EXPECT_EQ(line.Values(&tagPOINT3D::x), (std::vector<int32_t>{1, 3, 4, 5, 9}));
    // FALSE gives descending y: with y = -x the list stays 1, 3, 4, 5, 9 in x and runs -1 down to
    // -9 in y.
    line.list.SortByY(FALSE);
    EXPECT_EQ(line.Values(&tagPOINT3D::y), (std::vector<int32_t>{-1, -3, -4, -5, -9}));

    Line same;
    for (int i = 0; i < 4; ++i) {
        same.Add(7, i, 0);
    }
    // All four share x = 7; only the first added, with y = 0, survives.
    same.list.RemoveDuplicateX();
    EXPECT_EQ(same.Values(&tagPOINT3D::y), (std::vector<int32_t>{0}));

    Line empty, one;
    one.Add(1, 1, 1);
    // An empty list and a one-element list go through every operation without change or failure.
    empty.list.SortByX(TRUE);
    empty.list.RemoveDuplicateY();
    one.list.SortByY(TRUE);
    one.list.Reverse();
    EXPECT_EQ(one.list.GetSize(), 1);
}

TEST(RowAlgorithms, GapFillAlongX) {
    Line line;
    line.Add(0, 7, 8);
    line.Add(40, 9, 9);
    int32_t counter = 100;
    // Pitch 10 from x = 0 to 40 inserts 10, 20 and 30; they copy y and z from the left point and
    // take numbers 100, 101 and 102 from the counter, which ends at 103.
    line.list.GapFillX(10, &counter);
    EXPECT_EQ(line.Values(&tagPOINT3D::x), (std::vector<int32_t>{0, 10, 20, 30, 40}));
    EXPECT_EQ(line.Values(&tagPOINT3D::y), (std::vector<int32_t>{7, 7, 7, 7, 9}));
    EXPECT_EQ(line.Values(&tagPOINT3D::z), (std::vector<int32_t>{8, 8, 8, 8, 9}));
    EXPECT_EQ(counter, 103);
    EXPECT_EQ(line.list[1]->m_nNumber, 100);
    // Inserted vertices are made valid.
    EXPECT_TRUE(line.list[3]->IsValid());
}

TEST(RowAlgorithms, GapFillAlongY) {
    Line line;
    line.Add(3, 0, 8);
    line.Add(4, 30, 9);
    int32_t counter = 0;
    // Along y the inserted points keep the x of the lower point, 3, not the 4 of the upper one.
    line.list.GapFillY(10, &counter);
    EXPECT_EQ(line.Values(&tagPOINT3D::y), (std::vector<int32_t>{0, 10, 20, 30}));
    EXPECT_EQ(line.Values(&tagPOINT3D::x), (std::vector<int32_t>{3, 3, 3, 4}));
}

TEST(RowAlgorithms, GapFillWithAWideGapAfterTheNextPoint) {
    Line line;
    for (int32_t x : {0, 10, 50}) {
        line.Add(x, x, 1);
    }
    int32_t counter = 0;
    // By the rule in FilledByInsertion, each of the first three pairs sees a gap wider than the
    // pitch after its next point and adds one point a pitch past that point (20, then 30, then
    // 40); the last two pairs then need nothing.
    line.list.GapFillX(10, &counter);
    // One point next to 10 for the wide gap, then the rest is filled from 20.
    EXPECT_EQ(line.Values(&tagPOINT3D::x), (std::vector<int32_t>{0, 10, 20, 30, 40, 50}));

    Line liney;
    for (int32_t y : {0, 10, 50}) {
        liney.Add(5, y, 1);
    }
    // The counter carries on from the x fill; along y the wide-gap point goes at the next point's
    // y plus the pitch, giving the same 20, 30 and 40.
    liney.list.GapFillY(10, &counter);
    EXPECT_EQ(liney.Values(&tagPOINT3D::y), (std::vector<int32_t>{0, 10, 20, 30, 40, 50}));
}

TEST(RowAlgorithms, GapFillWithoutAPitchFillsNothingAndEnds) {
    // A zero or negative pitch must return without inserting or advancing the counter, since
    // stepping by it could never reach the next point.
    for (int32_t pitch : {0, -10}) {
        Line line;
        line.Add(0, 0, 0);
        line.Add(40, 0, 0);
        int32_t counter = 0;
        line.list.GapFillX(pitch, &counter);
        line.list.GapFillY(pitch, &counter);
        EXPECT_EQ(line.list.GetSize(), 2);
        EXPECT_EQ(counter, 0);
    }
}

TEST(RowAlgorithms, GapFillNearTheIntegerLimitDoesNotOverflow) {
    Line line;
    line.Add(INT32_MAX - 25, 0, 0);
    line.Add(INT32_MAX, 0, 0);
    int32_t counter = 0;
    // The step after INT32_MAX - 5 would pass INT32_MAX; the fill must compare it without
    // wrapping, so exactly two points are added.
    line.list.GapFillX(10, &counter);
    EXPECT_EQ(line.Values(&tagPOINT3D::x),
              (std::vector<int32_t>{INT32_MAX - 25, INT32_MAX - 15, INT32_MAX - 5, INT32_MAX}));
}

// The gap filling as a walk that inserts into the row as it goes: the rule
// the list's own fill must give, new vertices as raw position and number.
struct FilledPoint {
    // Raw position and vertex number, compared field by field, so inserted points must match in
    // every coordinate and in numbering order.
    tagPOINT3D raw;
    int32_t number;
    bool operator==(const FilledPoint& o) const {
        return raw.x == o.raw.x && raw.y == o.raw.y && raw.z == o.raw.z && number == o.number;
    }
};
// Takes the row by value and returns it with the inserted points. key picks the stepped
// coordinate, p is the pitch and counter is the first number given to a new point. Keys are held
// as int64_t so rk + p cannot overflow near INT32_MAX.
std::vector<FilledPoint> FilledByInsertion(std::vector<FilledPoint> row, int32_t tagPOINT3D::*key,
                                           int64_t p, int32_t counter) {
    const bool alongX = key == &tagPOINT3D::x;
    auto at = [&](size_t i) { return int64_t{row[i].raw.*key}; };
    // Copies a point, sets its key coordinate and gives it the next number, so numbers follow
    // insertion order, not position.
    auto with = [&](tagPOINT3D raw, int64_t value) {
        raw.*key = static_cast<int32_t>(value);
        return FilledPoint{raw, counter++};
    };
    auto insert = [&](size_t i, FilledPoint v) {
        row.insert(row.begin() + static_cast<long>(i), v);
    };
    // skip lets at most one pair in a stretch of short steps be passed over: after a pass it is
    // false, so the next pair is handled normally and sets it again.
    bool skip = true;
    for (size_t i = 0; i + 1 < row.size(); ++i) {
        const tagPOINT3D r = row[i].raw, s = row[i + 1].raw;
        const int64_t rk = r.*key, sk = s.*key;
        // A pair whose own gap and previous gap are both below the pitch gets no look-ahead for a
        // wide gap. With pitch 10 and keys 0, 5, 8, 50, the pair 5 to 8 is passed over, so no
        // point is put past 8 for the wide gap, and the next pair fills 18, 28, 38, 48 from 8.
        if (i > 0 && skip && rk - at(i - 1) < p && sk - rk < p) {
            skip = false;
            continue;
        }
        skip = true;
        int64_t d = rk + p;
        // When the gap after the next point is wider than the pitch, this pair gets one new point
        // and its own gap is left unfilled; inserting at i + 2 leaves i in place, so the next pair
        // starts at s and meets the new point.
        if (i + 2 < row.size() && at(i + 2) - sk > p) {
            if (!alongX) {
                FilledPoint v = with(s, sk + p);
                // Along y the new point at sk + p keeps s's x only when the pair is exactly one
                // pitch apart; otherwise it takes r's x.
                v.raw.x = sk - rk == p ? s.x : r.x;
                insert(i + 2, v);
            } else {
                // Along x, an rk + p that lands on s moves one pitch on; the point then goes after
                // s if it falls before the point after s, or else between r and s. With keys 0,
                // 25, 60 and pitch 10, d = 10 lies between 0 and 25, so 10 is inserted before 25
                // with 25's other coordinates.
                d = d == sk ? sk + p : d;
                if (sk < d && d < at(i + 2)) {
                    insert(i + 2, with(s, d));
                } else if (rk < d && d < sk) {
                    insert(i + 1, with(s, d));
                }
            }
            continue;
        }
        // Ordinary case: points at rk + p, rk + 2p and on below sk copy r's other coordinates; ++i
        // steps past each one, so the outer ++i lands on s. A gap of at most p inserts nothing.
        for (; d < sk; d += p) {
            insert(++i, with(r, d));
        }
    }
    return row;
}

TEST(RowAlgorithms, GapFillOfLongRowsWithGapsOfEveryWidthFollowsTheRule) {
    // Fixed seed, so every run builds the same rows.
    std::mt19937 random(17);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Rounds alternate between x and y, and rows grow by ten points a round, from 20 to 410.
        const bool alongX = round % 2 == 0;
        int32_t tagPOINT3D::*key = alongX ? &tagPOINT3D::x : &tagPOINT3D::y;
        const int32_t pitch = 10;
        // Steps below, at and over the pitch, and some wide ones.
        Line line;
        std::vector<FilledPoint> row;
        int32_t k = static_cast<int32_t>(random() % 50);
        for (int i = 0; i < 20 + round * 10; ++i) {
            const int32_t other = static_cast<int32_t>(random() % 7);
            const int32_t z = static_cast<int32_t>(random() % 100);
            const tagPOINT3D raw = alongX ? tagPOINT3D{k, other, z} : tagPOINT3D{other, k, z};
            line.Add(raw.x, raw.y, raw.z);
            row.push_back({raw, i});
            // Of the eight step kinds, three give 1 to 9, two give exactly the pitch and three
            // give 11 to 210, so short, exact and wide gaps all occur.
            const int step = static_cast<int>(random() % 8);
            k += step < 3 ? 1 + static_cast<int32_t>(random() % 9)
                          : (step < 5 ? pitch : static_cast<int32_t>(random() % 200) + 11);
        }
        // Keys are read before filling, since the fill changes the list.
        const std::vector<int32_t> keys = line.Values(key);
        int32_t counter = 1000;
        alongX ? line.list.GapFillX(pitch, &counter) : line.list.GapFillY(pitch, &counter);
        std::vector<FilledPoint> filled;
        for (INT_PTR i = 0; i < line.list.GetSize(); ++i) {
            filled.push_back({line.list[i]->m_ptRaw, line.list[i]->m_nNumber});
        }
        // The reference gets the same counter start, so inserted numbers must match too.
        const std::vector<FilledPoint> expected = FilledByInsertion(row, key, pitch, 1000);
        EXPECT_TRUE(filled == expected) << filled.size() << " " << expected.size();
        EXPECT_EQ(counter, 1000 + static_cast<int32_t>(expected.size() - row.size()));
        // Counted without a vertex made: the same size.
        EXPECT_EQ(CVertexPtrArray::GapFilledSize(keys, pitch, alongX, INT64_MAX),
                  static_cast<int64_t>(expected.size()));
    }
}

// Each x appears 1 to 4 times with y 0, 1 and so on; y = 0 everywhere afterwards shows that the
// first vertex of each run is the one kept.
TEST(RowAlgorithms, RemovingRepeatsOfALongRowKeepsTheFirstOfEachRun) {
    Line line;
    std::vector<int32_t> expected;
    for (int32_t x = 0; x < 300; ++x) {
        for (int32_t repeat = 0; repeat < 1 + x % 4; ++repeat) {
            line.Add(x, repeat, 0);
        }
        expected.push_back(x);
    }
    line.list.RemoveDuplicateX();
    EXPECT_EQ(line.Values(&tagPOINT3D::x), expected);
    EXPECT_EQ(line.Values(&tagPOINT3D::y), std::vector<int32_t>(300, 0));
}

TEST(RowAlgorithms, ReverseNegativeRuns) {
    struct Case {
        const char* what;
        std::vector<int32_t> z;
        std::vector<int32_t> expected; // original indexes in the new order
    };
    // A run is consecutive valid vertices with negative z, reversed in place; a run at the end
    // joins one at the start as a single run around the row. In the first case the run is indexes
    // 4, 5, 0, 1, and reversing it puts 1 and 0 at positions 4 and 5, and 5 and 4 at positions 0
    // and 1.
    const std::vector<Case> cases = {
        {"runs at both ends wrap", {-1, -2, 3, 4, -5, -6}, {5, 4, 2, 3, 1, 0}},
        {"inner run", {1, -2, -3, -4, 5}, {0, 3, 2, 1, 4}},
        {"start run only", {-1, -2, 3}, {1, 0, 2}},
        {"end run only", {1, -2, -3}, {0, 2, 1}},
        {"all negative", {-1, -2, -3}, {2, 1, 0}},
        {"none negative", {1, 2, 3}, {0, 1, 2}},
        {"single", {-1}, {0}},
    };
    for (const Case& c : cases) {
        Line line;
        for (size_t i = 0; i < c.z.size(); ++i) {
            // x holds the original index, so the x values after the call give the new order.
            line.Add(static_cast<int32_t>(i), 0, c.z[i]);
        }
        line.list.ReverseNegativeRuns();
        EXPECT_EQ(line.Values(&tagPOINT3D::x), c.expected) << c.what;
    }
    Line invalid; // an invalid point never counts as negative: it splits the run
    invalid.Add(0, 0, -1);
    invalid.Add(1, 0, -1);
    invalid.Add(2, 0, -1, FALSE);
    invalid.Add(3, 0, -1);
    invalid.Add(4, 0, 5);
    // Index 2 is invalid, so only 0 and 1 swap; 3 stands alone, and index 4 is positive, so
    // nothing wraps.
    invalid.list.ReverseNegativeRuns();
    EXPECT_EQ(invalid.Values(&tagPOINT3D::x), (std::vector<int32_t>{1, 0, 2, 3, 4}));
}

TEST(RowAlgorithms, SetFromArrayAndReverse) {
    CVertexArray row;
    row.SetSize(3);
    for (int i = 0; i < 3; ++i) {
        row[i].m_ptRaw.x = i;
    }
    CVertexPtrArray list;
    // SetFromArray returns the count and stores the addresses of the array's own elements, which
    // the array frees, so DeleteVertices is not called here.
    EXPECT_EQ(list.SetFromArray(row), 3);
    list.Reverse();
    EXPECT_EQ(list[0], &row[2]);
    EXPECT_EQ(list[2], &row[0]);
}

} // namespace
