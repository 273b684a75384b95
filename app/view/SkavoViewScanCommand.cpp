// The main view's scan command: File > Scan hands the document's scan areas
// back to the driver and starts the family's scan (picked areas, or the
// scanning-method chooser and the driver's scan-area dialog once the scanner
// answers), and the progress dialog's Stop and View.
#include "app/shell/MainFrameIds.h"
#include "app/view/ScanChooserDlg.h"
#include "app/view/ScanProgDlg.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"
#include "document/DrvIfScanDriver.h"
#include "document/SkavoDoc.h"
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/String.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/gdi/Cursor.h"
#include "stringids/SkavoStringIds.h"

namespace {

constexpr int kFirmwareTimeoutMs = 2000;
// Scan-mode types of FindScanMode.
constexpr int SCAN_TYPE_ROTARY = 3;
constexpr int SCAN_TYPE_PLANE = 4;

int FirmwareTextLength(CSkavoBaseDrvIf* pDrvIf) {
    CWaitCursor wait;
    return pDrvIf->GetFirmVersion(nullptr, 0, kFirmwareTimeoutMs);
}

} // namespace

void CSkavoView::OnUpdateFileScan(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsScanning());
}

void CSkavoView::OnFileScan() {
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    if (pDrvIf == nullptr) {
        return;
    }
    if (m_nMouseMode == 4) {
        // Leaving the coordinates mode closes the coordinate bar.
        SetMouseMode(1);
    }
    if (CSkavoDoc* pDoc = GetDocument()) {
        CDrvIfScanDriver driver(pDrvIf);
        pDoc->SendScanAreasToDriver(&driver);
    }
    if (dynamic_cast<CVEKDrvIf*>(pDrvIf) != nullptr) {
        ScanVek(pDrvIf);
    } else if (dynamic_cast<CQRNDrvIf*>(pDrvIf) != nullptr) {
        ScanQrn(pDrvIf);
    }
}

void CSkavoView::ScanVek(CSkavoBaseDrvIf* pDrvIf) {
    if (SendPickedAreasVek(pDrvIf)) {
        return;
    }
    if (pDrvIf->GetNumberOfScanModes() == 1) {
        pDrvIf->ShowScanParamDialog(0);
        return;
    }
    CScanVekRotDlg chooser(this);
    const INT_PTR choice = chooser.DoModal();
    if (choice != IDC_SCAN_VEK_ROTARY && choice != IDC_SCAN_VEK_PLANE) {
        return;
    }
    if (!WaitForScanner(pDrvIf)) {
        return;
    }
    StartChosenScan(pDrvIf, choice == IDC_SCAN_VEK_ROTARY ? SCAN_TYPE_ROTARY : SCAN_TYPE_PLANE);
}

void CSkavoView::ScanQrn(CSkavoBaseDrvIf* pDrvIf) {
    if (SendPickedAreasQrn(pDrvIf)) {
        return;
    }
    CScanQrnDlg chooser(this);
    const INT_PTR choice = chooser.DoModal();
    if (choice != IDC_SCAN_QRN_ROTARY && choice != IDC_SCAN_QRN_PLANE) {
        return;
    }
    if (!WaitForScanner(pDrvIf)) {
        return;
    }
    StartChosenScan(pDrvIf, choice == IDC_SCAN_QRN_ROTARY ? SCAN_TYPE_ROTARY : SCAN_TYPE_PLANE);
}

void CSkavoView::StartChosenScan(CSkavoBaseDrvIf* pDrvIf, int type) {
    if (CSkavoDoc* pDoc = GetDocument()) {
        pDoc->m_bNewDocOnScan = TRUE;
    }
    const int mode = FindScanMode(type);
    // A scanner without a mode of that kind has nothing to show.
    if (mode >= 0) {
        pDrvIf->ShowScanParamDialog(mode);
    }
}

BOOL CSkavoView::WaitForScanner(CSkavoBaseDrvIf* pDrvIf) {
    while (FirmwareTextLength(pDrvIf) == 0) {
        CString text;
        text.LoadString(IDS_CANNOT_COMMUNICATE);
        CString again;
        again.LoadString(IDS_TRY_AGAIN);
        text += "\n\n";
        text += again;
        if (AfxMessageBox(text, MB_YESNO) != IDYES) {
            return FALSE;
        }
        PumpPendingMessages();
    }
    return TRUE;
}

LRESULT CSkavoView::OnScanStop(WPARAM, LPARAM) {
    if (!IsScanning()) {
        return 0; // the scan ended before the stop came
    }
    CloseScanProgDlg();
    if (m_nDriverMessageDepth > 0) {
        // The driver's thread waits for the handler that is running: the
        // stop is posted again once that handler has returned.
        m_bScanStopDeferred = TRUE;
        return 0;
    }
    PumpPendingMessages();
    if (CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf()) {
        pDrvIf->StopScanning();
    }
    return 0;
}

LRESULT CSkavoView::OnScanView(WPARAM, LPARAM) {
    CSkavoBaseDrvIf* pDrvIf = ObtainDrvIf();
    if (pDrvIf == nullptr) {
        return 0;
    }
    if (pDrvIf->SetViewStat(m_bViewing ? 0 : 1) != 0) {
        m_bViewing = !m_bViewing;
        if (m_pScanProgDlg != nullptr) {
            CString text;
            text.LoadString(m_bViewing ? IDS_USE_VIEW_TO_RESUME : IDS_NOW_RECEIVING);
            m_pScanProgDlg->SetText(text);
        }
    }
    return 0;
}
