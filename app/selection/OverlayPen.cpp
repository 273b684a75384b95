// The scoped pen and hollow brush of the selection tools' overlay drawing.
#include "app/selection/OverlayPen.h"

#include "viewengine/engine/IDrawEngine2D.h"

COverlayPen::COverlayPen(IGLViewDrawEngine2D* engine, int width, COLORREF colour)
    : m_pEngine(engine) {
    // m_bMade records success; only a created pen is selected and later restored and deleted.
    m_bMade = m_pEngine->CreatePen(width, colour, &m_pen) != FALSE;
    if (m_bMade) {
        m_pEngine->SelectPen(&m_pen, &m_old);
    }
}

COverlayPen::~COverlayPen() {
    if (m_bMade) {
        // Putting the previous pen back first means the deleted pen is no longer selected in the
        // engine.
        m_pEngine->SelectPen(&m_old, nullptr);
        m_pEngine->DeletePen(&m_pen);
    }
}

COverlayHollowBrush::COverlayHollowBrush(IGLViewDrawEngine2D* engine) : m_pEngine(engine) {
    // The same pattern as the pen: the brush is selected only if it was created, and the
    // destructor undoes both steps.
    m_bMade = m_pEngine->CreateBrush(FALSE, SELECT_TOOL_COLOUR, &m_brush) != FALSE;
    if (m_bMade) {
        m_pEngine->SelectBrush(&m_brush, &m_old);
    }
}

COverlayHollowBrush::~COverlayHollowBrush() {
    if (m_bMade) {
        m_pEngine->SelectBrush(&m_old, nullptr);
        m_pEngine->DeleteBrush(&m_brush);
    }
}
