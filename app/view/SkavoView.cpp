// The main view's core: construction, window creation and destruction, the
// view-base operations it overrides and its reaction to the document's
// update hints.
#include "app/view/SkavoView.h"

#include "app/frame/MainFrame.h"
#include "app/selection/Select.h"
#include "app/view/DepartedObjectBuffers.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "platform/core/threads/Tick.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/IDevice.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int EDGE_SIZE = 2;

LPARAM LowHint(LPARAM hint) {
    return static_cast<LPARAM>(static_cast<std::uintptr_t>(hint) & 0xFFFF);
}

BOOL IsQuickHint(LPARAM hint) {
    return (static_cast<std::uintptr_t>(hint) >> 16) != 0 ? TRUE : FALSE;
}

// The object's display buffer is built (it has none, or bAll), and so are
// those of its sub-scans.
void AddToDisplay(C3DObject* pObject, IGLViewVertexBufferCtrl* pCtrl, BOOL bAll) {
    if (bAll || pObject->m_pBuffer == nullptr) {
        pObject->BuildDisplay(pCtrl, FALSE, TRUE);
    }
    if (auto* pPlane = dynamic_cast<C3DRectObject*>(pObject)) {
        for (C3DRectObject* pChild : pPlane->m_subScans) {
            AddToDisplay(pChild, pCtrl, bAll);
        }
    }
}

} // namespace

CSkavoView::CSkavoView() {
    MapScanMessages();
    MapInteractionMessages();
    MapEditCommands();
    MapExportCommands();
    MapRescanCommands();
    MapPrintCommands();
}

CSkavoView::~CSkavoView() = default;

CView* CSkavoView::CreateObject() {
    return new CSkavoView();
}

CSkavoDoc* CSkavoView::GetDocument() const {
    return dynamic_cast<CSkavoDoc*>(m_pDocument);
}

CPreference& CSkavoView::Pref() {
    return GetDocumentHost().GetPreference();
}

BOOL CSkavoView::IsScanning() {
    return GetDocumentHost().IsScanning();
}

CMainFrame* CSkavoView::GetMainFrame() const {
    return dynamic_cast<CMainFrame*>(GetTopLevelParent());
}

void CSkavoView::UpdateViews(LPARAM hint) {
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(nullptr, hint, nullptr);
    } else {
        OnUpdate(static_cast<CView*>(nullptr), hint, nullptr);
    }
}

// --- Window ---

int CSkavoView::OnCreate() {
    if (C3DGLView::OnCreate() == -1) {
        return -1;
    }
    m_nEngineType = Pref().m_nGL;
    return 0;
}

void CSkavoView::OnDestroy() {
    DeleteSelectTools();
    CloseScanProgDlg();
    CancelScanFrame();
    ClearScanAreas();
    C3DGLView::OnDestroy();
}

// --- View-base operations ---

BOOL CSkavoView::IsReady() {
    // While the user drags the frame's border nothing new is drawn.
    const CMainFrame* frame = GetMainFrame();
    return C3DGLView::IsReady() && m_bDrawEnabled && (frame == nullptr || !frame->IsBorderDrag());
}

void CSkavoView::SetReady(BOOL ready) {
    m_bDrawEnabled = ready;
}

void CSkavoView::GetBackgroundColours(COLORREF* top, COLORREF* bottom) {
    *top = Pref().m_crBackColor;
    *bottom = Pref().m_crBackColor1;
}

void CSkavoView::Draw2DOverlay(IGLViewDrawEngine2D* drawer) {
    DrawToolOverlay(drawer);
}

IGLViewDevice* CSkavoView::CreateDevice() {
    return new CGLViewDevice;
}

void CSkavoView::ZoomToFit() {
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc != nullptr && pDoc->HasData() && pDoc->m_pObjects != nullptr) {
        const float* eye = pDoc->m_pObjects->m_eyeRot;
        SetCameraAngles(eye[0], eye[1], eye[2]);
    }
    C3DGLView::ZoomToFit();
}

void CSkavoView::BuildBuffers(IGLViewVertexBufferCtrl* buffers) {
    BuildDocumentBuffers(buffers);
    // The base emptied the list before this call: the scan tool's overlays
    // went with it and follow the document's buffers again.
    if (m_pScanTool != nullptr) {
        m_pScanTool->RestoreOverlays();
    }
}

void CSkavoView::BuildDocumentBuffers(IGLViewVertexBufferCtrl* buffers) {
    // The buffers are all new: none is known faded.
    m_pFadedBuffer = nullptr;
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->HasData()) {
        return;
    }
    const BOOL bScanning = IsScanning();
    if (bScanning && !Pref().m_bDispData) {
        // Nothing is shown while such a scan runs: the view stays busy, not
        // drawing and with the wait cursor until the scan ends.
        SetBusy(TRUE);
        SetReady(FALSE);
        if (!m_pHiddenScanWait) {
            m_pHiddenScanWait = std::make_unique<CWaitCursor>();
        }
        return;
    }
    EndHiddenScanDisplay();
    SetBusy(TRUE);
    CWaitCursor wait;
    SetReady(FALSE);
    if (!pDoc->DrawObjects(buffers, bScanning && Pref().m_bDispDataFast, bScanning, TRUE)) {
        buffers->Remove(nullptr);
    }
    SetReady(TRUE);
    SetBusy(FALSE);
}

void CSkavoView::EndHiddenScanDisplay() {
    if (!m_pHiddenScanWait) {
        return;
    }
    m_pHiddenScanWait.reset();
    SetReady(TRUE);
    SetBusy(FALSE);
}

void CSkavoView::GetEngineType(int* out) {
    *out = m_nEngineType;
}

// --- Framework ---

void CSkavoView::OnInitialUpdate() {
    C3DGLView::OnInitialUpdate();
    SetDisplayMode(GLVIEW_RENDER_WIREFRAME);
    DropSelectTools();
    SetMouseMode(1);
    m_nPrevSelectMode = 0;
    m_nHeldSelectMode = 0;
    m_nPrevMouseMode = 1;
    m_nHeldMouseMode = 1;
    m_nToolKind = -1;
    m_nKeyMode = 0;
    if (CSkavoDoc* pDoc = GetDocument()) {
        pDoc->SetPolyMeshMode(FALSE);
    }
}

void CSkavoView::OnDraw(CDC* dc) {
    if (!m_bPreparedOnScreen && !dc->IsPrinting() && GetDevice() != nullptr && IsOpenGLUsable()) {
        // The window's OpenGL context is usable from its first paint on:
        // buffers prepared before (a file opened at start-up) are prepared
        // again, now that their display lists can be made.
        m_bPreparedOnScreen = TRUE;
        C3DGLView::OnUpdate(nullptr, GLVIEW_UPDATE_BUFFERS, nullptr);
    }
    if (!IsScanning()) {
        C3DGLView::OnDraw(dc);
        return;
    }
    // During a scan the frames are spaced by what they cost, and after a
    // fit moved the camera the paint projects every vertex again.
    const DWORD start = GetTickCount();
    C3DGLView::OnDraw(dc);
    m_dwScanPaintCost = GetTickCount() - start;
}

void CSkavoView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    const BOOL bQuick = IsQuickHint(hint);
    CSkavoDoc* pDoc = GetDocument();
    const LPARAM low = LowHint(hint);
    if (low == GLVIEW_UPDATE_INITIAL) {
        // Everything is made anew (a new container): tools made on the
        // former objects go before the rebuild, which would otherwise give
        // them their overlays back.
        DeletePickAndScanTools();
    }
    if (low == GLVIEW_UPDATE_INITIAL || low == GLVIEW_UPDATE_OBJECTS ||
        low == UPDATE_HINT_REMOVE_DELETED) {
        // The hints that follow objects leaving the document.
        ForgetDepartedObjects();
    }
    switch (low) {
    case GLVIEW_UPDATE_INITIAL:
    case GLVIEW_UPDATE_OBJECTS: {
        const BOOL bScanning = IsScanning();
        if (!bScanning && pDoc != nullptr) {
            if (pDoc->m_pObjects != nullptr) {
                pDoc->m_pObjects->ForgetDisplay();
            }
            GetDocumentHost().SetScanListDocument(pDoc);
        }
        C3DGLView::OnUpdate(sender, hint, hintObject);
        if (!bScanning && pDoc != nullptr && pDoc->m_pObjects != nullptr) {
            if (CMainFrame* pFrame = GetMainFrame()) {
                pFrame->BuildExportMenu(pDoc->m_pObjects->HasLineObject(FALSE));
            }
            if (GetDevice() != nullptr && m_bShowEdges) {
                pDoc->m_pObjects->ShowRidges(GetDevice()->GetVertexBufferCtrl(),
                                             Pref().m_crEdgeColor, EDGE_SIZE);
            }
        }
        return;
    }
    case UPDATE_HINT_SCANLIST:
        GetDocumentHost().SetScanListDocument(pDoc);
        C3DGLView::OnUpdate(sender, hint, hintObject);
        return;
    case UPDATE_HINT_ADD_OBJECTS:
        AddObjectsToDisplay(FALSE, bQuick);
        return;
    case UPDATE_HINT_REMOVE_DELETED:
        RemoveDeletedFromDisplay();
        AddObjectsToDisplay(FALSE, bQuick);
        return;
    case UPDATE_HINT_ADD_ALL:
        AddObjectsToDisplay(TRUE, bQuick);
        return;
    case UPDATE_HINT_REBUILD_MESH:
        if (!IsScanning() && GetDevice() != nullptr && pDoc != nullptr &&
            pDoc->m_pObjects != nullptr) {
            g_drawThreadCtrl.Stop();
            SetReady(FALSE);
            ShowEdgesOnContainer();
            SetReady(TRUE);
            UpdateViews(GLVIEW_UPDATE_BUFFERS);
        }
        C3DGLView::OnUpdate(sender, hint, hintObject);
        return;
    default:
        C3DGLView::OnUpdate(sender, hint, hintObject);
        return;
    }
}

void CSkavoView::ShowEdgesOnContainer() {
    CSkavoDoc* pDoc = GetDocument();
    IGLViewVertexBufferCtrl* pCtrl = GetDevice()->GetVertexBufferCtrl();
    if (m_bShowEdges) {
        pDoc->m_pObjects->ShowRidges(pCtrl, Pref().m_crEdgeColor, EDGE_SIZE);
    } else {
        pDoc->m_pObjects->HideRidges(pCtrl);
    }
}

void CSkavoView::StopDrawingThread() {
    g_drawThreadCtrl.Stop();
}

C3DObjComplex* CSkavoView::StopForDisplayChange() {
    CSkavoDoc* pDoc = GetDocument();
    if (GetDevice() == nullptr || pDoc == nullptr || pDoc->m_pObjects == nullptr) {
        return nullptr;
    }
    g_drawThreadCtrl.Stop();
    SetReady(FALSE);
    return pDoc->m_pObjects;
}

void CSkavoView::AddObjectsToDisplay(BOOL bAll, BOOL bQuick) {
    C3DObjComplex* pObjects = StopForDisplayChange();
    if (pObjects == nullptr) {
        return;
    }
    IGLViewVertexBufferCtrl* pCtrl = GetDevice()->GetVertexBufferCtrl();
    C3DObjComplex& objects = *pObjects;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        AddToDisplay(objects.GetAt(i), pCtrl, bAll);
    }
    C3DPolyMeshObject* pMesh = objects.m_pPolyMesh;
    if (objects.m_bPolyMeshMode && pMesh != nullptr) {
        if (bAll || pMesh->m_pBuffer == nullptr) {
            pMesh->BuildDisplay(pCtrl, FALSE, TRUE);
        }
        if (m_bShowEdges) {
            pMesh->ShowRidges(pCtrl, Pref().m_crEdgeColor, EDGE_SIZE);
        }
    }
    if (!bQuick) {
        UpdateViews(UPDATE_HINT_SCANLIST);
        UpdateViews(GLVIEW_UPDATE_BUFFERS);
    }
    SetReady(TRUE);
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::RemoveDeletedFromDisplay() {
    C3DObjComplex* pObjects = StopForDisplayChange();
    // While a scan runs nothing leaves the container, and the live display's
    // rows are buffers no object points at: they stay.
    if (pObjects == nullptr || IsScanning()) {
        return;
    }
    // The scan tool's overlays belong to no object: they stay with the
    // tool, which keeps pointing at them.
    std::vector<IGLViewVertexBuffer*> overlays;
    if (m_pScanTool != nullptr) {
        m_pScanTool->CollectOverlays(overlays);
    }
    RemoveBuffersOfDepartedObjects(GetDevice()->GetVertexBufferCtrl(), *pObjects, overlays);
}
