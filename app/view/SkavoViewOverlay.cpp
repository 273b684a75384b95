// The main view's 2D overlay after each 3D picture: the selection and
// scan-area tools draw their rubber bands, picks and marks by the mouse mode
// and select sub-mode, and the surface cursor its dot and lines.
#include "app/selection/OverlayPen.h"
#include "app/selection/ScanToolSetup.h"
#include "app/selection/Select.h"
#include "app/selection/SelectEllipse.h"
#include "app/selection/SelectPlanar.h"
#include "app/selection/SelectPoly.h"
#include "app/selection/SelectRect.h"
#include "app/selection/SelectRotary.h"
#include "app/selection/SelectScanEx.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/objects/ObjComplex.h"

void CSkavoView::DrawToolOverlay(IGLViewDrawEngine2D* drawer) {
    const int screen = ActiveScreenIndex();
    if (m_nMouseMode == MOUSE_MODE_COORDINATES) {
        if (m_pPickTool != nullptr) {
            m_pPickTool->DrawPicks(drawer, screen);
            m_pPickTool->DrawPickLine(drawer, screen);
        }
    } else {
        DrawSelectionOverlay(drawer, screen);
    }
    // The surface cursor in every mode while its tool exists.
    if (CSelectScanEx* pCursor = SurfaceCursorTool()) {
        pCursor->Draw(drawer, screen, ActiveTransform());
    }
}

void CSkavoView::DrawSelectionOverlay(IGLViewDrawEngine2D* drawer, int screen) {
    switch (m_nSelectMode) {
    case SELECT_MODE_RECT:
        if (m_pRectTool != nullptr) {
            m_pRectTool->Draw(drawer);
        }
        break;
    case SELECT_MODE_ELLIPSE:
        if (m_pEllipseTool != nullptr) {
            m_pEllipseTool->Draw(drawer);
        }
        break;
    case SELECT_MODE_POLYGON:
        if (m_pPolyTool != nullptr) {
            m_pPolyTool->DrawPoints(drawer);
            m_pPolyTool->DrawLines(drawer);
        }
        break;
    case SELECT_MODE_AREA:
        DrawScanAreaOverlay(drawer, screen);
        break;
    default:
        break;
    }
}

void CSkavoView::DrawScanAreaOverlay(IGLViewDrawEngine2D* drawer, int screen) {
    C3DObjComplex* pObjects = DocumentObjects();
    if (m_pPickTool != nullptr) {
        m_pPickTool->DrawPicks(drawer, screen);
    }
    if (m_nToolKind != SCAN_TOOL_PICK) {
        if (auto* pRotary = dynamic_cast<CSelectRotary*>(m_pScanTool)) {
            pRotary->DrawPickedArea(drawer, screen, pObjects);
        } else if (CSelectPlanar* pPlanar = PlanarTool()) {
            pPlanar->DrawRubberBand(drawer);
        }
        return;
    }
    if (m_pPickTool != nullptr) {
        m_pPickTool->DrawPickedArea(drawer, screen, pObjects);
    }
    if (pObjects == nullptr) {
        return;
    }
    // Every picked box of every mode, marked on the data it covers.
    COverlayPen pen(drawer, 1, SELECT_TOOL_COLOUR);
    for (int mode = 0; mode < m_scanAreas.GetModeCount(); ++mode) {
        for (const tagRESCAN_PARAM& picked : m_scanAreas.GetMode(mode)) {
            const tagSCAN_AREA& area = *picked.pArea;
            const int first[3] = {area.x1, area.y1, area.z1};
            const int second[3] = {area.x2, area.y2, area.z2};
            pObjects->DrawRectAreaMarks(drawer, first, second, screen);
        }
    }
}
