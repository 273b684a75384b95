/*
 * Draws one image of the strip onto a bitmap filled with the mask colour and writes the button's
 * caption over it. The bitmap is then added to a one-image list with that mask colour and an icon
 * is extracted from it, so pixels left in the mask colour become transparent.
 */
#include "drivers/framework/setarea/CaptionedIcon.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/windows/Wnd.h"

#include <string>

HICON CreateCaptionedIcon(const CImageList& strip, int index, const CWnd& button,
                          COLORREF maskColor) {
    if (index < 0 || index >= strip.GetImageCount()) {
        return nullptr;
    }
    const CSize size = strip.GetImageSize();
    CDC dc;
    CBitmap picture;
    if (!dc.CreateCompatibleDC(nullptr) || !picture.CreateCompatibleBitmap(&dc, size.cx, size.cy)) {
        return nullptr;
    }
    CBitmap* oldBitmap = dc.SelectObject(&picture);
    dc.FillSolidRect(0, 0, size.cx, size.cy, maskColor);
    strip.Draw(&dc, index, POINT{0, 0}, ILD_TRANSPARENT);
    CFont* oldFont = button.GetFont() != nullptr ? dc.SelectObject(button.GetFont()) : nullptr;
    const std::string caption = button.GetWindowText();
    const CSize extent = dc.GetTextExtent(caption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Centred by text extent: a 32-pixel-wide image and a 10-pixel-wide caption start the text at
    // x 11.
    dc.TextOut((size.cx - extent.cx) / 2, (size.cy - extent.cy) / 2, caption);
    if (oldFont != nullptr) {
        dc.SelectObject(oldFont);
    }
    // The original font and bitmap are selected back before the bitmap is added to the image list.
    dc.SelectObject(oldBitmap);
    CImageList one;
    if (!one.Create(size.cx, size.cy) || one.Add(&picture, maskColor) < 0) {
        return nullptr;
    }
    return one.ExtractIcon(0);
}
