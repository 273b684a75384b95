// Facets inside rectangles: the rectangles are placed once in a grid of
// buckets, and each facet asks only the rectangles of the bucket its lowest
// corner falls in.
#include "model/mesh/FacetsInRects.h"

#include "model/mesh/Vertex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

// The extent of a facet's corners in raw x and y.
struct Extent {
    int32_t left, top, right, bottom;
};

// False for a facet with a null corner, which no rectangle holds.
bool CornerExtent(const CFacet& facet, Extent* pExtent) {
    const int n = facet.GetCornerCount();
    for (int k = 0; k < n; ++k) {
        const CVertex* v = facet.m_pVertex[k];
        if (v == nullptr) {
            return false;
        }
        const int32_t x = v->m_ptRaw.x;
        const int32_t y = v->m_ptRaw.y;
        if (k == 0) {
            *pExtent = Extent{x, y, x, y};
        } else {
            pExtent->left = std::min(pExtent->left, x);
            pExtent->right = std::max(pExtent->right, x);
            pExtent->top = std::min(pExtent->top, y);
            pExtent->bottom = std::max(pExtent->bottom, y);
        }
    }
    return true;
}

bool Holds(const CLRect& rect, const Extent& e) {
    return rect.left <= e.left && e.right <= rect.right && rect.top <= e.top &&
           e.bottom <= rect.bottom;
}

bool IsEmpty(const CLRect& rect) {
    return rect.left > rect.right || rect.top > rect.bottom;
}

// One axis of the bucket grid: the range the rectangles cover along it, cut
// into equal spans.
struct BucketAxis {
    int64_t first = 0; // lowest coordinate
    int64_t last = 0;  // highest coordinate
    int64_t span = 1;  // coordinates per bucket
    int64_t count = 1; // buckets

    int64_t Length() const { return last - first + 1; }
    void Divide(int64_t buckets) {
        buckets = std::clamp<int64_t>(buckets, 1, Length());
        span = (Length() + buckets - 1) / buckets;
        count = (Length() + span - 1) / span;
    }
    bool Covers(int64_t coordinate) const { return first <= coordinate && coordinate <= last; }
    int64_t BucketOf(int64_t coordinate) const { return (coordinate - first) / span; }
};

// The rectangles (none empty) placed in every bucket they reach. The
// buckets are about as large as the average rectangle, and a few times as
// many as the rectangles at most.
class CRectBuckets {
public:
    explicit CRectBuckets(const std::vector<CLRect>& rects) : m_rects(rects) {
        m_x.first = m_x.last = rects.front().left;
        m_y.first = m_y.last = rects.front().top;
        double width = 0.0;
        double height = 0.0;
        for (const CLRect& r : rects) {
            m_x.first = std::min<int64_t>(m_x.first, r.left);
            m_x.last = std::max<int64_t>(m_x.last, r.right);
            m_y.first = std::min<int64_t>(m_y.first, r.top);
            m_y.last = std::max<int64_t>(m_y.last, r.bottom);
            width += static_cast<double>(int64_t{r.right} - r.left + 1);
            height += static_cast<double>(int64_t{r.bottom} - r.top + 1);
        }
        const double count = static_cast<double>(rects.size());
        double columns = static_cast<double>(m_x.Length()) / (width / count);
        double rows = static_cast<double>(m_y.Length()) / (height / count);
        const double most = 4.0 * count + 16.0;
        if (columns * rows > most) {
            const double shrink = std::sqrt(columns * rows / most);
            columns /= shrink;
            rows /= shrink;
        }
        m_x.Divide(std::llround(columns));
        m_y.Divide(std::llround(rows));

        m_first.assign(static_cast<size_t>(m_x.count * m_y.count) + 1, 0);
        ForEachPlacement([&](size_t bucket, uint32_t) { ++m_first[bucket + 1]; });
        for (size_t b = 1; b < m_first.size(); ++b) {
            m_first[b] += m_first[b - 1];
        }
        m_members.resize(m_first.back());
        std::vector<size_t> next(m_first.begin(), m_first.end() - 1);
        ForEachPlacement([&](size_t bucket, uint32_t r) { m_members[next[bucket]++] = r; });
    }

    // True when one of the rectangles holds the extent whole.
    bool AnyHolds(const Extent& e) const {
        if (!m_x.Covers(e.left) || !m_y.Covers(e.top)) {
            return false;
        }
        const auto bucket =
            static_cast<size_t>(m_y.BucketOf(e.top) * m_x.count + m_x.BucketOf(e.left));
        for (size_t k = m_first[bucket]; k < m_first[bucket + 1]; ++k) {
            if (Holds(m_rects[m_members[k]], e)) {
                return true;
            }
        }
        return false;
    }

private:
    // Visits each bucket a rectangle reaches, with the rectangle's index.
    template <typename Visit> void ForEachPlacement(Visit visit) const {
        for (size_t i = 0; i < m_rects.size(); ++i) {
            const CLRect& r = m_rects[i];
            for (int64_t row = m_y.BucketOf(r.top); row <= m_y.BucketOf(r.bottom); ++row) {
                for (int64_t column = m_x.BucketOf(r.left); column <= m_x.BucketOf(r.right);
                     ++column) {
                    visit(static_cast<size_t>(row * m_x.count + column), static_cast<uint32_t>(i));
                }
            }
        }
    }

    const std::vector<CLRect>& m_rects;
    BucketAxis m_x, m_y;
    std::vector<size_t> m_first;     // per bucket (row by row) its first member; then the end
    std::vector<uint32_t> m_members; // rectangle indexes, bucket by bucket
};

} // namespace

std::vector<bool> FacetsWithinRects(const CFacetArray& facets, const std::vector<CLRect>& rects) {
    std::vector<bool> inside(static_cast<size_t>(facets.GetSize()), false);
    if (rects.empty()) {
        return inside;
    }
    std::vector<CLRect> real;
    std::copy_if(rects.begin(), rects.end(), std::back_inserter(real),
                 [](const CLRect& r) { return !IsEmpty(r); });
    const std::unique_ptr<CRectBuckets> buckets =
        real.empty() ? nullptr : std::make_unique<CRectBuckets>(real);
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        Extent extent{};
        if (facets[i].GetCornerCount() == 0) {
            inside[static_cast<size_t>(i)] = true;
        } else if (buckets != nullptr && CornerExtent(facets[i], &extent)) {
            inside[static_cast<size_t>(i)] = buckets->AnyHolds(extent);
        }
    }
    return inside;
}
