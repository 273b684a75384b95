// The main view's edit, display and mesh commands and their update rules:
// document edits bracketed by the view's busy state, undo and redo (in
// scan-area mode Ctrl+Z is the picked areas' own and never undoes an edit),
// the polygon mesh, the camera presets, the display switches, View > Options,
// and the notifications of the Scan List and Preferences. Whether a command
// is enabled comes from the command table (app/shell/CommandTable.h).
#include "app/dialogs/DelAbnormalFacesOptDlg.h"
#include "app/dialogs/DispCoordDlgBar.h"
#include "app/dialogs/Pt2MeshOptDlg.h"
#include "app/dialogs/ViewOptionDlg.h"
#include "app/frame/MainFrame.h"
#include "app/selection/SelectPoint.h"
#include "app/selection/SelectScanEx.h"
#include "app/shell/CommandTable.h"
#include "app/shell/EditCommandOptions.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"
#include "viewengine/engine/IDevice.h"

namespace {

// Remove Noise runs the median filter.
constexpr int NOISE_MEDIAN = 1;
// Render modes of rendered surfaces with and without back faces.
constexpr int DISPLAY_RENDER_BACK = 3;
constexpr int DISPLAY_RENDER_FRONT = 4;

} // namespace

// Each handler is bound first. The update UI of the fourteen listed commands then goes through
// OnUpdateEditCommand. The Scan List toggle has its own update handler because its check mark
// comes from the main frame. View > Options, Apply Visibility and Unit Changed get no update
// handler here.
void CSkavoView::MapEditCommands() {
    MapCommand(ID_EDIT_UNDO, &CSkavoView::OnEditUndo);
    MapCommand(ID_EDIT_REDO, &CSkavoView::OnEditRedo);
    MapCommand(ID_CREATE_POLYMESH, &CSkavoView::OnCreatePolyMesh);
    MapCommand(ID_DELETE_POLYMESH, &CSkavoView::OnDeletePolyMesh);
    MapCommand(ID_REMOVE_NOISE, &CSkavoView::OnRemoveNoise);
    MapCommand(ID_INVERT, &CSkavoView::OnInvert);
    MapCommand(ID_MIRROR, &CSkavoView::OnMirror);
    MapCommand(ID_DELETE_ABNORMAL_FACES, &CSkavoView::OnDeleteAbnormalFaces);
    MapCommand(ID_VIEW_TOP, &CSkavoView::OnViewTop);
    MapCommand(ID_VIEW_FRONT, &CSkavoView::OnViewFront);
    MapCommand(ID_FIT_TO_SCREEN, &CSkavoView::OnFitToScreen);
    MapCommand(ID_VIEW_SCAN_DATA, &CSkavoView::OnViewScanData);
    MapCommand(ID_VIEW_POLYMESH, &CSkavoView::OnViewPolyMesh);
    MapCommand(ID_VIEW_EDGES, &CSkavoView::OnViewEdges);
    MapCommand(ID_VIEW_OPTIONS, &CSkavoView::OnViewOptions);
    MapCommand(ID_VIEW_SCAN_LIST, &CSkavoView::OnViewScanList);
    MapUpdateCommandUI(ID_VIEW_SCAN_LIST, &CSkavoView::OnUpdateViewScanList);
    MapCommand(ID_APPLY_VISIBILITY, &CSkavoView::OnApplyVisibility);
    MapCommand(ID_UNIT_CHANGED, &CSkavoView::OnUnitChanged);
    for (const UINT id :
         {ID_EDIT_UNDO, ID_EDIT_REDO, ID_CREATE_POLYMESH, ID_DELETE_POLYMESH, ID_REMOVE_NOISE,
          ID_INVERT, ID_MIRROR, ID_DELETE_ABNORMAL_FACES, ID_VIEW_TOP, ID_VIEW_FRONT,
          ID_FIT_TO_SCREEN, ID_VIEW_SCAN_DATA, ID_VIEW_POLYMESH, ID_VIEW_EDGES}) {
        MapUpdateCommandUI(id, &CSkavoView::OnUpdateEditCommand);
    }
    MapUpdateCommandUI(ID_INDICATOR_AREA, &CSkavoView::OnUpdateAreaPane);
}

// Without a document, every document flag keeps CCommandState's default, while scanning, area mode
// and the plane tool are still read from the view. Undo and redo count as available when the undo
// index is 0 or more, the same test StepUndo uses.
CCommandState CSkavoView::GetCommandState() const {
    CCommandState state;
    if (CSkavoDoc* pDoc = GetDocument()) {
        state.bHasData = pDoc->HasData();
        state.bHasObjects = pDoc->GetObjectCount() != 0;
        state.bPolyMeshMode = pDoc->IsPolyMeshMode();
        state.bHasPolyMesh = pDoc->HasPolyMesh();
        state.bHasLineObject = pDoc->m_pObjects != nullptr && pDoc->m_pObjects->HasLineObject(TRUE);
        state.bCanUndo = pDoc->m_undo.GetCur() >= 0;
        state.bCanRedo = pDoc->m_undo.GetRedo() >= 0;
    }
    state.bScanning = IsScanning();
    state.bAreaMode = IsAreaMode();
    // A plane scan-area tool is the scan tool of kinds 4 and 6.
    state.bPlaneAreaTool =
        state.bAreaMode && m_pScanTool != nullptr && (m_nToolKind == 4 || m_nToolKind == 6);
    return state;
}

// Both conditions are needed: the selection mouse mode alone also covers the rectangle, ellipse
// and polygon select modes.
BOOL CSkavoView::IsAreaMode() const {
    return m_nMouseMode == MOUSE_MODE_SELECT && m_nSelectMode == SELECT_MODE_AREA;
}

// The command table decides enabling. The marks come from here: Edges is checked by m_bShowEdges,
// and Scan Data and Polygon Mesh form a radio pair driven by the document's mesh mode, so exactly
// one of them is marked.
void CSkavoView::OnUpdateEditCommand(CCmdUI* pCmdUI) {
    const CCommandState state = GetCommandState();
    pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID, state));
    switch (pCmdUI->m_nID) {
    case ID_VIEW_EDGES:
        pCmdUI->SetCheck(m_bShowEdges ? 1 : 0);
        break;
    case ID_VIEW_SCAN_DATA:
        pCmdUI->SetRadio(!state.bPolyMeshMode);
        break;
    case ID_VIEW_POLYMESH:
        pCmdUI->SetRadio(state.bPolyMeshMode);
        break;
    default:
        break;
    }
}

void CSkavoView::OnUpdateAreaPane(CCmdUI* pCmdUI) {
    // The surface cursor's read-out of the point and line scan tools;
    // without one the pane is empty.
    pCmdUI->Enable(TRUE);
    const CSelectScanEx* pCursor = SurfaceCursorTool();
    pCmdUI->SetText(pCursor != nullptr ? pCursor->GetText().GetString() : "");
}

// --- Edits of the document ---

void CSkavoView::RunDocumentEdit(BOOL (*edit)(CSkavoDoc&, const void*), const void* pOptions) {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    SetBusy(TRUE);
    const BOOL bChanged = edit(*pDoc, pOptions);
    SetBusy(FALSE);
    // A failed edit was taken back by the document: only a repaint.
    UpdateViews(bChanged ? GLVIEW_UPDATE_OBJECTS : GLVIEW_UPDATE_REPAINT);
    // What the edit left may lie where the camera does not look, or be far
    // smaller than what it was placed for (Delete Abnormal Faces taking all
    // but a corner of a scan): the view then fits it, so that it shows.
    if (bChanged && IsDataOutOfSight()) {
        FitAllScreens();
    }
}

// Nothing is changed here when the document reports no change: RunDocumentEdit then only repaints.
void CSkavoView::OnRemoveNoise() {
    RunDocumentEdit([](CSkavoDoc& doc, const void*) { return doc.RemoveNoise(TRUE, NOISE_MEDIAN); },
                    nullptr);
}

void CSkavoView::OnInvert() {
    RunDocumentEdit([](CSkavoDoc& doc, const void*) { return doc.Invert(); }, nullptr);
}

void CSkavoView::OnMirror() {
    RunDocumentEdit([](CSkavoDoc& doc, const void*) { return doc.Mirror(); }, nullptr);
}

void CSkavoView::OnDeleteAbnormalFaces() {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    // The options are a reference to stored settings, so the dialog opens with the last choices
    // and writes new ones back.
    tagDEL_ABNORMAL_OPT& options = AbnormalFacesOptions();
    CDelAbnormalFacesOptDlg dlg(this);
    dlg.m_bExcludeEnabled = CanExcludeEmptyData(pDoc->m_pObjects);
    dlg.m_bAngle = options.bAngle;
    dlg.m_nAngle = options.nAngle;
    dlg.m_bLength = options.bEdge;
    dlg.m_nLength = options.nEdgeFactor;
    dlg.m_bExcludeEmpty = options.bExcludeEmpty;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    // The choices are stored before the check below, so a dialog closed with every criterion off
    // is still remembered.
    options = {dlg.m_bAngle, dlg.m_nAngle, dlg.m_bLength, dlg.m_nLength, dlg.m_bExcludeEmpty};
    // Exclude-empty counts only when the dialog offered it. For example, with angle and length off
    // and exclude-empty ticked while disabled, the command ends without touching the document.
    if (!options.bAngle && !options.bEdge && !(dlg.m_bExcludeEnabled && options.bExcludeEmpty)) {
        return;
    }
    // The options pointer refers to the stored settings, so it stays valid throughout the edit.
    RunDocumentEdit(
        [](CSkavoDoc& doc, const void* pOptions) {
            return doc.DeleteAbnormalFaces(static_cast<const tagDEL_ABNORMAL_OPT*>(pOptions));
        },
        &options);
}

// --- Polygon mesh ---

void CSkavoView::OnCreatePolyMesh() {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    // As with abnormal faces, the stored mesh settings are loaded into the dialog and updated only
    // on OK.
    tagPT2MESH_PARAM& options = PolyMeshOptions();
    CPt2MeshOptDlg dlg(this);
    dlg.m_bMakeSolid = options.bMakeSolid;
    dlg.m_nGapSize = options.nGapSize;
    dlg.m_nDetail = options.nDetail;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    options.bMakeSolid = dlg.m_bMakeSolid;
    options.nGapSize = dlg.m_nGapSize;
    options.nDetail = dlg.m_nDetail;
    BuildPolyMesh(options);
}

void CSkavoView::BuildPolyMesh(const tagPT2MESH_PARAM& options) {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    // A failed or cancelled build leaves the scan data shown.
    pDoc->SetPolyMeshMode(pDoc->CreatePolyMesh(&options) ? TRUE : FALSE);
    UpdateViews(GLVIEW_UPDATE_OBJECTS);
}

// The views are refreshed after the delete whatever the document did.
void CSkavoView::OnDeletePolyMesh() {
    if (CSkavoDoc* pDoc = GetDocument()) {
        pDoc->DeletePolyMesh();
        UpdateViews(GLVIEW_UPDATE_OBJECTS);
    }
}

void CSkavoView::OnViewScanData() {
    ShowPolyMesh(FALSE);
}

void CSkavoView::OnViewPolyMesh() {
    ShowPolyMesh(TRUE);
}

void CSkavoView::ShowPolyMesh(BOOL bMesh) {
    CSkavoDoc* pDoc = GetDocument();
    // IsPolyMeshMode is normalised to TRUE or FALSE before the comparison. Asking for the mode
    // already shown returns without an update.
    if (pDoc == nullptr || (pDoc->IsPolyMeshMode() ? TRUE : FALSE) == bMesh) {
        return;
    }
    pDoc->SetPolyMeshMode(bMesh);
    UpdateViews(GLVIEW_UPDATE_OBJECTS);
}

// --- Undo and redo ---

void CSkavoView::OnEditUndo() {
    if (IsAreaMode()) {
        // Ctrl+Z takes back the newest picked scan area of the tool's scan
        // mode; the document's steps are left alone.
        RemoveLastPickedArea();
        UpdateViews(GLVIEW_UPDATE_REPAINT);
        return;
    }
    StepUndo(FALSE);
}

void CSkavoView::RemoveLastPickedArea() {
    // A mode of -1 means no scan mode was found. Tool kinds not listed, or kind 2 whose tool is
    // not a CSelectPoint, leave m_scanAreas untouched, but the tool still drops its last area
    // below.
    int mode = -1;
    switch (m_nToolKind) {
    case 0:
        mode = FindScanMode(0);
        break;
    case 2:
        if (auto* pPointTool = dynamic_cast<CSelectPoint*>(m_pScanTool)) {
            mode = pPointTool->GetLastPointMode();
        }
        break;
    case 3:
    case 5:
        mode = FindScanMode(3);
        break;
    case 4:
    case 6:
        mode = FindScanMode(4);
        break;
    default:
        break;
    }
    // A negative mode leaves the picked areas unchanged.
    if (mode >= 0) {
        m_scanAreas.RemoveLast(mode);
    }
    if (m_pScanTool != nullptr) {
        // The drawing thread is stopped before the tool's list of areas changes.
        StopDrawingThread();
        m_pScanTool->RemoveLastArea();
        UpdateViews(GLVIEW_UPDATE_REDRAW); // without its overlay
    }
}

// Each call flips the Scan List's visibility. OnUpdateViewScanList reads the same frame state for
// the check mark.
void CSkavoView::OnViewScanList() {
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->ShowScanList(!pFrame->IsScanListVisible());
    }
}

void CSkavoView::OnUpdateViewScanList(CCmdUI* pCmdUI) {
    CMainFrame* pFrame = GetMainFrame();
    pCmdUI->SetCheck(pFrame != nullptr && pFrame->IsScanListVisible() ? 1 : 0);
}

void CSkavoView::OnEditRedo() {
    StepUndo(TRUE);
}

// The guard uses the same index test as GetCommandState, so a step is attempted only when one
// exists. A CException thrown by Undo or Redo is reported and deleted. The views are rebuilt and
// the selection reset even then.
void CSkavoView::StepUndo(BOOL bRedo) {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr || (bRedo ? pDoc->m_undo.GetRedo() : pDoc->m_undo.GetCur()) < 0) {
        return;
    }
    try {
        if (bRedo) {
            pDoc->Redo();
        } else {
            pDoc->Undo();
        }
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    // The display follows whatever the document now holds.
    UpdateViews(UPDATE_HINT_REBUILD_MESH);
    ResetSelection(FALSE);
}

// --- Camera and display ---

void CSkavoView::OnViewTop() {
    // Top resets all three camera angles to zero. Front differs only in its first angle of 90.
    // Both presets then fit the data.
    SetCameraAngles(0.0f, 0.0f, 0.0f);
    FitAllScreens();
}

void CSkavoView::OnViewFront() {
    SetCameraAngles(90.0f, 0.0f, 0.0f);
    FitAllScreens();
}

void CSkavoView::OnFitToScreen() {
    FitAllScreens();
}

// The views are redrawn even when there is no device to zoom.
void CSkavoView::FitAllScreens() {
    if (IGLViewDevice* pDevice = GetDevice()) {
        pDevice->ZoomToFit(nullptr);
    }
    UpdateViews(GLVIEW_UPDATE_REDRAW);
}

void CSkavoView::OnViewEdges() {
    // This flag also drives the Edges check mark. The update uses the mesh-rebuild hint rather
    // than a plain redraw.
    m_bShowEdges = !m_bShowEdges;
    UpdateViews(UPDATE_HINT_REBUILD_MESH);
}

// The materials are refreshed before the redraw, and only when the document holds objects.
void CSkavoView::OnApplyVisibility() {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc != nullptr && pDoc->m_pObjects != nullptr) {
        pDoc->m_pObjects->UpdateMaterials();
    }
    UpdateViews(GLVIEW_UPDATE_REDRAW);
}

// The coordinate bar is given the unit now stored in the preferences; without a bar nothing
// happens.
void CSkavoView::OnUnitChanged() {
    if (m_pCoordBar != nullptr) {
        m_pCoordBar->OnUnitChanged(Pref().m_nUnit);
    }
}

// The dialog is filled from the preferences, and Cancel leaves everything unchanged. The engine
// choice is compared with pref.m_nGL before pref.m_nGL is overwritten, so this order must be kept.
void CSkavoView::OnViewOptions() {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    CPreference& pref = Pref();
    CViewOptionDlg dlg(this);
    dlg.m_crWire = pref.m_crForeColor;
    dlg.m_crRender = pref.m_crFaceColor;
    dlg.m_crBackTop = pref.m_crBackColor;
    dlg.m_crBackBottom = pref.m_crBackColor1;
    dlg.m_crEdge = pref.m_crEdgeColor;
    dlg.SetCustomColors(pref.m_crCustomColors);
    dlg.m_nMethod = pref.m_nGL;
    dlg.m_bOpenGL = IsOpenGLUsable();
    dlg.m_bBackFaces = pref.m_bRendBackFace;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    // A changed engine turns the final update into GLVIEW_UPDATE_METHOD instead of a redraw.
    LPARAM finalHint = GLVIEW_UPDATE_REDRAW;
    if (dlg.m_nMethod != pref.m_nGL) {
        m_nEngineType = dlg.m_nMethod;
        finalHint = GLVIEW_UPDATE_METHOD;
    }
    if (dlg.m_crEdge != pref.m_crEdgeColor) {
        pref.m_crEdgeColor = dlg.m_crEdge;
        // A new edge colour needs its own rebuild update before the final one.
        UpdateViews(UPDATE_HINT_REBUILD_MESH);
    }
    // Wire and face colours go to the scan data (FALSE) and, when a mesh exists, also to the mesh
    // (TRUE).
    pDoc->SetForeColor(dlg.m_crWire, FALSE);
    pDoc->SetFaceColor(dlg.m_crRender, FALSE);
    if (pDoc->HasPolyMesh()) {
        pDoc->SetForeColor(dlg.m_crWire, TRUE);
        pDoc->SetFaceColor(dlg.m_crRender, TRUE);
    }
    pref.m_crBackColor = dlg.m_crBackTop;
    pref.m_crBackColor1 = dlg.m_crBackBottom;
    dlg.GetCustomColors(pref.m_crCustomColors);
    pref.m_nGL = dlg.m_nMethod;
    pref.m_bRendBackFace = dlg.m_bBackFaces;
    // The back-face choice is applied only while a rendered mode is shown. For example,
    // DISPLAY_RENDER_FRONT with back faces ticked becomes DISPLAY_RENDER_BACK; wireframe or other
    // modes stay as they are.
    if (m_nDisplayMode == DISPLAY_RENDER_BACK || m_nDisplayMode == DISPLAY_RENDER_FRONT) {
        SetDisplayMode(pref.m_bRendBackFace ? DISPLAY_RENDER_BACK : DISPLAY_RENDER_FRONT);
    }
    UpdateViews(finalHint);
}
