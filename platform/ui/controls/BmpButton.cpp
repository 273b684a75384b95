/*
 * Loads the button's up, down, focus, disabled and mask bitmaps from resources and paints an
 * owner-drawn button from them. LoadBitmaps must run before DrawItem, which draws nothing until
 * the up bitmap is loaded. DrawItem picks a face from the item's action and state flags, lays it
 * over the dialog through the mask when there is one, then passes the pressed and disabled flags
 * to DrawCaption for the text.
 */
#include "platform/ui/controls/BmpButton.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/SysColor.h"

namespace {

bool Loaded(const CBitmap& bitmap) {
    return bitmap.m_pixels != nullptr;
}

} // namespace

// All five bitmaps are cleared first, so a reload with fewer ids keeps no face from an earlier
// call; the first load that fails returns 0 and keeps whatever loaded before it.
BOOL CBmpButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled, UINT mask) {
    for (CBitmap* bitmap :
         {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled, &m_bitmapMask}) {
        bitmap->DeleteObject();
    }
    if (!LoadBitmapResource(m_bitmap, up, LR_LOADMAP3DCOLORS)) {
        return 0;
    }
    // The mask is loaded without colour mapping, so its black and white stay as stored for the
    // SRCAND and SRCPAINT pair below.
    const struct {
        UINT id;
        CBitmap* bitmap;
        UINT flags;
    } others[] = {{down, &m_bitmapSel, LR_LOADMAP3DCOLORS},
                  {focus, &m_bitmapFocus, LR_LOADMAP3DCOLORS},
                  {disabled, &m_bitmapDisabled, LR_LOADMAP3DCOLORS},
                  {mask, &m_bitmapMask, 0}};
    for (const auto& other : others) {
        if (other.id != 0 && !LoadBitmapResource(*other.bitmap, other.id, other.flags)) {
            return 0;
        }
    }
    return 1;
}

CSize CBmpButton::GetSize() const {
    return m_bitmap.GetSize();
}

void CBmpButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    if (drawItem == nullptr || drawItem->pDC == nullptr || !Loaded(m_bitmap)) {
        return;
    }
    CDC* dc = drawItem->pDC;
    const CSize size = GetSize();
    const int x = drawItem->rcItem.left;
    const int y = drawItem->rcItem.top;
    const UINT state = drawItem->itemState;
    CBitmap* image = &m_bitmap;
    // Example: ODA_SELECT with ODS_SELECTED|ODS_FOCUS gives the down image; the same state under
    // ODA_DRAWENTIRE gives the focus image, because only the select branch looks at ODS_SELECTED.
    if (drawItem->itemAction & ODA_SELECT) {
        if (state & ODS_SELECTED) {
            image = &m_bitmapSel;
        } else if (state & ODS_FOCUS) {
            image = &m_bitmapFocus;
        }
    } else if (state & ODS_DISABLED) {
        image = &m_bitmapDisabled;
    } else if (state & ODS_FOCUS) {
        image = &m_bitmapFocus;
    }
    // The state the image stands for, also when a missing image falls back to up.
    const bool pressed = image == &m_bitmapSel;
    const bool disabled = image == &m_bitmapDisabled;
    if (!Loaded(*image)) {
        image = &m_bitmap;
    }

    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) {
        return;
    }
    CBitmap* old = nullptr;
    if (Loaded(m_bitmapMask)) {
        old = memory.SelectObject(&m_bitmapMask);
        // SRCAND turns the dialog black where the mask is black and keeps it where the mask is
        // white; the SRCPAINT below then ORs the image in.
        dc->BitBlt(x, y, size.cx, size.cy, &memory, 0, 0, SRCAND);
        memory.SelectObject(image);
    } else {
        old = memory.SelectObject(image);
    }
    dc->BitBlt(x, y, size.cx, size.cy, &memory, 0, 0, SRCPAINT);
    // The memory DC's first bitmap goes back before the DC is destroyed, so no button bitmap stays
    // selected into it.
    memory.SelectObject(old);
    DrawCaption(*dc, x, y, pressed, disabled);
}

void CBmpButton::DrawCaption(CDC& dc, int x, int y, bool pressed, bool disabled) {
    const std::string text = GetWindowText();
    if (m_captionArea.IsRectEmpty() || text.empty()) {
        return;
    }
    CFont* oldFont = nullptr;
    if (CFont* font = GetFont()) {
        oldFont = dc.SelectObject(font);
    }
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour =
        dc.SetTextColor(GetSysColor(disabled ? COLOR_3DSHADOW : COLOR_BTNTEXT));
    const CSize extent = dc.GetTextExtent(text);
    const int shift = pressed ? 1 : 0;
    // Example: a 60x20 area at (10,5) with 40x12 text puts the text 20 right and 9 down from the
    // face's corner, or 21 and 10 when pressed.
    dc.TextOut(x + m_captionArea.left + (m_captionArea.Width() - extent.cx) / 2 + shift,
               y + m_captionArea.top + (m_captionArea.Height() - extent.cy) / 2 + shift, text);
    // Colour, mode and font are put back so the caller's DC is left as it was given.
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    if (oldFont != nullptr) {
        dc.SelectObject(oldFont);
    }
}
