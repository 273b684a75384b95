// The rectangle rubber band: its current and completed rectangles and its drawing.
#include "app/selection/SelectRect.h"

#include "app/selection/OverlayPen.h"
#include "platform/ui/Geometry.h"
#include "viewengine/engine/IDrawEngine2D.h"

void CSelectRect::RemoveLast() {
    if (!m_completed.empty()) {
        m_completed.pop_back();
    }
}

// The pen and the hollow brush are scope objects, so they stay active for the one Rectangle call.
void CSelectRect::Draw(IGLViewDrawEngine2D* engine) {
    if (!HasCurrent()) {
        return;
    }
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    COverlayHollowBrush brush(engine);
    engine->Rectangle(&m_current);
}

void CSelectRect::SetCurrent(POINT a, POINT b) {
    CRect rect(a.x, a.y, b.x, b.y);
    // NormalizeRect swaps the coordinates so that left ≤ right and top ≤ bottom. For example, (50,
    // 40) to (10, 20) becomes (10, 20, 50, 40).
    rect.NormalizeRect();
    m_current = rect;
}

void CSelectRect::ClearCurrent() {
    m_current = RECT{0, 0, 0, 0};
}

void CSelectRect::AddCompleted(POINT press, POINT release) {
    // The points are stored unordered; a drag up or left gives right < left or bottom < top.
    m_completed.push_back(RECT{press.x, press.y, release.x, release.y});
}

bool CSelectRect::HasCurrent() const {
    // Only the all-zero rectangle counts as none, so a zero-size drag away from the origin still
    // counts as current.
    return CRect(m_current) != CRect();
}
