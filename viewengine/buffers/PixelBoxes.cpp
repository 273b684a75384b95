/*
 * Builds on demand the per-polygon pixel boxes that picking reads: Update sets the valid flag
 * atomically and calls Build only when the boxes had been dropped. Build resizes the list to the
 * polygon count and folds each polygon's vertex pixels into its box.
 */
#include "viewengine/buffers/PixelBoxes.h"

#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IndexArray.h"

#include <algorithm>
#include <climits>

void CGLViewPixelBoxes::Update(CGLViewIndexArray* polygons) {
    // Marked valid before reading the pixels: a change made while the boxes
    // are being built drops them again instead of being lost.
    if (m_valid.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    try {
        Build(polygons);
    } catch (...) {
        // A failed build drops the flag again, so the next Update tries once more.
        Invalidate();
        throw;
    }
}

void CGLViewPixelBoxes::Build(CGLViewIndexArray* polygons) {
    const int count = polygons != nullptr ? polygons->GetCount() : 0;
    m_boxes.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const CGLViewIndex* polygon = polygons->GetAt(k);
        // Starts inverted, so a polygon with no corners keeps left > right and top > bottom.
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int i = 0; i < polygon->Count(); ++i) {
            const POINT& p = polygon->VertexAt(i)->Pixel();
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
        }
        m_boxes[static_cast<size_t>(k)] = box;
    }
}
