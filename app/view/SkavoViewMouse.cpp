// The main view's interaction state: the busy state, the mouse and display
// modes and the lifetime of the selection and scan-area tools. The mouse and
// keyboard handlers that drive them join this file.
#include "app/frame/MainFrame.h"
#include "app/tools/Select.h"
#include "app/tools/SelectPoly.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/ObjComplex.h"
#include "platform/core/String.h"
#include "platform/ui/Cursor.h"
#include "viewengine/IGLViewDevice.h"
#include "viewengine/IGLViewScreen.h"
#include "viewengine/IGLViewScreenCtrl.h"

#include <cassert>

namespace {

constexpr UINT IDS_WORKING = 146; // "Working..."

IGLViewScreen* ActiveScreen(IGLViewDevice* pDevice) {
    if (pDevice == nullptr || pDevice->GetScreenCtrl() == nullptr) {
        return nullptr;
    }
    return pDevice->GetScreenCtrl()->GetActiveScreen();
}

} // namespace

void CSkavoView::MapInteractionMessages() {}

void CSkavoView::SetBusy(BOOL bBusy) {
    m_bBusy = bBusy;
    SetCursor(LoadStandardCursor(bBusy ? IDC_WAIT : IDC_ARROW));
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr) {
        return;
    }
    if (bBusy) {
        pFrame->LockStatusText(TRUE);
        CString text;
        text.LoadString(IDS_WORKING);
        pFrame->SetStatusText(text);
    } else {
        pFrame->LockStatusText(FALSE);
    }
}

void CSkavoView::SetMouseMode(int mode) {
    m_nPrevMouseMode = m_nMouseMode;
    m_nPrevSelectMode = m_nSelectMode;
    m_nMouseMode = mode;
    m_nSelectMode = 0;
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::SetDisplayMode(int mode) {
    CWaitCursor wait;
    IGLViewScreen* pScreen = ActiveScreen(GetDevice());
    if (pScreen == nullptr) {
        m_nDisplayMode = mode;
        return;
    }
    if (mode != pScreen->GetRenderMode()) {
        m_nDisplayMode = mode;
        pScreen->SetRenderMode(mode);
        UpdateViews(GLVIEW_UPDATE_REDRAW);
    }
}

void CSkavoView::GetCameraAngles(float* x, float* y, float* z) {
    IGLViewScreen* pScreen = ActiveScreen(GetDevice());
    if (pScreen == nullptr) {
        *x = *y = *z = 0.0f;
        return;
    }
    float angles[3];
    pScreen->GetRotation(angles);
    *x = angles[0];
    *y = angles[1];
    *z = angles[2];
}

void CSkavoView::SetCameraAngles(float x, float y, float z) {
    if (IGLViewScreen* pScreen = ActiveScreen(GetDevice())) {
        const float angles[3] = {x, y, z};
        pScreen->SetRotation(angles);
    }
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc != nullptr && pDoc->m_pObjects != nullptr) {
        pDoc->m_pObjects->m_eyeRot[0] = x;
        pDoc->m_pObjects->m_eyeRot[1] = y;
        pDoc->m_pObjects->m_eyeRot[2] = z;
    }
}

void CSkavoView::DropSelectTools() {
    delete m_pPickTool;
    m_pPickTool = nullptr;
    delete m_pPolyTool;
    m_pPolyTool = nullptr;
    delete m_pScanTool;
    m_pScanTool = nullptr;
}

void CSkavoView::DeleteSelectTools() {
    DropSelectTools();
    assert(m_pRectTool == nullptr && m_pEllipseTool == nullptr);
}
