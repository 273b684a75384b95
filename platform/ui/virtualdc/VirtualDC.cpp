/*
 * Keeps a bitmap compatible with a reference device selected into a memory DC. Create reuses the
 * bitmap when the rectangle's inclusive size is unchanged, and otherwise releases it and makes a
 * new one. The blits copy the bitmap out. m_pOldBitmap remembers what the bitmap replaced, so that
 * object can be put back before the bitmap is deleted.
 */
#include "platform/ui/virtualdc/VirtualDC.h"

CVirtualDC::~CVirtualDC() {
    DeleteMemoryDC();
    m_bitmap.DeleteObject();
}

BOOL CVirtualDC::KeepOrReleaseBitmap(const RECT* rect) {
    m_rect = *rect;
    if (HasBitmap()) {
        const CSize size = m_bitmap.GetSize();
        // Sizes are inclusive: {0, 0, 99, 49} needs 100 x 50, so a 100 x 50 bitmap is kept with
        // its pixels.
        if (size.cx == RectWidth(m_rect) && size.cy == RectHeight(m_rect)) {
            return TRUE;
        }
    }
    // The bitmap is put out of the DC before it is deleted, so the DC never holds a deleted
    // bitmap.
    if (m_pOldBitmap != nullptr) {
        SelectObject(m_pOldBitmap);
        m_pOldBitmap = nullptr;
    }
    m_bitmap.DeleteObject();
    return FALSE;
}

void CVirtualDC::SelectBitmapIntoDC(CDC* reference) {
    if (!m_bHasDC) {
        CreateCompatibleDC(reference);
        m_bHasDC = TRUE;
    }
    m_pOldBitmap = SelectObject(&m_bitmap);
}

void CVirtualDC::DeleteMemoryDC() {
    if (m_bHasDC) {
        // The replaced bitmap belonged to the DC being deleted, so there is nothing left to
        // restore it into.
        m_pOldBitmap = nullptr;
        DeleteDC();
        m_bHasDC = FALSE;
    }
}

BOOL CVirtualDC::Create(CDC* reference, const RECT* rect) {
    if (reference == nullptr || rect == nullptr) {
        return FALSE;
    }
    if (KeepOrReleaseBitmap(rect)) {
        return TRUE;
    }
    if (!m_bitmap.CreateCompatibleBitmap(reference, RectWidth(m_rect), RectHeight(m_rect))) {
        return FALSE;
    }
    SelectBitmapIntoDC(reference);
    return TRUE;
}

void CVirtualDC::Destroy() {
    DeleteMemoryDC();
    m_bitmap.DeleteObject();
}

BOOL CVirtualDC::BlitAll(CDC* target) {
    if (!HasBitmap() || target == nullptr) {
        return FALSE;
    }
    const CSize size = m_bitmap.GetSize();
    return target->BitBlt(0, 0, size.cx, size.cy, this, 0, 0, SRCCOPY);
}

BOOL CVirtualDC::BlitTo(CDC* target, const RECT* rect, DWORD rop) {
    if (!HasBitmap() || target == nullptr) {
        return FALSE;
    }
    const RECT& r = rect != nullptr ? *rect : m_rect;
    return target->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, this, 0, 0, rop);
}
