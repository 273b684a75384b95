/*
 * Loads a bitmap resource once and draws it onto a device context through a temporary memory DC.
 * Load records success in m_bLoaded. GetSize and Draw treat the object as empty until a load
 * succeeds, so a failed Load makes later draws return FALSE.
 */
#include "app/dialogs/Dib.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"

BOOL CDib::Load(UINT id) {
    // A failed load clears the flag, so a picture loaded earlier counts as gone.
    m_bLoaded = LoadBitmapResource(m_bitmap, id) != FALSE;
    return m_bLoaded ? TRUE : FALSE;
}

CSize CDib::GetSize() const {
    return m_bLoaded ? m_bitmap.GetSize() : CSize(0, 0);
}

BOOL CDib::Draw(CDC* dc, const RECT* destination, const RECT* source, DWORD rop) {
    if (!m_bLoaded || dc == nullptr)
        return FALSE;
    const CSize size = GetSize();
    // With both rectangles null, the whole picture is copied one to one at the origin.
    const CRect src = source != nullptr ? CRect(*source) : CRect(0, 0, size.cx, size.cy);
    const CRect dst =
        destination != nullptr ? CRect(*destination) : CRect(0, 0, src.Width(), src.Height());
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return FALSE;
    CBitmap* old = memory.SelectObject(&m_bitmap);
    BOOL drawn;
    // Equal sizes take the plain copy; any difference, including a mirrored negative width, goes
    // through StretchBlt.
    if (dst.Width() == src.Width() && dst.Height() == src.Height())
        drawn = dc->BitBlt(dst.left, dst.top, dst.Width(), dst.Height(), &memory, src.left, src.top,
                           rop);
    else
        drawn = dc->StretchBlt(dst.left, dst.top, dst.Width(), dst.Height(), &memory, src.left,
                               src.top, src.Width(), src.Height(), rop);
    // The old bitmap is selected back before the memory DC is destroyed at the end of the scope.
    memory.SelectObject(old);
    return drawn;
}
