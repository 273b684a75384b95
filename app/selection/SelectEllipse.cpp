// The ellipse rubber band's drawing.
#include "app/selection/SelectEllipse.h"

#include "app/selection/OverlayPen.h"
#include "viewengine/engine/IDrawEngine2D.h"

// m_current is the ellipse's bounding box; the hollow brush leaves the ellipse unfilled so the
// view beneath stays visible.
void CSelectEllipse::Draw(IGLViewDrawEngine2D* engine) {
    if (!HasCurrent()) {
        return;
    }
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    COverlayHollowBrush brush(engine);
    engine->Ellipse(&m_current);
}
