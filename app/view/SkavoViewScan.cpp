// The main view's scan messages: the driver's threads send scan begin, each
// scan line, scan end and the memory estimate (and wait for the answer); the
// handlers bring the data into the document, keep the live display and the
// progress dialog up to date, and close the scan.
#include "app/frame/MainFrame.h"
#include "app/shell/DriverCallbacks.h"
#include "app/shell/MainFrameIds.h"
#include "app/shell/ScanEndSound.h"
#include "app/view/ScanLineIntake.h"
#include "app/view/ScanLiveDisplay.h"
#include "app/view/ScanProgDlg.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/ScanAreaParamArray.h"
#include "document/SkavoDoc.h"
#include "drvclient/VEKDrvIf.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/threads/Tick.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/Records.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kFinishedAlpha = 0.25f;
// The view angles of the first scan into an empty document.
constexpr float kFirstScanAngles[3] = {60.0f, 0.0f, -30.0f};
// The live display's picture follows the lines at most this often: a
// scanner may deliver lines faster than a picture of everything scanned so
// far can be fitted and drawn.
constexpr UINT_PTR SCAN_FRAME_TIMER = 0x5CA;
constexpr DWORD SCAN_FRAME_MS = 40;
constexpr DWORD SCAN_FRAME_MAX_MS = 1000;

// Frees a malloc block.
struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

} // namespace

void CSkavoView::MapScanMessages() {
    SetMessageHandler(WM_SCANBEGIN, [this](WPARAM w, LPARAM l) {
        return HandleDriverMessage(&CSkavoView::OnScanBegin, w, l);
    });
    SetMessageHandler(WM_SCANLINE, [this](WPARAM w, LPARAM l) {
        return HandleDriverMessage(&CSkavoView::OnScanLine, w, l);
    });
    SetMessageHandler(WM_SCANEND, [this](WPARAM w, LPARAM l) {
        return HandleDriverMessage(&CSkavoView::OnScanEnd, w, l);
    });
    SetMessageHandler(WM_ESTIMATEMEMORY, [this](WPARAM w, LPARAM l) {
        return HandleDriverMessage(&CSkavoView::OnEstimateMemory, w, l);
    });
    SetMessageHandler(WM_SCANSTOP, [this](WPARAM w, LPARAM l) { return OnScanStop(w, l); });
    SetMessageHandler(WM_SCANVIEW, [this](WPARAM w, LPARAM l) { return OnScanView(w, l); });
    SetMessageHandler(WM_SCANENDSOUNDFAILED, [this](WPARAM, LPARAM) {
        SayUnplayableSound(ScanEndSoundFile(CString(), Pref()));
        return LRESULT{0};
    });
    MapCommand(ID_FILE_SCAN, &CSkavoView::OnFileScan);
    MapUpdateCommandUI(ID_FILE_SCAN, &CSkavoView::OnUpdateFileScan);
}

LRESULT CSkavoView::HandleDriverMessage(LRESULT (CSkavoView::*handler)(WPARAM, LPARAM),
                                        WPARAM wParam, LPARAM lParam) {
    struct Running {
        explicit Running(int& depth) : m_depth(depth) { ++m_depth; }
        ~Running() { --m_depth; }
        int& m_depth;
    };
    LRESULT result = 0;
    {
        Running running(m_nDriverMessageDepth);
        result = (this->*handler)(wParam, lParam);
    }
    if (m_nDriverMessageDepth == 0 && m_bScanStopDeferred) {
        m_bScanStopDeferred = FALSE;
        PostMessage(WM_SCANSTOP, 0, 0);
    }
    return result;
}

LRESULT CSkavoView::OnScanBegin(WPARAM wParam, LPARAM) {
    const int mode = static_cast<int>(wParam);
    CSkavoDoc* pDoc = GetDocument();
    CSkavoBaseDrvIf* pDrvIf = GetDrvIfReportingErrors(TRUE, TRUE);
    // The interface that started the scan always exists; without one (an
    // error was reported instead) the scan is refused.
    if (pDrvIf == nullptr || pDoc == nullptr) {
        SetBusy(FALSE);
        return -1;
    }
    m_pScanDrvIf = pDrvIf;
    DropSelectTools();
    m_nScanMode = mode;

    tagSCANMODEINFO& modeInfo = m_scanModeInfo;
    modeInfo = tagSCANMODEINFO{};
    if (!pDrvIf->GetScanModeInfo(mode, &modeInfo, SCANMODEINFO_BASE_SIZE)) {
        SetBusy(FALSE);
        return -1;
    }
    const int nParamBytes = pDrvIf->GetScanParam(mode, nullptr, 0);
    if (nParamBytes <= 0) {
        SetBusy(FALSE);
        return -1;
    }
    std::unique_ptr<tagSCAN_PARAM, FreeBlock> pParam(
        static_cast<tagSCAN_PARAM*>(std::calloc(1, static_cast<size_t>(nParamBytes))));
    if (!pParam) {
        AfxMessageBox(IDS_LOW_ON_MEMORY, MB_OK | MB_ICONSTOP);
        SetBusy(FALSE);
        return -1;
    }
    pDrvIf->GetScanParam(mode, pParam.get(), static_cast<unsigned>(nParamBytes));
    // The block's own size word may not exceed what was read.
    pParam->nSize = std::min(pParam->nSize, nParamBytes);

    if (!pDoc->BeginScan(&modeInfo, pParam.get())) {
        SetBusy(FALSE);
        UpdateViews(GLVIEW_UPDATE_OBJECTS);
        return -1;
    }
    m_nLinesTotal = ScanParamLineTotal(*pParam);

    GetDocumentHost().SetScanning(TRUE);
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->EnableMenus(FALSE);
    }
    GetDocumentHost().SetScanListDocument(pDoc);

    OpenScanProgDlg(dynamic_cast<CVEKDrvIf*>(pDrvIf) != nullptr);

    pParam.reset();
    m_nSavedDisplayMode = m_nDisplayMode;
    SetDisplayMode(GLVIEW_RENDER_WIREFRAME);
    SetMouseMode(1);

    if (pDoc->GetObjectCount() == 0) {
        if (pDoc->m_pObjects != nullptr) {
            std::copy(std::begin(kFirstScanAngles), std::end(kFirstScanAngles),
                      pDoc->m_pObjects->m_eyeRot);
        }
        UpdateViews(GLVIEW_UPDATE_INITIAL);
    } else {
        UpdateViews(GLVIEW_UPDATE_OBJECTS);
    }
    m_nLinesReceived = 0;
    m_nFitCount = 0;
    m_pFadedBuffer = nullptr;
    m_bScanLineRefused = FALSE;
    m_dwScanFrameCost = 0;
    m_dwScanPaintCost = 0;
    return 0;
}

void CSkavoView::OpenScanProgDlg(BOOL bFamilyVek) {
    CloseScanProgDlg();
    CScanProgDlg* pDlg = nullptr;
    if (bFamilyVek) {
        auto* pViewDlg = new CScanProgViewDlg();
        pViewDlg->m_nViewMsg = WM_SCANVIEW;
        pDlg = pViewDlg;
    } else {
        pDlg = new CScanProgDlg();
    }
    m_bViewing = FALSE;
    m_pScanProgDlg = pDlg;
    if (!pDlg->Create(WM_SCANSTOP, TRUE, this)) {
        // The view then has no dialog window.
        CloseScanProgDlg();
        return;
    }
    CString text;
    text.LoadString(IDS_NOW_RECEIVING);
    pDlg->SetText(text);
    pDlg->SetRange(0, m_nLinesTotal);
    pDlg->SetStep(1);
}

void CSkavoView::CloseScanProgDlg() {
    if (m_pScanProgDlg == nullptr) {
        return;
    }
    CScanProgDlg* pDlg = m_pScanProgDlg;
    m_pScanProgDlg = nullptr;
    if (pDlg->m_hWnd != nullptr) {
        pDlg->DestroyWindow();
    }
    delete pDlg;
}

int CSkavoView::DisplayedVertexTotal() {
    if (GetDevice() == nullptr) {
        return 0;
    }
    IGLViewVertexBufferCtrl* pCtrl = GetDevice()->GetVertexBufferCtrl();
    int total = 0;
    for (IGLViewVertexBuffer** it = pCtrl->Begin(); it != pCtrl->End(); ++it) {
        if (IGLViewVertexArray* pArray = (*it)->GetVertexArray()) {
            total += pArray->GetCount();
        }
    }
    return total;
}

LRESULT CSkavoView::OnScanLine(WPARAM wParam, LPARAM) {
    const int nPoints = static_cast<int>(wParam);
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc == nullptr || m_pScanDrvIf == nullptr) {
        return -1;
    }
    CScanLineBuffer line;
    try {
        if (!FetchScanLine(*m_pScanDrvIf, nPoints, line)) {
            // The driver's queue held no block: nothing arrived.
            return 0;
        }
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return -1;
    }

    if (m_bScanLineRefused) {
        // A line after the refused one: taken from the driver's queue and
        // answered as that one was.
        return -1;
    }
    BOOL bObjectDone = FALSE;
    C3DObject* pObject =
        pDoc->AddScanData(line.Points(), line.Bytes(), &bObjectDone, Pref().m_bUseNotOnPitch);
    // The document refused the line and has said why: the answer -1 ends
    // the scan. The driver's thread waits for this answer, so stopping the
    // scan here (which waits for that thread) would never return.
    m_bScanLineRefused = pObject == nullptr;
    line.Free();

    if (m_pScanProgDlg != nullptr) {
        m_pScanProgDlg->StepIt();
    }
    if (Pref().m_bDispData) {
        ShowScanLine(pObject, bObjectDone);
    }
    ++m_nLinesReceived;
    if (m_nLinesReceived == m_nLinesTotal) {
        CloseScanProgDlg();
    }
    return m_bScanLineRefused ? -1 : 0;
}

void CSkavoView::ShowScanLine(C3DObject* pObject, BOOL bObjectDone) {
    if (GetDevice() == nullptr) {
        return;
    }
    IGLViewVertexBufferCtrl* pCtrl = GetDevice()->GetVertexBufferCtrl();
    // The total of all buffers is taken only while the count of lines with
    // growth can still change whether a line fits the view.
    const BOOL bCounting = m_nFitCount < SCAN_FIT_COUNT_SETTLED;
    const int before = bCounting ? DisplayedVertexTotal() : 0;
    const auto grew = [&] { return bCounting && DisplayedVertexTotal() > before; };
    // The drawing thread reads the buffers that change here.
    g_drawThreadCtrl.Stop();
    if (Pref().m_bDispDataFast) {
        if (bObjectDone) {
            FadeLiveBuffers(pCtrl);
        }
        if (pObject != nullptr) {
            pObject->AddLastRowToDisplay(pCtrl);
        }
        if (grew()) {
            ++m_nFitCount;
        }
        if (ScanLineFitsView(TRUE, m_nFitCount, Pref().m_bFitToScrnScan)) {
            m_bScanFitPending = TRUE;
        }
    } else {
        // The newest rows and facets (or points, while the object has no
        // facet) join the object's buffer in place; only when that cannot
        // be done (another object) are all buffers built again.
        CSkavoDoc* pDoc = GetDocument();
        if (pDoc == nullptr || !pDoc->ExtendScanDisplay(pCtrl, TRUE)) {
            UpdateViews(GLVIEW_UPDATE_OBJECTS);
        }
        if (grew()) {
            ++m_nFitCount;
        }
        if (ScanLineFitsView(FALSE, m_nFitCount, Pref().m_bFitToScrnScan)) {
            m_bScanFitPending = TRUE;
        }
    }
    AskScanFrame();
}

void CSkavoView::FadeLiveBuffers(IGLViewVertexBufferCtrl* pCtrl) {
    for (IGLViewVertexBuffer** it = pCtrl->End(); it != pCtrl->Begin() && it[-1] != m_pFadedBuffer;
         --it) {
        tagGLVIEW_MATERIAL material{};
        it[-1]->GetMaterial(&material);
        SetMaterialAlpha(material, kFinishedAlpha);
        it[-1]->SetMaterial(&material);
    }
    m_pFadedBuffer = pCtrl->Begin() == pCtrl->End() ? nullptr : pCtrl->End()[-1];
}

void CSkavoView::AskScanFrame() {
    if (m_bScanFramePending) {
        return;
    }
    // A frame and the paint it brings take at most about a fifth of the time,
    // the rest is left to the lines and the user.
    const DWORD wait =
        std::clamp(4 * (m_dwScanFrameCost + m_dwScanPaintCost), SCAN_FRAME_MS, SCAN_FRAME_MAX_MS);
    m_bScanFramePending = SetTimer(SCAN_FRAME_TIMER, wait, ScanFrameTimerProc) != 0;
    if (!m_bScanFramePending) {
        ShowScanFrame();
    }
}

void CSkavoView::ScanFrameTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    if (auto* pView = dynamic_cast<CSkavoView*>(CWnd::FromHandle(hWnd))) {
        pView->ShowScanFrame();
    }
}

void CSkavoView::ShowScanFrame() {
    const BOOL bFit = m_bScanFitPending;
    CancelScanFrame();
    if (GetDevice() == nullptr) {
        return;
    }
    const DWORD start = GetTickCount();
    if (bFit) {
        // The drawing thread reads the camera and the caches the fit writes.
        g_drawThreadCtrl.Stop();
        GetDevice()->ZoomToFit(nullptr);
    }
    UpdateViews(GLVIEW_UPDATE_BUFFERS);
    m_dwScanFrameCost = GetTickCount() - start;
}

void CSkavoView::CancelScanFrame() {
    if (m_bScanFramePending) {
        KillTimer(SCAN_FRAME_TIMER);
    }
    m_bScanFramePending = FALSE;
    m_bScanFitPending = FALSE;
}

LRESULT CSkavoView::OnScanEnd(WPARAM wParam, LPARAM) {
    const BOOL bResult = static_cast<int>(wParam) != 0 ? TRUE : FALSE;
    GetDocumentHost().SetScanning(FALSE);
    // The picture after the scan is fitted and drawn by hint 0 below.
    CancelScanFrame();
    CloseScanProgDlg();
    // A rebuild kept back while the scan ran without live display ends here,
    // also when the scan brought no data and no rebuild follows.
    EndHiddenScanDisplay();
    CSkavoDoc* pDoc = GetDocument();
    if (pDoc != nullptr) {
        // Without picked areas the scan's mode goes with an empty list, so
        // that the document records the scan as one undo step all the same.
        CScanAreaParamArray noAreas;
        CScanAreaParamArray* pAreas = PickedAreasOfMode(m_nScanMode);
        if (pAreas == nullptr) {
            noAreas.m_nMode = m_nScanMode;
            noAreas.m_modeInfo = m_scanModeInfo;
            pAreas = &noAreas;
        }
        pDoc->EndScan(bResult, pAreas);
    }
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->EnableMenus(TRUE);
    }
    GetDocumentHost().SetScanListDocument(pDoc);
    if (Pref().m_bNotifyScanEnd && !PlayScanEndSound(CString(), Pref())) {
        PostMessage(WM_SCANENDSOUNDFAILED, 0, 0);
    }
    SetDisplayMode(m_nSavedDisplayMode);
    UpdateViews(GLVIEW_UPDATE_INITIAL);
    RestoreRescanParams();
    m_pScanDrvIf = nullptr;
    return 0;
}

LRESULT CSkavoView::OnEstimateMemory(WPARAM wParam, LPARAM) {
    auto* pEstimate = reinterpret_cast<tagMEM_ESTIMATE*>(wParam);
    if (pEstimate != nullptr) {
        pEstimate->nKBytes =
            EstimateKBytes(pEstimate->nColumns, pEstimate->nLines, Pref().m_bTriangle);
    }
    return 0;
}
