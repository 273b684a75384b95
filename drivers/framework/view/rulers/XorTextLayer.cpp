/*
 * Writes ruler labels onto a picture by XOR. Create readies a black off-screen layer in the label
 * font and colour, and Label draws each text there and inverts its rectangle onto the target,
 * where the black around the glyphs leaves pixels unchanged.
 */
#include "drivers/framework/view/rulers/XorTextLayer.h"

#include <algorithm>

// The old bitmap and font are put back only after a successful Create, so a failed Create leaves
// nothing to restore.
CXorTextLayer::~CXorTextLayer() {
    if (m_bReady) {
        m_layer.SelectObject(m_pOldFont);
        m_layer.SelectObject(m_pOldBitmap);
    }
}

BOOL CXorTextLayer::Create(CDC* dc, int width, int height, CFont* font, COLORREF colour) {
    // A zero or negative size is raised to 1, so the bitmap can still be made.
    m_nWidth = std::max(width, 1);
    m_nHeight = std::max(height, 1);
    if (!m_layer.CreateCompatibleDC(dc) ||
        !m_bitmap.CreateCompatibleBitmap(dc, m_nWidth, m_nHeight)) {
        return FALSE;
    }
    m_pOldBitmap = m_layer.SelectObject(&m_bitmap);
    m_pOldFont = m_layer.SelectObject(font);
    m_layer.FillSolidRect(0, 0, m_nWidth, m_nHeight, RGB(0, 0, 0));
    m_layer.SetTextColor(colour);
    // A transparent background keeps the layer black around each glyph, which SRCINVERT treats as
    // no change.
    m_layer.SetBkMode(TRANSPARENT);
    m_layer.SetTextAlign(TA_LEFT | TA_TOP);
    m_bReady = TRUE;
    return TRUE;
}

CSize CXorTextLayer::Measure(const std::string& text) const {
    return m_layer.GetTextExtent(text);
}

void CXorTextLayer::Label(CDC* dc, int x, int y, const std::string& text) {
    if (!m_bReady) {
        return;
    }
    const CSize size = Measure(text);
    // The layer is cleared under the label first, so an earlier label that
    // overlapped it is not copied a second time.
    m_layer.FillSolidRect(x, y, size.cx, size.cy, RGB(0, 0, 0));
    m_layer.TextOut(x, y, text);
    dc->BitBlt(x, y, size.cx, size.cy, &m_layer, x, y, SRCINVERT);
}
