// The main view's 2D overlay after each 3D picture: the selection and
// scan-area tools draw their rubber bands, picks and marks by the mouse mode
// and select sub-mode.
#include "app/tools/Select.h"
#include "app/tools/SelectEllipse.h"
#include "app/tools/SelectPoly.h"
#include "app/tools/SelectRect.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "viewengine/IGLViewScreen.h"

void CSkavoView::DrawToolOverlay(IGLViewDrawEngine2D* drawer) {
    IGLViewScreen* pScreen = ActiveScreen();
    const int screen = pScreen != nullptr ? pScreen->GetIndex() : 0;
    if (m_nMouseMode == MOUSE_MODE_COORDINATES) {
        if (m_pPickTool != nullptr) {
            m_pPickTool->DrawPicks(drawer, screen);
            m_pPickTool->DrawPickLine(drawer, screen);
        }
        return;
    }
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
        if (m_pPickTool != nullptr) {
            m_pPickTool->DrawPicks(drawer, screen);
            if (m_nToolKind == 0) {
                CSkavoDoc* pDoc = GetDocument();
                m_pPickTool->DrawPickedArea(drawer, screen,
                                            pDoc != nullptr ? pDoc->m_pObjects : nullptr);
            }
        }
        if (m_nToolKind == 0) {
            DrawPickedBoxMarks(drawer, screen);
        }
        break;
    default:
        break;
    }
}
