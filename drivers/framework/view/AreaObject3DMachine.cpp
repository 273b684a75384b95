/*
 * Implements the drawing helpers of the machine-volume area objects: a scoped brush selection,
 * closed polygon drawing, the side face between two corner rectangles and the shade of a face seen
 * from behind. DrawPolygon selects a solid pen and a CFillBrush, collects the list's pixels and
 * draws one closed polygon, then restores the brush and the pen in reverse order. Reset moves the
 * area onto the hard clip corners.
 */
#include "drivers/framework/view/AreaObject3DMachine.h"

#include "platform/ui/gdi/Dc.h"

CAreaObject3DMachine::CFillBrush::CFillBrush(CDC* dc, const COLORREF* colour) : m_dc(dc) {
    if (colour != nullptr) {
        m_brush.CreateSolidBrush(*colour);
        // m_old holds the brush that was selected before, and the destructor selects it again.
        m_old = m_dc->SelectObject(&m_brush);
    } else {
        m_old = m_dc->SelectStockObject(HOLLOW_BRUSH);
    }
}

CAreaObject3DMachine::CFillBrush::~CFillBrush() {
    m_dc->SelectObject(m_old);
}

void CAreaObject3DMachine::DrawClosed(CDC* dc, const std::vector<POINT>& points) {
    if (!points.empty()) {
        dc->Polygon(points.data(), static_cast<int>(points.size()));
    }
}

std::vector<POINT> CAreaObject3DMachine::SideFace(const CVertexArray& a, const CVertexArray& b,
                                                  int i, int j) {
    return {PixelOf(a.GetAt(i)), PixelOf(b.GetAt(i)), PixelOf(b.GetAt(j)), PixelOf(a.GetAt(j))};
}

void CAreaObject3DMachine::Reset() {
    // The clip corners only arrive with Attach; before that there is nothing to reset to.
    if (m_pClipMin == nullptr || m_pClipMax == nullptr) {
        return;
    }
    SetPoint(0, m_pClipMin);
    SetPoint(1, m_pClipMax);
    Recalc();
}

COLORREF CAreaObject3DMachine::FacingColour(const CVertexArray& list, COLORREF colour,
                                            Facing facing) {
    if (list.GetSize() < 3) {
        return colour;
    }
    bool behind;
    if (facing == Facing::Pixels) {
        const int* a = list.GetAt(0).screen;
        const int* b = list.GetAt(1).screen;
        const int* c = list.GetAt(2).screen;
        // The cross product is taken in 64 bits, so large pixel coordinates do not overflow int in
        // the multiplication.
        const long long e1x = b[0] - a[0], e1y = b[1] - a[1];
        const long long e2x = c[0] - b[0], e2y = c[1] - b[1];
        // A(0,0), B(10,0), C(10,10) gives 10*10 - 0*0 = 100, which is front facing; in the reverse
        // order, C, B, A, it gives -100, which is behind.
        behind = e1x * e2y - e1y * e2x < 0;
    } else {
        const float* a = list.GetAt(0).ndc;
        const float* b = list.GetAt(1).ndc;
        const float* c = list.GetAt(2).ndc;
        const double e1x = double(b[0]) - a[0], e1y = double(b[1]) - a[1];
        const double e2x = double(c[0]) - b[0], e2y = double(c[1]) - b[1];
        behind = e1x * e2y - e1y * e2x < 0;
    }
    if (behind) {
        // Each byte is halved, so a pale yellow fill of 0xA0FFFF becomes 0x507F7F.
        return RGB(GetRValue(colour) >> 1, GetGValue(colour) >> 1, GetBValue(colour) >> 1);
    }
    return colour;
}

void CAreaObject3DMachine::DrawPolygon(CDC* dc, const CVertexArray& list, COLORREF pen,
                                       int penWidth, const COLORREF* brush, Facing facing) {
    COLORREF fill = 0;
    if (brush != nullptr) {
        fill = FacingColour(list, *brush, facing);
    }
    CPen solid(PS_SOLID, penWidth, pen);
    CPen* oldPen = dc->SelectObject(&solid);
    {
        CFillBrush fillBrush(dc, brush != nullptr ? &fill : nullptr);
        std::vector<POINT> points;
        points.reserve(static_cast<size_t>(list.GetSize()));
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            points.push_back(PixelOf(list.GetAt(i)));
        }
        DrawClosed(dc, points);
    }
    dc->SelectObject(oldPen);
}
