// The polygon rubber band: its fixed and rubber points and its drawing.
#include "app/selection/SelectPoly.h"

#include "app/selection/OverlayPen.h"
#include "viewengine/engine/IDrawEngine2D.h"

// Example: the points {A, B} at state 0 hold B as the rubber point. A press makes the state 1, so
// B becomes fixed, and the next Drag appends a new rubber point.
void CSelectPoly::Press(POINT pt) {
    if (m_nState == -1) {
        m_points.assign(1, pt);
        m_nState = 0;
    } else if (HasRubberPoint()) {
        ++m_nState;
    }
}

// With no rubber point the list holds exactly state + 1 points, so appending one puts it at index
// state + 1.
void CSelectPoly::Drag(POINT pt) {
    if (m_nState == -1) {
        return;
    }
    if (HasRubberPoint()) {
        m_points.back() = pt;
    } else {
        m_points.push_back(pt);
    }
}

// Resizing to state + 1 keeps the fixed points only.
void CSelectPoly::DropRubberPoint() {
    if (m_nState != -1 && GetCount() > m_nState + 1) {
        m_points.resize(static_cast<size_t>(m_nState) + 1);
    }
}

void CSelectPoly::Clear() {
    m_points.clear();
    m_nState = -1;
}

bool CSelectPoly::HasRubberPoint() const {
    return m_nState != -1 && GetCount() == m_nState + 2;
}

// Each stroke is a one-pixel diagonal line, drawn with a pen two wide.
void CSelectPoly::DrawPoints(IGLViewDrawEngine2D* engine) {
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    for (const POINT& p : m_points) {
        engine->Line(p.x, p.y, p.x + 1, p.y + 1);
    }
}

void CSelectPoly::DrawLines(IGLViewDrawEngine2D* engine) {
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    for (size_t i = 1; i < m_points.size(); ++i) {
        engine->LineP(&m_points[i - 1], &m_points[i]);
    }
}
