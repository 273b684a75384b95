// Selection tests on one scan row.
#include "model/mesh/VertexArray.h"

#include "model/display/DisplayVertex.h"

namespace {

enum class WithoutView { Keep, Unselect };

// This is the shared loop of the three selections. Invalid, masked and, when asked, facetless
// vertices are left alone. A vertex found inside gets both its own flag and its display vertex
// set. One found outside is cleared only when replacing, so without bReplace the new hits are
// added to the old selection.
template <typename Inside>
void SelectWhere(CVertexArray& row, BOOL bReplace, BOOL bOnlyWithFacets, int screen,
                 WithoutView withoutView, Inside inside) {
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        CVertex& v = row.ElementAt(i);
        if (!v.IsValid() || v.IsMasked() || (bOnlyWithFacets && v.m_arFacets.IsEmpty())) {
            continue;
        }
        // A vertex with no display vertex has no pixel to test. The region and polygon selections
        // clear its flag, while the rectangle selection keeps it.
        if (v.m_pViewVertex == nullptr) {
            if (withoutView == WithoutView::Unselect) {
                v.SetFlag(VERTEX_SELECTED, FALSE);
            }
            continue;
        }
        const POINT pixel = DisplayVertexPixel(v.m_pViewVertex, screen);
        if (inside(pixel)) {
            v.SetFlag(VERTEX_SELECTED, TRUE);
            DisplayVertexSetSelected(v.m_pViewVertex, TRUE);
        } else if (bReplace) {
            v.SetFlag(VERTEX_SELECTED, FALSE);
            DisplayVertexSetSelected(v.m_pViewVertex, FALSE);
        }
    }
}

bool StrictlyBetween(int64_t v, int64_t a, int64_t b) {
    return (a < v && v < b) || (b < v && v < a);
}

} // namespace

bool PixelInPolygon(const POINT& pixel, const POINT* pts, int n) {
    if (pts == nullptr || n <= 0) {
        return false;
    }
    // Coordinates widen to 64 bits so the product in the crossing test cannot overflow.
    const int64_t px = pixel.x, py = pixel.y;
    for (int j = 0; j < n; ++j) {
        if (pts[j].x == pixel.x && pts[j].y == pixel.y) {
            return true;
        }
    }
    int count = 0;
    POINT prev = pts[n - 1];
    // Counts crossings of a ray running right from the pixel, and an odd count means inside. For
    // the square (0,0),(10,0),(10,10),(0,10) and pixel (5,5), only the edge from (10,0) to (10,10)
    // crosses, at x 10, so the count is 1.
    for (int j = 0; j < n; ++j) {
        const POINT cur = pts[j];
        const POINT next = pts[(j + 1) % n];
        if (StrictlyBetween(py, prev.y, cur.y) &&
            px < prev.x + (py - prev.y) * (int64_t{cur.x} - prev.x) / (int64_t{cur.y} - prev.y)) {
            ++count;
        } else if (py == cur.y && cur.x >= px &&
                   ((next.y > py && prev.y < py) || (next.y < py && prev.y > py))) {
            // A corner lying exactly on the pixel's row, at or right of it, counts once when its
            // neighbours are on opposite sides, because the strict edge test skips both edges that
            // end there.
            ++count;
        }
        prev = cur;
    }
    return count % 2 == 1;
}

void CVertexArray::SelectInScreenRect(const CLRect& rect, BOOL bReplace, BOOL bOnlyWithFacets,
                                      int screen) {
    SelectWhere(*this, bReplace, bOnlyWithFacets, screen, WithoutView::Keep, [&](POINT p) {
        return rect.left <= p.x && p.x <= rect.right && rect.top <= p.y && p.y <= rect.bottom;
    });
}

void CVertexArray::SelectInRegion(const IPixelRegion& region, BOOL bReplace, BOOL bOnlyWithFacets,
                                  int screen) {
    SelectWhere(*this, bReplace, bOnlyWithFacets, screen, WithoutView::Unselect,
                [&](POINT p) { return region.PtInRegion(p.x - 1, p.y - 1) != FALSE; });
}

void CVertexArray::SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace,
                                   BOOL bOnlyWithFacets, int screen) {
    SelectWhere(*this, bReplace, bOnlyWithFacets, screen, WithoutView::Unselect,
                [&](POINT p) { return PixelInPolygon(p, pPoints, nPoints); });
}

// Every vertex loses its flag, invalid and masked ones included; only a valid, unmasked vertex
// with a display vertex has that display vertex cleared.
void CVertexArray::ClearSelection() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        CVertex& v = ElementAt(i);
        v.SetFlag(VERTEX_SELECTED, FALSE);
        if (v.IsValid() && !v.IsMasked() && v.m_pViewVertex != nullptr) {
            DisplayVertexSetSelected(v.m_pViewVertex, FALSE);
        }
    }
}
