// Layer-internal: the point of the pointer held inside the rectangle
// ClipCursor gave (right and bottom edges outside, as rectangles are).
#pragma once

#include "platform/ui/Geometry.h"

#include <QPoint>

#include <algorithm>

namespace ui {

inline QPoint ConfinedPoint(const RECT& clip, const QPoint& p) {
    return QPoint(std::clamp(p.x(), clip.left, std::max(clip.left, clip.right - 1)),
                  std::clamp(p.y(), clip.top, std::max(clip.top, clip.bottom - 1)));
}

} // namespace ui
