// CXorPen: a solid pen of a colour selected into a device context together
// with the XOR drawing mode for its scope, so that a line drawn twice
// leaves the picture as it was (the rulers of the 3D previews).
#pragma once

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

class CXorPen {
public:
    CXorPen(CDC* dc, COLORREF colour) : m_dc(dc), m_pen(PS_SOLID, 1, colour) {
        m_oldPen = m_dc->SelectObject(&m_pen);
        m_oldRop = m_dc->SetROP2(R2_XORPEN);
    }
    ~CXorPen() {
        m_dc->SetROP2(m_oldRop);
        m_dc->SelectObject(m_oldPen);
    }
    CXorPen(const CXorPen&) = delete;
    CXorPen& operator=(const CXorPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_oldPen;
    int m_oldRop;
};
