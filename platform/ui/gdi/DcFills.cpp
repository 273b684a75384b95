// Rectangle fills and frames of a device context: brushes, solid colours,
// inversion, 3D frames, frame controls and the focus rectangle.
#include "platform/ui/qt/DcDrawing.h"

using namespace ui::dc;

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    // Only the brush's colour is used: any style other than BS_NULL fills solid.
    if (brush == nullptr || brush->m_nStyle == BS_NULL) {
        return;
    }
    FillSolidRect(rect, brush->m_color);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    const CRect r(*rect);
    // Colour bits above the low 24 are dropped, and the fill always copies, whatever ROP2 mode the
    // DC has.
    m_impl->Fill(m_impl->Surface(), QRect(r.left, r.top, r.Width(), r.Height()), color & 0xFFFFFF,
                 R2_COPYPEN);
    m_impl->Changed();
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (brush == nullptr || brush->m_nStyle == BS_NULL) {
        return;
    }
    const CRect r(*rect);
    const ui::PixelSurface s = m_impl->Surface();
    const COLORREF c = brush->m_color;
    m_impl->Fill(s, QRect(r.left, r.top, r.Width(), 1), c, R2_COPYPEN);
    m_impl->Fill(s, QRect(r.left, r.bottom - 1, r.Width(), 1), c, R2_COPYPEN);
    // The sides start at top + 1 and are Height() - 2 long, so they stop short of the top and
    // bottom rows.
    m_impl->Fill(s, QRect(r.left, r.top + 1, 1, r.Height() - 2), c, R2_COPYPEN);
    m_impl->Fill(s, QRect(r.right - 1, r.top + 1, 1, r.Height() - 2), c, R2_COPYPEN);
    m_impl->Changed();
}

void CDC::InvertRect(const RECT* rect) {
    const CRect r(*rect);
    // The colour passed is 0 and the fill uses the R2_NOT mode.
    m_impl->Fill(m_impl->Surface(), QRect(r.left, r.top, r.Width(), r.Height()), 0, R2_NOT);
    m_impl->Changed();
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    const CRect r(*rect);
    // The top-left colour skips the last pixel of the top row and left column, so the bottom-right
    // colour owns both odd corners; for (0,0,4,3) the top row is x 0..2 and the right column x 3,
    // y 0..2.
    FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
    FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

BOOL CDC::DrawFrameControl(const RECT* rect, UINT type, UINT state) {
    // Only push buttons are drawn; every other type or state returns FALSE and draws nothing.
    if (rect == nullptr || type != DFC_BUTTON || (state & DFCS_BUTTONPUSH) == 0) {
        return FALSE;
    }
    CRect r(*rect);
    FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    if (state & DFCS_PUSHED) {
        Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return TRUE;
    }
    // An unpushed button has two frames: highlight and black outside, then 3D light and shadow one
    // pixel in.
    Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(0, 0, 0));
    r.DeflateRect(1, 1);
    Draw3dRect(&r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    return TRUE;
}

void CDC::DrawFocusRect(const RECT* rect) {
    const CRect r(*rect);
    if (r.Width() <= 0 || r.Height() <= 0) {
        return;
    }
    // Every second pixel from the rectangle's corner, of those in the
    // drawable part only.
    const QRect drawable = m_impl->DrawableBounds(m_impl->Surface());
    auto from = [](int start, int low) {
        // Gives the first coordinate at or past low that keeps start's parity, so the dots stay in
        // phase with the corner; start 3, low 8 gives 3 + 6 = 9.
        return low <= start ? start : start + (low - start + 1) / 2 * 2;
    };
    // XOR with 0xFFFFFF inverts the colour, so drawing the same focus rectangle twice restores the
    // pixels.
    auto invert = [this](int x, int y) { SetPixel(x, y, GetPixel(x, y) ^ 0xFFFFFF); };
    const int xEnd = std::min(r.right, drawable.right() + 1);
    for (int x = from(r.left, drawable.left()); x < xEnd; x += 2) {
        AddRasterWork(2);
        invert(x, r.top);
        // A one-pixel-high rectangle's bottom row is its top row, which must not be inverted back.
        if (r.bottom - 1 > r.top) {
            invert(x, r.bottom - 1);
        }
    }
    // The sides start at top + 2 and stop before bottom - 1, so the corner rows the first loop
    // toggled are not toggled again.
    const int yEnd = std::min(r.bottom - 1, drawable.bottom() + 1);
    for (int y = from(r.top + 2, drawable.top()); y < yEnd; y += 2) {
        AddRasterWork(2);
        invert(r.left, y);
        if (r.right - 1 > r.left) {
            invert(r.right - 1, y);
        }
    }
}
