// The main view's coordinates mode: its bar shows the position under the
// mouse and the distance between two vertices picked with the view's own
// pick tool (the scan-area mode's picks are in SkavoViewScanArea.cpp).
#include "app/dialogs/DispCoordDlgBar.h"
#include "app/selection/Select.h"
#include "app/view/SkavoView.h"
#include "model/mesh/Vertex.h"
#include "platform/ui/gdi/Cursor.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/screen/IScreen.h"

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
        // Off: the previous modes stay as they were.
        ShowCoordinateBar(FALSE, nullptr);
        m_nMouseMode = MOUSE_MODE_ROTATE;
        m_nSelectMode = SELECT_MODE_NONE;
        UpdateViews(GLVIEW_UPDATE_REPAINT);
    } else {
        SetMouseMode(MOUSE_MODE_COORDINATES);
    }
    SetFocus();
}
