// The main view's interaction state: the busy state, the mouse, select and
// display modes, the camera angles, the selection reset and the lifetime of
// the selection and scan-area tools. The handlers that drive them are in
// SkavoViewMouseButtons.cpp, SkavoViewKeys.cpp, SkavoViewRubberBands.cpp,
// SkavoViewPickModes.cpp and SkavoViewModeCommands.cpp.
#include "app/frame/MainFrame.h"
#include "app/selection/Select.h"
#include "app/selection/SelectEllipse.h"
#include "app/selection/SelectPlanar.h"
#include "app/selection/SelectPoly.h"
#include "app/selection/SelectRect.h"
#include "app/selection/SelectScanEx.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"
#include "document/DrvIfScanDriver.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/strings/String.h"
#include "platform/ui/gdi/Cursor.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

namespace {} // namespace

void CSkavoView::MapInteractionMessages() {
    MapModeCommands();
}

IGLViewScreen* CSkavoView::ActiveScreen() const {
    IGLViewDevice* pDevice = GetDevice();
    if (pDevice == nullptr || pDevice->GetScreenCtrl() == nullptr) {
        return nullptr;
    }
    return pDevice->GetScreenCtrl()->GetActiveScreen();
}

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
    if (m_nMouseMode == MOUSE_MODE_COORDINATES) {
        ShowCoordinateBar(FALSE, nullptr);
    }
    if (PlanarGuide() != EGuideAxis::NONE) {
        HideScanToolGuides();
    }
    m_nPrevMouseMode = m_nMouseMode;
    m_nPrevSelectMode = m_nSelectMode;
    if (mode == MOUSE_MODE_COORDINATES) {
        // The coordinates mode shows its bar where the mouse is.
        POINT cursor{0, 0};
        GetCursorPos(&cursor);
        ShowCoordinateBar(TRUE, &cursor);
    }
    m_nMouseMode = mode;
    m_nSelectMode = 0;
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::SetDisplayMode(int mode) {
    CWaitCursor wait;
    IGLViewScreen* pScreen = ActiveScreen();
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
    IGLViewScreen* pScreen = ActiveScreen();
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
    if (IGLViewScreen* pScreen = ActiveScreen()) {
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

void CSkavoView::SetSelectMode(int sub) {
    if (sub == m_nSelectMode) {
        return;
    }
    if (m_nMouseMode == MOUSE_MODE_COORDINATES) {
        ShowCoordinateBar(FALSE, nullptr);
    }
    ResetSelection(FALSE);
    DropSelectTools();
    m_nPrevMouseMode = m_nMouseMode;
    m_nPrevSelectMode = m_nSelectMode;
    m_nMouseMode = MOUSE_MODE_SELECT;
    m_nSelectMode = sub;
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::ResetSelection(BOOL bScanAreas) {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc != nullptr) {
        pDoc->ClearSelection(pDoc->IsPolyMeshMode());
    }
    if (bScanAreas) {
        // The picked areas go: the arrays start again from the driver's modes.
        CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
        if (pDrvIf == nullptr) {
            return; // the error was reported
        }
        CDrvIfScanDriver driver(pDrvIf);
        m_scanAreas.Clear();
        m_scanAreas.Rebuild(driver);
    }
    if (m_pPickTool != nullptr) {
        m_pPickTool->Reset();
    }
    if (m_pPolyTool != nullptr) {
        m_pPolyTool->Clear();
    }
    if (bScanAreas && m_pScanTool != nullptr) {
        StopDrawingThread();
        // The driver gets back its own parameters of the mode last sent, and
        // the tool's overlays go with the areas.
        if (CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf()) {
            CDrvIfScanDriver driver(pDrvIf);
            m_scanAreas.RestoreParam(driver);
        }
        m_pScanTool->Reset();
        UpdateViews(GLVIEW_UPDATE_REDRAW);
    }
    ShowCoordinateBar(FALSE, nullptr);
}

EGuideAxis CSkavoView::PlanarGuide() const {
    const CSelectPlanar* pPlanar = PlanarTool();
    if (pPlanar == nullptr || !pPlanar->IsEnabled() || pPlanar->GetModeRecord() == nullptr) {
        return EGuideAxis::NONE;
    }
    // A turntable about Y turns the camera about Z (the view's up axis);
    // any other turntable about X.
    return pPlanar->GetModeRecord()->RotateAxis == 2 ? EGuideAxis::ABOUT_Y : EGuideAxis::ABOUT_X;
}

void CSkavoView::HideScanToolGuides() {
    CSelectScanEx* pCursor = SurfaceCursorTool();
    CSelectPlanar* pPlanar = PlanarTool();
    const BOOL bCursor = pCursor != nullptr && pCursor->IsCursorShown();
    const BOOL bGuide = pPlanar != nullptr && pPlanar->IsEnabled();
    if (!bCursor && !bGuide) {
        return;
    }
    StopDrawingThread();
    if (bCursor) {
        pCursor->ShowCursor(FALSE);
        UpdateViews(UPDATE_HINT_REMOVE_DELETED);
    }
    // The plane tools' guide and orthographic view end with the mode too
    // (the line tool's cursor is hidden with it).
    if (bGuide) {
        pPlanar->SetOption(FALSE);
    }
    // A picture the stop cut short is drawn again, without the overlay.
    UpdateViews(GLVIEW_UPDATE_REDRAW);
}

void CSkavoView::UpdateGuidedSurface() {
    if (PlanarGuide() != EGuideAxis::NONE) {
        PlanarTool()->UpdateSurfaceIndex(ActiveTransform());
    }
}

BOOL CSkavoView::RendersBackFaces() const {
    return Pref().m_bRendBackFace;
}

void CSkavoView::DropSelectTools() {
    HideScanToolGuides();
    const BOOL bOverlays = m_pScanTool != nullptr;
    DeletePickAndScanTools();
    if (bOverlays) {
        UpdateViews(GLVIEW_UPDATE_REDRAW); // the areas' overlays went with the tool
    }
}

void CSkavoView::DeletePickAndScanTools() {
    StopDrawingThread(); // the scan tool's overlays go with it
    delete m_pPickTool;
    m_pPickTool = nullptr;
    delete m_pPolyTool;
    m_pPolyTool = nullptr;
    delete m_pScanTool;
    m_pScanTool = nullptr;
}

void CSkavoView::DeleteSelectTools() {
    // The window goes: no hints, the tools only take their overlays away.
    DeletePickAndScanTools();
    delete m_pRectTool;
    m_pRectTool = nullptr;
    delete m_pEllipseTool;
    m_pEllipseTool = nullptr;
}
