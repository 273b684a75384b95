// The main view's rescan commands and the scan areas picked in the view: the
// Rescan button and pop-up, the scan mode and tool of a rescan kind (a kind
// the scanner has no fitting mode for is refused with a message, the view
// left as it was), and the hand-over of the picked areas to the Scan command
// and back at scan end.
#include "app/frame/MainFrame.h"
#include "app/rescan/RescanScannerCheck.h"
#include "app/rescan/ScanModeChoice.h"
#include "app/selection/ScanToolSetup.h"
#include "app/selection/Select.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"
#include "document/DrvIfScanDriver.h"
#include "document/SkavoDoc.h"
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/windows/Wnd.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/engine/IDevice.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace {

// Mouse mode and select sub-mode of the scan-area picking.
constexpr int MOUSE_MODE_SELECT = 5;
constexpr int SELECT_MODE_SCAN_AREA = 4;
// Camera X angle of the plane tools: looking at the turntable from the front.
constexpr float FRONT_VIEW_X = 90.0f;

// A kind of the Rescan pop-up: its tool kind, the scan-mode type it looks
// for and the block scan kind its areas are sent with.
struct RescanKind {
    UINT nCommand;
    int nToolKind;
    int nModeType;
    int nBlockKind;
};

constexpr RescanKind RESCAN_KINDS[] = {
    {ID_RESCAN_FIRST + 0, SCAN_TOOL_ROTARY, RESCAN_MODE_ROTARY, 0},
    {ID_RESCAN_FIRST + 1, SCAN_TOOL_PLANAR, RESCAN_MODE_PLANAR, 0},
    {ID_RESCAN_FIRST + 2, SCAN_TOOL_LINE_ROTARY, RESCAN_MODE_ROTARY, 1},
    {ID_RESCAN_FIRST + 3, SCAN_TOOL_LINE_PLANAR, RESCAN_MODE_PLANAR, 1},
    {ID_RESCAN_FIRST + 4, SCAN_TOOL_POINT, RESCAN_MODE_ROTARY, 2},
};

const RescanKind* KindOfTool(int nToolKind) {
    for (const RescanKind& kind : RESCAN_KINDS) {
        if (kind.nToolKind == nToolKind) {
            return &kind;
        }
    }
    return nullptr;
}

// The container's objects, sub-scans included.
std::unordered_set<const C3DObject*> HeldObjects(const C3DObjComplex* pObjects) {
    std::unordered_set<const C3DObject*> held;
    if (pObjects != nullptr) {
        C3DObjArray all;
        pObjects->CollectAll(all);
        held.reserve(static_cast<size_t>(all.GetSize()));
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            held.insert(all[i]);
        }
    }
    return held;
}

// Every mode's record (first 80 bytes) of the driver.
std::vector<tagSCANMODEINFO> ModeRecords(IScanDriverIf& driver) {
    std::vector<tagSCANMODEINFO> modes(
        static_cast<size_t>(std::max(0, driver.GetNumberOfScanModes())));
    for (size_t i = 0; i < modes.size(); ++i) {
        driver.GetScanModeInfo(static_cast<int>(i), &modes[i], SCANMODEINFO_BASE_SIZE);
    }
    return modes;
}

} // namespace

void CSkavoView::MapRescanCommands() {
    MapCommand(ID_RESCAN, &CSkavoView::OnRescan);
    MapUpdateCommandUI(ID_RESCAN, &CSkavoView::OnUpdateRescan);
    MapCommandRange(ID_RESCAN_FIRST, ID_RESCAN_LAST, &CSkavoView::OnRescanType);
}

void CSkavoView::OnUpdateRescan(CCmdUI* pCmdUI) {
    CSkavoDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc != nullptr && pDoc->HasData() && !IsScanning());
    pCmdUI->SetRadio(m_nSelectMode == SELECT_MODE_SCAN_AREA);
}

void CSkavoView::OnRescan() {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    CSkavoDoc* pDoc = GetDocument();
    if (pDrvIf == nullptr || pDoc == nullptr || pDoc->m_pObjects == nullptr) {
        return;
    }
    CDrvIfScanDriver driver(pDrvIf);
    if (!CheckRescanScanner(driver, pDoc->m_pObjects->m_strMachineName)) {
        return;
    }
    pDoc->SendScanAreasToDriver(&driver);
    if (dynamic_cast<CVEKDrvIf*>(pDrvIf) != nullptr) {
        const int mode = FindScanMode(RESCAN_MODE_AREA);
        if (!CanPickRescanAreas(SCAN_TOOL_PICK, mode)) {
            return; // the user was told; the view stays as it was
        }
        OnViewTop(); // from the top, fitted
        if (pDoc->IsPolyMeshMode()) {
            pDoc->SetPolyMeshMode(FALSE);
            UpdateViews(GLVIEW_UPDATE_OBJECTS);
        }
        m_scanAreas.Clear();
        m_scanAreas.Rebuild(driver);
        EnterScanAreaMode(SCAN_TOOL_PICK, mode);
    } else if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->TrackRescanMenu(cursor.x, cursor.y);
    }
}

void CSkavoView::OnRescanType(UINT nID) {
    const RescanKind* kind = nullptr;
    for (const RescanKind& k : RESCAN_KINDS) {
        if (k.nCommand == nID) {
            kind = &k;
        }
    }
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    if (kind == nullptr || pDrvIf == nullptr) {
        return;
    }
    const int mode = FindScanMode(kind->nModeType);
    if (!CanPickRescanAreas(kind->nToolKind, mode)) {
        return; // the user was told; the view stays as it was
    }
    if (m_scanAreas.IsEmpty()) {
        CDrvIfScanDriver driver(pDrvIf);
        m_scanAreas.Rebuild(driver);
    }
    EnterScanAreaMode(kind->nToolKind, mode);
}

BOOL CSkavoView::EnterScanAreaMode(int nKind, int nMode) {
    const BOOL wasPicking = IsAreaMode();
    const int prevMouseMode = m_nPrevMouseMode;
    const int prevSelectMode = m_nPrevSelectMode;
    // The mode first: leaving the former one hides its guides, which the new
    // tool then shows again where it has them.
    SetMouseMode(MOUSE_MODE_SELECT);
    m_nSelectMode = SELECT_MODE_SCAN_AREA;
    if (!SetupRescanTool(nKind, nMode)) {
        // The user was told. The view goes back to the mode it was in, or
        // to rotating when that was picking with a tool now gone.
        if (wasPicking) {
            OnCancelAreaMode();
        } else {
            // As any change of mode, so that the mode comes back with what
            // it shows (the coordinates mode's bar); the modes before it
            // are what they were.
            const int selectMode = m_nPrevSelectMode;
            SetMouseMode(m_nPrevMouseMode);
            m_nSelectMode = selectMode;
            m_nPrevMouseMode = prevMouseMode;
            m_nPrevSelectMode = prevSelectMode;
        }
        UpdateViews(GLVIEW_UPDATE_REPAINT);
        return FALSE;
    }
    ShowAreaModeHint();
    return TRUE;
}

BOOL CSkavoView::CanPickRescanAreas(int nKind, int nMode) {
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    if (pDrvIf == nullptr) {
        return FALSE; // the connection's trouble was reported
    }
    CDrvIfScanDriver driver(pDrvIf);
    tagSCANMODEINFO mode{};
    if (nMode >= 0 &&
        driver.GetScanParam(nMode, nullptr, 0) >= static_cast<int>(sizeof(tagSCAN_PARAM)) &&
        driver.GetScanModeInfo(nMode, &mode, SCANMODEINFO_BASE_SIZE) > 0 &&
        ScanToolTakesMode(nKind, mode) &&
        (nKind != SCAN_TOOL_POINT ||
         PointToolHasGeometry(DocumentObjects(), ModeRecords(driver)))) {
        return TRUE;
    }
    AfxMessageBox(IDS_CANNOT_RESCAN_THIS_WAY, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CSkavoView::SetupRescanTool(int nKind, int nMode) {
    ShowCoordinateBar(FALSE, nullptr);
    if (nKind != m_nToolKind) {
        // Another kind: the areas picked with the former one are dropped.
        ResetSelection(TRUE);
        DropSelectTools();
        m_nToolKind = nKind;
    }
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    if (pDrvIf == nullptr) {
        return FALSE; // the connection's trouble was reported
    }
    CDrvIfScanDriver driver(pDrvIf);
    if (nMode < 0 ||
        driver.GetScanParam(nMode, nullptr, 0) < static_cast<int>(sizeof(tagSCAN_PARAM))) {
        AfxMessageBox(IDS_CANNOT_RESCAN_THIS_WAY, MB_OK | MB_ICONEXCLAMATION);
        return FALSE; // no mode, or one without a parameter block
    }
    CSkavoDoc* pDoc = GetDocument();
    C3DObjComplex* pObjects = pDoc != nullptr ? pDoc->m_pObjects : nullptr;
    if (nKind == SCAN_TOOL_PICK) {
        if (m_pPickTool == nullptr) {
            m_pPickTool = new CSelect(GetDevice());
        }
    } else {
        StopDrawingThread(); // the camera, projection and overlays change
        try {
            const std::vector<tagSCANMODEINFO> modes = ModeRecords(driver);
            if (nKind == SCAN_TOOL_PLANAR || nKind == SCAN_TOOL_LINE_PLANAR) {
                float x, y, z;
                GetCameraAngles(&x, &y, &z);
                const BOOL aboutY = nMode < static_cast<int>(modes.size()) &&
                                    modes[static_cast<size_t>(nMode)].RotateAxis == 2;
                SetCameraAngles(aboutY ? FRONT_VIEW_X : 0.0f, 0.0f, z);
                GetDevice()->ZoomToFit(nullptr);
            }
            std::unique_ptr<CSelect> tool(m_pScanTool);
            m_pScanTool = nullptr;
            const BOOL made = PrepareScanTool(tool, nKind, GetDevice(), pObjects, modes, nMode);
            m_pScanTool = tool.release();
            if (!made) {
                AfxMessageBox(IDS_CANNOT_RESCAN_THIS_WAY, MB_OK | MB_ICONEXCLAMATION);
                return FALSE; // the tool refused the mode's record
            }
        } catch (CMemoryException* e) {
            e->ReportError();
            e->Delete();
            return FALSE;
        }
        UpdateViews(UPDATE_HINT_ADD_OBJECTS);
        GetDevice()->ZoomToFit(nullptr);
    }
    UpdateViews(GLVIEW_UPDATE_REDRAW);
    return TRUE;
}

int CSkavoView::FindScanMode(int type) {
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    if (pDrvIf == nullptr) {
        return -1;
    }
    CDrvIfScanDriver driver(pDrvIf);
    return FindScanModeOfType(driver, type);
}

void CSkavoView::ClearScanAreas() {
    m_scanAreas.Clear();
}

CScanAreaParamArray* CSkavoView::PickedAreasOfMode(int mode) {
    return m_scanAreas.HasAreas(mode) ? m_scanAreas.FindMode(mode) : nullptr;
}

void CSkavoView::RestoreRescanParams() {
    CSkavoBaseDrvIf* pDrvIf = m_pScanDrvIf != nullptr ? m_pScanDrvIf : ObtainDrvIf();
    if (pDrvIf != nullptr) {
        CDrvIfScanDriver driver(pDrvIf);
        m_scanAreas.RestoreParam(driver);
    }
    // The areas were scanned: they and their marks go, picking goes on
    // with fresh arrays.
    const BOOL hadAreas = !m_scanAreas.IsEmpty();
    m_scanAreas.Clear();
    if (hadAreas && pDrvIf != nullptr) {
        CDrvIfScanDriver driver(pDrvIf);
        m_scanAreas.Rebuild(driver);
    }
    if (m_pScanTool != nullptr) {
        StopDrawingThread();
        m_pScanTool->Reset();
    }
    if (m_pPickTool != nullptr) {
        m_pPickTool->Reset();
    }
}

void CSkavoView::DropAreasOfDepartedObjects() {
    if (m_scanAreas.IsEmpty()) {
        return;
    }
    // The objects as a set, taken once: many areas are not each looked for
    // through the whole tree.
    const std::unordered_set<const C3DObject*> held = HeldObjects(DocumentObjects());
    m_scanAreas.RemoveAreasIf([&held](const tagRESCAN_PARAM& area) {
        return area.pSource != nullptr && held.count(area.pSource) == 0;
    });
}

BOOL CSkavoView::SendPickedAreasVek(CSkavoBaseDrvIf* pDrvIf) {
    if (m_scanAreas.IsEmpty() || m_nToolKind != SCAN_TOOL_PICK) {
        return FALSE;
    }
    DropAreasOfDepartedObjects();
    const int mode = FindScanMode(RESCAN_MODE_AREA);
    if (!m_scanAreas.HasAreas(mode)) {
        return FALSE;
    }
    if (CSkavoDoc* pDoc = GetDocument()) {
        pDoc->m_bNewDocOnScan = FALSE;
    }
    m_scanAreas.SendAndShowDialog(0, mode, *pDrvIf);
    return TRUE;
}

BOOL CSkavoView::SendPickedAreasQrn(CSkavoBaseDrvIf* pDrvIf) {
    const RescanKind* kind = KindOfTool(m_nToolKind);
    if (m_scanAreas.IsEmpty() || kind == nullptr) {
        return FALSE;
    }
    DropAreasOfDepartedObjects();
    CSkavoDoc* pDoc = GetDocument();
    BOOL sent = FALSE;
    if (kind->nToolKind == SCAN_TOOL_POINT) {
        // Every mode with picked points scans at once, in mode order.
        for (int mode = 0; mode < m_scanAreas.GetModeCount(); ++mode) {
            if (m_scanAreas.HasAreas(mode)) {
                if (pDoc != nullptr) {
                    pDoc->m_bNewDocOnScan = FALSE;
                }
                m_scanAreas.SendAndScan(kind->nBlockKind, mode, *pDrvIf);
                sent = TRUE;
            }
        }
        return sent;
    }
    const int mode = FindScanMode(kind->nModeType);
    if (!m_scanAreas.HasAreas(mode)) {
        return FALSE;
    }
    if (pDoc != nullptr) {
        pDoc->m_bNewDocOnScan = FALSE;
    }
    m_scanAreas.SendAndShowDialog(kind->nBlockKind, mode, *pDrvIf);
    return TRUE;
}

void CSkavoView::ForgetDepartedObjects() {
    DropAreasOfDepartedObjects();
    // The picks are vertices of objects that may be gone.
    for (CSelect* pTool : {m_pPickTool, m_pScanTool}) {
        if (pTool != nullptr) {
            pTool->OnViewChanged(ActiveTransform());
            pTool->SetHover(nullptr);
        }
    }
}
