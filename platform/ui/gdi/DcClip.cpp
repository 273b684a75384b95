// Clipping of a device context: clip rectangles and regions and the clip box.
#include "platform/ui/qt/DcDrawing.h"

using namespace ui::dc;

namespace {

// Having no stored clip means the whole surface can be drawn, so this counts as a simple region;
// an empty clip is NULLREGION, and more than one rectangle is COMPLEXREGION.
int RegionKind(const std::optional<QRegion>& clip) {
    if (!clip) {
        return SIMPLEREGION;
    }
    if (clip->isEmpty()) {
        return NULLREGION;
    }
    return clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    const ui::PixelSurface s = m_impl->Surface();
    // A QRect built from two points includes both corners, so right - 1 and bottom - 1 keep the
    // RECT's right and bottom exclusive; for example (0,0,10,5) covers 10 by 5 pixels.
    const QRegion rect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    // With no clip set yet, the current area is the whole surface, so the first call limits the
    // clip to the surface as well.
    const QRegion current = m_impl->clip ? *m_impl->clip : QRegion(0, 0, s.width, s.height);
    m_impl->clip = current & rect;
    return RegionKind(m_impl->clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    const ui::PixelSurface s = m_impl->Surface();
    const QRegion rect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    const QRegion current = m_impl->clip ? *m_impl->clip : QRegion(0, 0, s.width, s.height);
    m_impl->clip = current - rect;
    return RegionKind(m_impl->clip);
}

int CDC::SelectClipRgn(CRgn* region) {
    if (region == nullptr) {
        m_impl->clip.reset();
        return SIMPLEREGION;
    }
    QRegion clip;
    // The region's rectangles are united; a region with none leaves an empty clip, which is
    // reported as NULLREGION.
    for (const RECT& r : region->Rects()) {
        clip += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    m_impl->clip = clip;
    return RegionKind(m_impl->clip);
}

int CDC::GetClipBox(LPRECT rect) const {
    const ui::PixelSurface s = m_impl->Surface();
    QRect box = QRect(0, 0, s.width, s.height);
    if (m_impl->clip) {
        box = m_impl->clip->boundingRect().intersected(box);
    }
    if (m_impl->systemClip) {
        box = m_impl->systemClip->boundingRect().intersected(box);
    }
    *rect = box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // The kind is taken from the DC's own clip only; systemClip narrows the box but not the kind.
    return box.isEmpty() ? NULLREGION : RegionKind(m_impl->clip);
}
