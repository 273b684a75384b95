// CGLViewPixelBoxes: the bounding box of the vertex pixels of every polygon of
// a vertex buffer, kept from one picking query to the next so that a query
// over a large buffer reads one small box per polygon instead of every
// polygon's vertices. The owner drops the boxes whenever a vertex pixel or a
// polygon's corners change; the next query builds them again.
#pragma once

#include "platform/core/Types.h"

#include <atomic>
#include <vector>

class CGLViewIndexArray;

class CGLViewPixelBoxes {
public:
    // May be called from any thread (the drawing worker projects vertices).
    void Invalidate() { m_valid.store(false, std::memory_order_release); }
    // Builds the boxes of the polygons when they were dropped (null: none).
    void Update(CGLViewIndexArray* polygons);

    int GetCount() const { return static_cast<int>(m_boxes.size()); }
    // An empty polygon's box has left > right.
    const RECT& BoxAt(int k) const { return m_boxes[static_cast<size_t>(k)]; }

private:
    void Build(CGLViewIndexArray* polygons);

    std::vector<RECT> m_boxes;
    std::atomic<bool> m_valid{false};
};
