// The main view's pick modes: the coordinates mode, whose bar shows the
// position under the mouse and the distance between two picked vertices,
// and the scan-area mode's picks with the view's own pick tool.
#include "app/dialogs/DispCoordDlgBar.h"
#include "app/tools/Select.h"
#include "app/view/SkavoView.h"
#include "model/Vertex.h"
#include "platform/ui/Cursor.h"
#include "viewengine/GLViewVertex.h"
#include "viewengine/IGLViewScreen.h"

namespace {

// The position the coordinate bar shows for a vertex: that of its display vertex.
const float* ShownPosition(const CVertex* pVertex) {
    if (pVertex == nullptr || pVertex->m_pViewVertex == nullptr) {
        return nullptr;
    }
    const CGLViewVertex* pShown = pVertex->m_pViewVertex;
    return pShown->GetTransformed();
}

} // namespace

CSelect* CSkavoView::EnsurePickTool() {
    if (m_pPickTool == nullptr) {
        m_pPickTool = new CSelect(GetDevice());
    }
    return m_pPickTool;
}

void CSkavoView::CoordPress(int x, int y) {
    if (m_pPickTool != nullptr && m_pPickTool->GetSecond() != nullptr) {
        m_pPickTool->Reset();
    }
    CSelect* pTool = EnsurePickTool();
    pTool->SetHover(pTool->PickClick(x, y));
    const float* start = ShownPosition(pTool->GetFirst());
    if (start != nullptr && m_pCoordBar != nullptr) {
        m_pCoordBar->SetStartPoint(start);
    }
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::CoordHover(int x, int y) {
    if (m_nKeyMode != KEY_MODE_NONE) {
        return;
    }
    CSelect* pTool = EnsurePickTool();
    CVertex* pHit = pTool->PickHover(x, y);
    UpdateViews(GLVIEW_UPDATE_REPAINT);
    const float* position = ShownPosition(pHit);
    if (position == nullptr || m_pCoordBar == nullptr) {
        return;
    }
    m_pCoordBar->ShowPoint(position);
    if (pTool->GetFirst() != nullptr && pTool->GetSecond() == nullptr) {
        m_pCoordBar->SetEndPoint(position); // the live distance
    }
}

void CSkavoView::ShowCoordinateBar(BOOL bShow, const POINT* pScreenPos) {
    if (m_pCoordBar != nullptr) {
        m_pCoordBar->DestroyWindow(); // the bar deletes itself
        m_pCoordBar = nullptr;
    }
    if (!bShow) {
        delete m_pPickTool;
        m_pPickTool = nullptr;
        return;
    }
    auto* pBar = new CDispCoordDlgBar(this);
    const POINT at = pScreenPos != nullptr ? *pScreenPos : POINT{0, 0};
    if (!pBar->Create(this, at.x, at.y)) {
        delete pBar;
        return;
    }
    m_pCoordBar = pBar;
}

void CSkavoView::ToggleCoordinateMode() {
    ResetSelection(FALSE);
    DropSelectTools();
    if (m_nMouseMode == MOUSE_MODE_COORDINATES) {
        ShowCoordinateBar(FALSE, nullptr);
        m_nMouseMode = MOUSE_MODE_ROTATE;
    } else {
        POINT cursor{0, 0};
        GetCursorPos(&cursor);
        ShowCoordinateBar(TRUE, &cursor);
        m_nPrevMouseMode = m_nMouseMode;
        m_nPrevSelectMode = m_nSelectMode;
        m_nMouseMode = MOUSE_MODE_COORDINATES;
    }
    m_nSelectMode = SELECT_MODE_NONE;
    SetFocus();
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

// Scan-area mode. Kind 0 picks with the view's own pick tool, kind 3 with
// the rotary tool (a CSelect as well); the other kinds need the plane and
// surface-cursor tools, which this view does not make yet.
C3DTransform* CSkavoView::ActiveTransform() const {
    IGLViewScreen* pScreen = ActiveScreen();
    return pScreen != nullptr ? pScreen->GetTransform() : nullptr;
}

CSelect* CSkavoView::AreaPickTool() {
    if (m_nToolKind == 0) {
        return EnsurePickTool();
    }
    return m_nToolKind == 3 ? m_pScanTool : nullptr;
}

void CSkavoView::AreaPress(int x, int y) {
    if (CSelect* pTool = AreaPickTool()) {
        pTool->OnViewChanged(ActiveTransform());
        pTool->PickClick(x, y);
    }
    SetCapture();
    m_ptAnchor = m_ptLast = CPoint(x, y);
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::AreaDrag(int x, int y) {
    if (HoldsCapture()) {
        if (CSelect* pTool = AreaPickTool()) {
            pTool->PickClick(x, y); // the second pick follows the mouse
        }
    }
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::AreaRelease(int x, int y) {
    if (!HoldsCapture()) {
        return;
    }
    m_ptLast = CPoint(x, y);
    CSelect* pTool = AreaPickTool();
    if (m_nToolKind == 0 && m_ptLast == m_ptAnchor) {
        ResetSelection(TRUE); // a click without a drag drops the picked areas
    } else if (pTool != nullptr) {
        int corners[6] = {};
        if (pTool->AddArea(corners, ActiveTransform())) {
            KeepPickedArea(corners, 0);
            if (m_nToolKind == 3) {
                UpdateViews(UPDATE_HINT_ADD_OBJECTS);
            }
        }
        if (m_nToolKind == 0) {
            pTool->OnViewChanged(ActiveTransform());
        }
    }
    ReleaseCapture();
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::AreaDblClk() {
    if (m_nToolKind == 0 || m_nToolKind == 3 || m_nToolKind == 4) {
        ResetSelection(TRUE);
    }
}
