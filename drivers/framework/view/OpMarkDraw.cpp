// Drawing of the resize and identify marks: shapes with GDI, and bitmaps
// laid over them with a mask (SRCAND) and an image (SRCPAINT).
#include "drivers/framework/view/OpMark.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/ImageList.h"

#include <utility>

namespace {

constexpr COLORREF kBlinkColour = RGB(0, 255, 255);
constexpr COLORREF kCornerColour = RGB(255, 0, 0);
constexpr COLORREF kEdgeColour = RGB(255, 255, 0);

// Copies the bitmap's rc[2] x rc[3] pixels from its origin to (rc[0], rc[1]).
void BlitBitmap(CDC* dc, const int rc[4], CBitmap* bitmap, DWORD rop) {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(bitmap);
    dc->BitBlt(rc[0], rc[1], rc[2], rc[3], &memory, 0, 0, rop);
    memory.SelectObject(old);
    memory.DeleteDC();
}

// Lays the mask (SRCAND), then the image (SRCPAINT), each at the origin that
// place gives for its size, through blit; stops at a missing bitmap.
template <class Place, class Blit>
void DrawMaskedPair(UINT maskId, UINT imageId, Place place, Blit blit) {
    for (const auto& [id, rop] : {std::pair{maskId, SRCAND}, std::pair{imageId, SRCPAINT}}) {
        CBitmap bitmap;
        if (!LoadBitmapResource(bitmap, id)) {
            return;
        }
        const CSize size = bitmap.GetSize();
        const CPoint at = place(size);
        const int rc[4] = {at.x, at.y, size.cx, size.cy};
        blit(rc, &bitmap, rop);
    }
}

} // namespace

void CResizeMark::Draw(CDC* dc) {
    // The handle's bitmap in the middle of its hit rectangle (the edge
    // handles are long strips between the corner handles).
    const CRect hit(m_rcHit);
    DrawMaskedPair(
        IDB_RESIZE_MARK_MASK, m_bHover ? IDB_RESIZE_MARK_HOVER : IDB_RESIZE_MARK,
        [&](CSize size) {
            return CPoint(hit.left + (hit.Width() - size.cx) / 2,
                          hit.top + (hit.Height() - size.cy) / 2);
        },
        [&](const int rc[4], CBitmap* bitmap, DWORD rop) { BlitBitmap(dc, rc, bitmap, rop); });
}

COLORREF CIdentifyMark::IdleColour() const {
    return kCornerColour;
}

void CIdentifyMark::Draw(CDC* dc) {
    CBrush brush(m_bBlink ? kBlinkColour : IdleColour());
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    DrawShape(dc);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    DrawDecoration(dc);
}

void CIdentifyMark::DrawBitmap(CDC* dc, const int rc[4], CBitmap* bitmap, DWORD rop) {
    BlitBitmap(dc, rc, bitmap, rop);
    bitmap->DeleteObject();
}

void CIdentifyMarkCorner::DrawShape(CDC* dc) {
    dc->Rectangle(&m_rcHit);
}

COLORREF CIdentifyMarkEdge::IdleColour() const {
    return kEdgeColour;
}

void CIdentifyMarkEdge::DrawDecoration(CDC* dc) {
    DrawMaskedPair(
        MaskBitmap(), ImageBitmap(m_bHover), [this](CSize size) { return BitmapOrigin(size); },
        [&](const int rc[4], CBitmap* bitmap, DWORD rop) { DrawBitmap(dc, rc, bitmap, rop); });
}

UINT CIdentifyMarkHoriz::MaskBitmap() const {
    return IDB_IDENTIFY_HORIZ_MASK;
}

UINT CIdentifyMarkHoriz::ImageBitmap(BOOL hover) const {
    return hover ? IDB_IDENTIFY_HORIZ_HOVER : IDB_IDENTIFY_HORIZ;
}

CPoint CIdentifyMarkHoriz::BitmapOrigin(CSize image) const {
    return CPoint(m_rcHit.left - (image.cx - m_nSize) / 2, m_rcHit.top);
}

UINT CIdentifyMarkVert::MaskBitmap() const {
    return IDB_IDENTIFY_VERT_MASK;
}

UINT CIdentifyMarkVert::ImageBitmap(BOOL hover) const {
    return hover ? IDB_IDENTIFY_VERT_HOVER : IDB_IDENTIFY_VERT;
}

CPoint CIdentifyMarkVert::BitmapOrigin(CSize image) const {
    return CPoint(m_rcHit.left, m_rcHit.top - (image.cy - m_nSize) / 2);
}

namespace {

void Triangle(CDC* dc, POINT a, POINT b, POINT c) {
    const POINT corners[3] = {a, b, c};
    dc->Polygon(corners, 3);
}

} // namespace

void CIdentifyMarkN::DrawShape(CDC* dc) {
    const RECT& r = m_rcHit;
    Triangle(dc, {(r.left + r.right) / 2, r.bottom}, {r.left, r.top}, {r.right, r.top});
}

void CIdentifyMarkS::DrawShape(CDC* dc) {
    const RECT& r = m_rcHit;
    Triangle(dc, {(r.left + r.right) / 2, r.top}, {r.left, r.bottom}, {r.right, r.bottom});
}

void CIdentifyMarkW::DrawShape(CDC* dc) {
    const RECT& r = m_rcHit;
    Triangle(dc, {r.right, (r.top + r.bottom) / 2}, {r.left, r.top}, {r.left, r.bottom});
}

void CIdentifyMarkE::DrawShape(CDC* dc) {
    const RECT& r = m_rcHit;
    Triangle(dc, {r.left, (r.top + r.bottom) / 2}, {r.right, r.top}, {r.right, r.bottom});
}
