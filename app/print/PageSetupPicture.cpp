// Layout, hit test and painting of the page setup's page picture.
#include "app/print/PageSetupPicture.h"

#include "platform/core/MulDiv.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/virtualdc/VirtualDC.h"

namespace {

// The page is inset on the left and top only; its right and bottom start at the frame's edges
// before the aspect fit.
constexpr int PAGE_INSET = 5; // frame to page, left and top
constexpr int SHADOW_OFFSET = 5;
constexpr int HANDLE_HALF = 5; // handles are 10 x 10

// Right and bottom are excluded, so a handle from HandleAt covers exactly 10 by 10 pixels.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Moved(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT HandleAt(int x, int y) {
    return RECT{x - HANDLE_HALF, y - HANDLE_HALF, x + HANDLE_HALF, y + HANDLE_HALF};
}

} // namespace

void CPageSetupPicture::Layout(const RECT& frame, SIZE paper, const RECT& printTwips) {
    m_rcFrame = frame;
    m_rcPage = RECT{frame.left + PAGE_INSET, frame.top + PAGE_INSET, frame.right, frame.bottom};
    const int width = m_rcPage.right - m_rcPage.left;
    const int height = m_rcPage.bottom - m_rcPage.top;
    // Keep the paper's aspect, from the top left.
    if (static_cast<long long>(height) * paper.cx > static_cast<long long>(width) * paper.cy) {
        m_rcPage.bottom = m_rcPage.top + MulDiv(paper.cy, width, paper.cx);
    } else {
        m_rcPage.right = m_rcPage.left + MulDiv(paper.cx, height, paper.cy);
    }
    m_rcShadow = Moved(m_rcPage, SHADOW_OFFSET, SHADOW_OFFSET);
    // One scale, taken from the widths, serves both axes, since the page keeps the paper's aspect.
    m_nPagePixels = m_rcPage.right - m_rcPage.left;
    m_nPaperTwips = paper.cx;
    const auto x = [this](int twips) {
        return m_rcPage.left + MulDiv(twips, m_nPagePixels, m_nPaperTwips);
    };
    const auto y = [this](int twips) {
        return m_rcPage.top + MulDiv(twips, m_nPagePixels, m_nPaperTwips);
    };
    m_rcPrintArea =
        RECT{x(printTwips.left), y(printTwips.top), x(printTwips.right), y(printTwips.bottom)};
    const RECT& a = m_rcPrintArea;
    // The order follows the hit codes TOP_LEFT to BOTTOM_RIGHT, because GetHandle indexes by hit
    // minus PAGESETUP_HIT_TOP_LEFT.
    m_rcHandles[0] = HandleAt(a.left, a.top);
    m_rcHandles[1] = HandleAt(a.right, a.top);
    m_rcHandles[2] = HandleAt(a.left, a.bottom);
    m_rcHandles[3] = HandleAt(a.right, a.bottom);
}

int CPageSetupPicture::HitTest(POINT point) const {
    // Handles are tested before the print area, so a point on a corner handle, which overlaps the
    // area, starts a resize rather than a move.
    for (int hit = PAGESETUP_HIT_TOP_LEFT; hit <= PAGESETUP_HIT_BOTTOM_RIGHT; ++hit) {
        if (Contains(GetHandle(hit), point)) {
            return hit;
        }
    }
    return Contains(m_rcPrintArea, point) ? PAGESETUP_HIT_MOVE : PAGESETUP_HIT_NONE;
}

int CPageSetupPicture::PixelsToTwips(int pixels) const {
    // A zero page width yields 0; before Layout both scale fields are 1, so pixels map one to one.
    return m_nPagePixels > 0 ? MulDiv(pixels, m_nPaperTwips, m_nPagePixels) : 0;
}

RECT CPageSetupPicture::GetArea() const {
    return RECT{m_rcFrame.left, m_rcFrame.top, m_rcFrame.right + SHADOW_OFFSET,
                m_rcFrame.bottom + SHADOW_OFFSET};
}

void CPageSetupPicture::Paint(CDC* dc) const {
    const RECT area = GetArea();
    CVirtualDC memory;
    // If the off-screen bitmap cannot be made, nothing is painted.
    if (!memory.Create(dc, &area)) {
        return;
    }
    // Drawn at the bitmap's origin, which is the area's top left.
    const auto local = [&area](const RECT& r) { return Moved(r, -area.left, -area.top); };
    const RECT all = local(area);
    memory.FillSolidRect(&all, GetSysColor(COLOR_BTNFACE));
    const RECT shadow = local(m_rcShadow);
    memory.FillSolidRect(&shadow, RGB(128, 128, 128)); // the stock grey brush's colour
    CGdiObject* oldPen = memory.SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = memory.SelectStockObject(WHITE_BRUSH);
    const RECT page = local(m_rcPage);
    memory.Rectangle(&page);
    memory.SelectStockObject(LTGRAY_BRUSH);
    const RECT print = local(m_rcPrintArea);
    memory.Rectangle(&print);
    // The diagonals cross the print area, ending at right - 1 and bottom - 1, the last column and
    // row a GDI Rectangle covers.
    memory.MoveTo(print.left, print.top);
    memory.LineTo(print.right - 1, print.bottom - 1);
    memory.MoveTo(print.right - 1, print.top);
    memory.LineTo(print.left, print.bottom - 1);
    // The handles are filled last, so they lie over the print area's border.
    for (const RECT& handle : m_rcHandles) {
        const RECT square = local(handle);
        memory.FillSolidRect(&square, RGB(0, 0, 0));
    }
    // The original pen and brush go back into the memory context before the copy.
    memory.SelectObject(oldPen);
    memory.SelectObject(oldBrush);
    // The whole picture reaches the screen in one copy, so it never shows half drawn.
    memory.BlitTo(dc, &area, SRCCOPY);
}
