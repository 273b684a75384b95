// The drawn path of a rotary line over the scanned surface.
#include "app/selection/RotaryLinePath.h"

#include "app/selection/RotaryRawGrid.h"
#include "model/objects/ObjComplex.h"

#include <cstdint>

namespace {

RawPoint PointOf(const int raw[3]) {
    return {raw[0], raw[1], raw[2]};
}

// The integer step between a and b where the key, running from ka to kb,
// reaches k; a itself when the keys do not differ (no division by zero).
int Between(double a, double b, double ka, double kb, double k) {
    const auto ia = static_cast<int64_t>(a);
    const auto ib = static_cast<int64_t>(b);
    const auto ika = static_cast<int64_t>(ka);
    const auto ikb = static_cast<int64_t>(kb);
    if (ikb == ika) {
        return static_cast<int>(ia);
    }
    return static_cast<int>(ia + (ib - ia) * (static_cast<int64_t>(k) - ika) / (ikb - ika));
}

// The point of column c at height h between rows r and r + 1.
RawPoint AtHeight(const CRotaryRawGrid& grid, int r, int c, int h) {
    const RawStep lower = grid.Raw(r, c);
    const RawStep upper = grid.Raw(r + 1, c);
    return {Between(lower[0], upper[0], lower[1], upper[1], h), h,
            Between(lower[2], upper[2], lower[1], upper[1], h)};
}

// A rotary object: from the column after the start's interval to the column
// before the end's, wrapping through column 0 where the line passes the end
// of the revolution.
void AddRotaryRing(const CRotaryRawGrid& grid, const int start[3], const int end[3],
                   std::vector<RawPointList>& lists) {
    const int r = grid.FindRowPair(start[1]);
    if (r < 0) {
        return;
    }
    const int js = grid.FindColumn(r, start[0], false);
    const int je = grid.FindColumn(r, end[0], false);
    if (js < 0 || je < 0) {
        return;
    }
    RawPointList list{PointOf(start)};
    if (!(start[0] < end[0] && js == je)) {
        const int n = grid.Columns(r);
        const int first = js % n;
        const int last = je - 1;
        const int count = ((last - first) % n + n) % n + 1;
        for (int k = 0, c = first; k < count; ++k, c = (c + 1) % n) {
            if (grid.IsValid(r, c) && grid.IsValid(r + 1, c)) {
                list.push_back(AtHeight(grid, r, c, start[1]));
            }
        }
    }
    list.push_back(PointOf(end));
    lists.push_back(list);
}

// Another object: the columns whose angle, taken from the start forwards,
// lies within the line. A run of such columns gets the start in front where
// the line enters the data and the end behind where it leaves it; a run
// through the last column and one from column 0 are the two parts of a line
// over the end of the revolution.
void AddOtherRing(const CRotaryRawGrid& grid, const int start[3], const int end[3],
                  std::vector<RawPointList>& lists) {
    const int r = grid.FindRowPair(start[1]);
    if (r < 0) {
        return;
    }
    const double revolution = grid.Revolution();
    const auto fromStart = [&](double angle) {
        const double rel = angle - start[0];
        return rel < 0 ? rel + revolution : rel;
    };
    const double length = fromStart(end[0]);
    const int n = grid.Columns(r);
    const auto onLine = [&](int c) {
        return c >= 0 && c < n && grid.Columns(r + 1) > c && fromStart(grid.Raw(r, c)[0]) <= length;
    };
    for (int c = 0; c < n;) {
        if (!onLine(c) || !grid.IsValid(r, c) || !grid.IsValid(r + 1, c)) {
            ++c;
            continue;
        }
        RawPointList list;
        if (c > 0 && !onLine(c - 1)) {
            list.push_back(PointOf(start));
        }
        for (; c < n && onLine(c) && grid.IsValid(r, c) && grid.IsValid(r + 1, c); ++c) {
            list.push_back(AtHeight(grid, r, c, start[1]));
        }
        if (c < n && !onLine(c)) {
            list.push_back(PointOf(end));
        }
        lists.push_back(list);
    }
}

// The row pair of column d whose heights bracket h, or -1.
int RowPairAt(const CRotaryRawGrid& grid, int d, int h) {
    for (int r = 0; r + 1 < grid.Rows(); ++r) {
        if (grid.IsValid(r, d) && grid.IsValid(r + 1, d) && grid.Raw(r, d)[1] <= h &&
            h <= grid.Raw(r + 1, d)[1]) {
            return r;
        }
    }
    return -1;
}

} // namespace

std::vector<RawPointList> RotaryRingPath(C3DObjComplex& objects, const tagSCANMODEINFO& mode,
                                         const int start[3], const int end[3]) {
    std::vector<RawPointList> lists;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (C3DObject* object = objects.GetAt(i)) {
            const CRotaryRawGrid grid(*object, mode, ObjectRotationOf(&objects));
            if (grid.OwnSteps()) {
                AddRotaryRing(grid, start, end, lists);
            } else {
                AddOtherRing(grid, start, end, lists);
            }
        }
    }
    return lists;
}

std::vector<RawPointList> RotaryHeightPath(C3DObject* pStartObject, const tagSCANMODEINFO& mode,
                                           const int start[3], const int end[3],
                                           const float* objRot) {
    RawPointList list{PointOf(start)};
    if (pStartObject != nullptr) {
        const CRotaryRawGrid grid(*pStartObject, mode, objRot);
        const int angle = start[0];
        const int j = grid.Rows() > 1 ? grid.FindColumnOrStraddle(0, angle) : -1;
        const int d = j - 1;
        const int from = j > 0 ? RowPairAt(grid, d, start[1]) : -1;
        const int to = j > 0 ? RowPairAt(grid, d, end[1]) : -1;
        if (from >= 0 && to >= 0 && from != to) {
            // Upwards the rows above the start's pair up to the end's pair's
            // upper row; downwards the start's pair's lower row down.
            const int step = to > from ? 1 : -1;
            const int firstRow = to > from ? from + 1 : from;
            const int lastRow = to > from ? to : to + 1;
            for (int k = firstRow;; k += step) {
                const int n = grid.Columns(k);
                const int d1 = (d + 1) % n;
                if (grid.IsValid(k, d) && grid.IsValid(k, d1)) {
                    const RawStep a = grid.Raw(k, d);
                    const RawStep b = grid.Raw(k, d1);
                    const double bAngle = d1 == 0 && b[0] == 0 ? grid.Revolution() : b[0];
                    list.push_back({angle, Between(a[1], b[1], a[0], bAngle, angle),
                                    Between(a[2], b[2], a[0], bAngle, angle)});
                }
                if (k == lastRow) {
                    break;
                }
            }
        }
    }
    list.push_back(PointOf(end));
    return {list};
}
