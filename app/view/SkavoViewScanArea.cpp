// The main view's scan-area mode (mouse mode 5, select sub-mode 4): the
// mouse drives the scan-area tool of the rescan kind, and every area the tool
// gives back on the release is added to the picked scan areas of the scan
// mode the kind works in. Kind 0 picks two vertices with the view's pick
// tool, kind 3 with the rotary tool; kind 4 drags a box on the plane tool's
// orthographic view; kinds 2, 5 and 6 point at the surface with the surface
// cursor (a point, a line on rotary data, a line on plane data).
#include "app/rescan/ScanModeChoice.h"
#include "app/selection/ScanToolSetup.h"
#include "app/selection/Select.h"
#include "app/selection/SelectLinePlanar.h"
#include "app/selection/SelectLineRotary.h"
#include "app/selection/SelectPlanar.h"
#include "app/selection/SelectPoint.h"
#include "app/selection/SelectRotary.h"
#include "app/selection/SelectScanEx.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"

C3DTransform* CSkavoView::ActiveTransform() const {
    IGLViewScreen* pScreen = ActiveScreen();
    return pScreen != nullptr ? pScreen->GetTransform() : nullptr;
}

int CSkavoView::ActiveScreenIndex() const {
    IGLViewScreen* pScreen = ActiveScreen();
    return pScreen != nullptr ? pScreen->GetIndex() : 0;
}

CSelectScanEx* CSkavoView::SurfaceCursorTool() const {
    return dynamic_cast<CSelectScanEx*>(m_pScanTool);
}

CSelectPlanar* CSkavoView::PlanarTool() const {
    return dynamic_cast<CSelectPlanar*>(m_pScanTool);
}

C3DObjComplex* CSkavoView::DocumentObjects() const {
    CSkavoDoc* pDoc = GetDocument();
    return pDoc != nullptr ? pDoc->m_pObjects : nullptr;
}

CSelect* CSkavoView::AreaPickTool() {
    if (m_nToolKind == SCAN_TOOL_PICK) {
        return EnsurePickTool();
    }
    return m_nToolKind == SCAN_TOOL_ROTARY ? m_pScanTool : nullptr;
}

void CSkavoView::AreaPress(int x, int y) {
    C3DTransform* transform = ActiveTransform();
    switch (m_nToolKind) {
    case SCAN_TOOL_PICK:
    case SCAN_TOOL_ROTARY:
        if (CSelect* pTool = AreaPickTool()) {
            pTool->OnViewChanged(transform);
            pTool->PickClick(x, y);
        }
        break;
    case SCAN_TOOL_POINT:
    case SCAN_TOOL_LINE_ROTARY:
    case SCAN_TOOL_LINE_PLANAR:
        if (CSelectScanEx* pCursor = SurfaceCursorTool()) {
            m_pScanTool->OnViewChanged(transform);
            pCursor->OnClick(x, y, transform, ActiveScreenIndex());
        }
        break;
    case SCAN_TOOL_PLANAR:
        // The plane tool exists only for a mode it has geometry for (made
        // when the rescan started); without it there is nothing to drag.
        if (CSelectPlanar* pPlanar = PlanarTool()) {
            pPlanar->OnViewChanged(transform);
            pPlanar->OnClick(x, y, DocumentObjects(), transform);
        }
        break;
    default:
        break;
    }
    SetCapture();
    m_ptAnchor = m_ptLast = CPoint(x, y);
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::AreaDrag(int x, int y) {
    C3DTransform* transform = ActiveTransform();
    if (!HoldsCapture()) {
        // Without the button the surface cursor follows the mouse.
        if (CSelectScanEx* pCursor = SurfaceCursorTool()) {
            pCursor->OnMouseMove(x, y, transform, ActiveScreenIndex());
        }
        UpdateViews(GLVIEW_UPDATE_REPAINT);
        return;
    }
    switch (m_nToolKind) {
    case SCAN_TOOL_PICK:
    case SCAN_TOOL_ROTARY:
        if (CSelect* pTool = AreaPickTool()) {
            pTool->PickClick(x, y); // the second pick follows the mouse
        }
        break;
    case SCAN_TOOL_PLANAR:
        if (CSelectPlanar* pPlanar = PlanarTool()) {
            pPlanar->OnClick(x, y, DocumentObjects(), transform);
        }
        break;
    case SCAN_TOOL_LINE_ROTARY:
    case SCAN_TOOL_LINE_PLANAR:
        if (CSelectScanEx* pCursor = SurfaceCursorTool()) {
            pCursor->OnClick(x, y, transform, ActiveScreenIndex());
        }
        break;
    default:
        break;
    }
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::AreaRelease(int x, int y) {
    if (!HoldsCapture()) {
        return;
    }
    m_ptLast = CPoint(x, y);
    const BOOL bClick = m_ptLast == m_ptAnchor;
    switch (m_nToolKind) {
    case SCAN_TOOL_PICK:
        if (bClick) {
            ResetSelection(TRUE); // a click without a drag drops the picked areas
        } else {
            AddPickedBox();
        }
        break;
    case SCAN_TOOL_POINT:
        AddPickedPoint();
        break;
    case SCAN_TOOL_ROTARY:
    case SCAN_TOOL_LINE_ROTARY:
        // A rotary click has no second pick and adds nothing; a line click
        // scans a full turn.
        AddToolArea(RESCAN_MODE_ROTARY, 0);
        break;
    case SCAN_TOOL_PLANAR:
    case SCAN_TOOL_LINE_PLANAR:
        if (bClick) {
            ResetSelection(TRUE);
        } else if (CSelectPlanar* pPlanar = PlanarTool()) {
            AddToolArea(RESCAN_MODE_PLANAR, pPlanar->GetSurfaceIndex());
        }
        break;
    default:
        break;
    }
    ReleaseCapture();
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::AddPickedBox() {
    CSelect* pTool = EnsurePickTool();
    C3DTransform* transform = ActiveTransform();
    int corners[6] = {};
    if (pTool->AddArea(corners, transform)) {
        // The box belongs to the scan under the press: it is clipped to that
        // scan's area, takes its depth range and pitch.
        IGLViewVertexBuffer* pBuffer = nullptr;
        const POINT anchor = m_ptAnchor;
        C3DObjComplex* pObjects = DocumentObjects();
        C3DObject* pObject = nullptr;
        if (GetDevice()->HitPolygon(&anchor, &pBuffer, TRUE) != nullptr && pObjects != nullptr) {
            pObject = pObjects->FindObjectByBuffer(pBuffer);
        }
        if (pObject != nullptr && pObject->GetAreaParam() != nullptr) {
            const tagSCAN_AREA* pArea = pObject->GetAreaParam();
            corners[2] = pArea->z1;
            corners[5] = pArea->z2;
            const int pitch[2] = {pArea->nPitchX, pArea->nPitchY};
            m_scanAreas.AddArea(FindScanMode(RESCAN_MODE_AREA), corners, 2, 0, pitch, pObject,
                                TRUE);
        }
    }
    pTool->OnViewChanged(transform);
}

void CSkavoView::AddPickedPoint() {
    auto* pPoint = dynamic_cast<CSelectPoint*>(m_pScanTool);
    int corners[6] = {};
    int mode = -1;
    int surface = 0;
    if (pPoint == nullptr || !pPoint->IsPicked()) {
        return; // nothing picked: no arrow, no area
    }
    StopDrawingThread();
    if (pPoint->AddPoint(corners, ActiveTransform(), &mode, &surface)) {
        m_scanAreas.AddArea(mode, corners, 2, surface, nullptr, nullptr, FALSE);
    }
    UpdateViews(GLVIEW_UPDATE_REDRAW); // with the point's arrow
}

void CSkavoView::AddToolArea(int modeType, int surface) {
    int corners[6] = {};
    if (m_pScanTool == nullptr) {
        return;
    }
    StopDrawingThread();
    if (m_pScanTool->AddArea(corners, ActiveTransform())) {
        m_scanAreas.AddArea(FindScanMode(modeType), corners, 2, surface, nullptr, nullptr, FALSE);
        UpdateViews(UPDATE_HINT_ADD_OBJECTS);
    }
    UpdateViews(GLVIEW_UPDATE_REDRAW); // a picture the stop cut short is drawn again
}

void CSkavoView::AreaDblClk() {
    if (m_nToolKind == SCAN_TOOL_PICK || m_nToolKind == SCAN_TOOL_ROTARY ||
        m_nToolKind == SCAN_TOOL_PLANAR) {
        ResetSelection(TRUE); // every picked area goes
    }
}
