// CVirtualDC: a memory device context drawing into a bitmap compatible with a
// reference device. The bitmap is kept between paints and copied out in one
// blit; recreating it with an unchanged size keeps its pixels.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

class CVirtualDC : public CDC {
public:
    CVirtualDC() = default;
    ~CVirtualDC() override;

    // Prepares a (right - left + 1) x (bottom - top + 1) bitmap for the
    // rectangle; 0 when there is no reference or the bitmap cannot be made.
    virtual BOOL Create(CDC* reference, const RECT* rect);
    // Deletes the memory DC and the bitmap; the object can be created again.
    virtual void Destroy();
    // Copies the whole bitmap to (0, 0) of the target.
    virtual BOOL BlitAll(CDC* target);
    // Copies from the bitmap's origin to the rectangle (the own rectangle when
    // null), right - left by bottom - top pixels, with the raster operation.
    virtual BOOL BlitTo(CDC* target, const RECT* rect, DWORD rop);

    const RECT* GetRect() const { return &m_rect; }
    BOOL HasBitmap() const { return m_bitmap.m_pixels != nullptr; }

protected:
    static int RectWidth(const RECT& r) { return r.right - r.left + 1; }
    static int RectHeight(const RECT& r) { return r.bottom - r.top + 1; }
    // Stores the rectangle; 1 when the bitmap already has its size (kept),
    // else the old bitmap is put back out of the DC and deleted.
    BOOL KeepOrReleaseBitmap(const RECT* rect);
    // Makes the memory DC when there is none and selects the bitmap into it.
    void SelectBitmapIntoDC(CDC* reference);
    // Deletes the memory DC, forgetting the replaced bitmap.
    void DeleteMemoryDC();
    BOOL HasDC() const { return m_bHasDC; }

    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    RECT m_rect{};

private:
    BOOL m_bHasDC = FALSE;
};
