/*
 * Base of the QRN scan-area dialogs, providing the Update button, the estimated-time field and the
 * preview scan. OnPreview builds a preview block from the edited parameters and mode 0's record,
 * saves the driver's mode 0 block, and starts DoScanning with three callbacks that reach the
 * dialog only through the window held in g_hPreviewTarget. Begin resets the counters, opens the
 * progress dialog and disables the buttons. Each line adds scaled points to the view and to the
 * driver's list. The preview finishes, setting the areas' top, after the expected lines or a run
 * of empty ones. End re-enables the buttons and restores mode 0's block.
 */
#include "drivers/qrn/setarea/SetArea3DQRNDlg.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/qrn/QRNDrv.h"
#include "drivers/qrn/setarea/PreviewPlan.h"
#include "drivers/qrn/setarea/PreviewProgressDlg.h"
#include "drivers/qrn/view/ViewScreen3DQRN.h"
#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/frames/SystemMenu.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/QRNDrvStringIds.h"

#include <atomic>

namespace {

// The dialog the preview's callbacks reach: one preview runs at a time.
std::atomic<HWND> g_hPreviewTarget{nullptr};

// Bitmaps of the Update button: up, down, focus, disabled, mask. The faces
// carry no words; the button's caption goes right of their clock
// (tools/drvimages/make_qrn_images.py draws them).
constexpr UINT kUpdateBitmaps[5] = {27039, 27040, 27045, 27044, 27041};
constexpr RECT kUpdateCaptionArea = {21, 2, 101, 22};
// The part of the mode record GetScanModeInfo gives the dialogs.
constexpr unsigned kModeRecordBytes = 80;
// The buttons a running preview disables (2: Cancel).
constexpr int kPreviewButtons[] = {IDC_PREVIEW, IDC_SCAN, IDC_UPDATE_TIME, 2};

// The callbacks of the preview scan, on the driver's threads. A dialog
// that is gone skips the scan (begin) or aborts it (line).
int PreviewBegin(intptr_t mode) {
    const HWND target = g_hPreviewTarget.load();
    if (target == nullptr || !IsWindow(target)) {
        return 1;
    }
    // The message is sent, so the driver's thread waits until OnPreviewBegin returns its answer.
    return static_cast<int>(SendMessage(target, WM_PREVIEWBEGIN, static_cast<WPARAM>(mode), 0));
}

int PreviewEnd(intptr_t result) {
    if (const HWND target = g_hPreviewTarget.load()) {
        // The message is posted without waiting and without an IsWindow check, and its result is
        // not looked at.
        PostMessage(target, WM_PREVIEWEND, static_cast<WPARAM>(result), 0);
    }
    return 0;
}

int PreviewLine(intptr_t count) {
    const HWND target = g_hPreviewTarget.load();
    if (target == nullptr || !IsWindow(target)) {
        return 1;
    }
    return static_cast<int>(SendMessage(target, WM_PREVIEWLINE, static_cast<WPARAM>(count), 0));
}

// The parameter block of a CScanParam as words; empty without one.
std::vector<int32_t> BlockOf(CScanParam* param) {
    const int size = param != nullptr ? param->GetBlock(nullptr, 0) : 0;
    // GetBlock with no buffer gives the byte size, and the word count rounds it up, so 10 bytes
    // take 3 words.
    std::vector<int32_t> words(size > 0 ? (static_cast<size_t>(size) + 3) / 4 : 0);
    if (!words.empty()) {
        param->GetBlock(reinterpret_cast<tagSCAN_PARAM*>(words.data()), size);
    }
    return words;
}

const tagSCAN_PARAM* AsBlock(const std::vector<int32_t>& words) {
    return words.empty() ? nullptr : reinterpret_cast<const tagSCAN_PARAM*>(words.data());
}

} // namespace

CSetArea3DQRNDlg::CSetArea3DQRNDlg(UINT templateId, CWnd* parent)
    : CSetArea3DDlg(templateId, parent) {}

// Stops a running preview and clears the shared target only if it still names this window, so
// another dialog's target survives. It then puts back mode 0's saved block.
CSetArea3DQRNDlg::~CSetArea3DQRNDlg() {
    if (m_bPreviewRunning && Driver() != nullptr) {
        Driver()->StopScanning();
    }
    HWND self = m_hWnd;
    if (self != nullptr) {
        g_hPreviewTarget.compare_exchange_strong(self, nullptr);
    }
    if (!m_SavedBlock.empty() && Driver() != nullptr) {
        Driver()->SetScanParam(0, AsBlock(m_SavedBlock));
    }
    CloseProgress();
}

HWND CSetArea3DQRNDlg::GetPreviewTarget() {
    return g_hPreviewTarget.load();
}

// Returns null when the driver is not a CQRNDrv; every caller checks for that.
CQRNDrv* CSetArea3DQRNDlg::Driver() const {
    return dynamic_cast<CQRNDrv*>(m_pDriver);
}

CViewScreen3DQRN* CSetArea3DQRNDlg::ViewQRN() const {
    return dynamic_cast<CViewScreen3DQRN*>(m_pView);
}

BOOL CSetArea3DQRNDlg::OnInitDialog() {
    if (m_btnUpdate.SubclassDlgItem(IDC_UPDATE_TIME, this)) {
        m_btnUpdate.LoadBitmaps(kUpdateBitmaps[0], kUpdateBitmaps[1], kUpdateBitmaps[2],
                                kUpdateBitmaps[3], kUpdateBitmaps[4]);
        m_btnUpdate.SetCaptionArea(CRect(kUpdateCaptionArea));
    }
    // Until Update is pressed, the estimated time shows "--" minutes.
    CString unknown;
    AfxFormatString1(unknown, IDS_QRN_MINUTES, "--");
    ShowField(IDC_ESTIMATED_TIME, unknown);
    // Areas picked in the program's view may reach beyond the machine's
    // limits; they are shown as the scan takes them, clipped to the limits.
    if (m_pParam != nullptr && m_pParam->GetParam() != nullptr && m_pParam->GetParam()->bRescan) {
        m_pParam->Clip();
    }
    if (!CSetArea3DDlg::OnInitDialog()) {
        return FALSE;
    }
    // Points the driver kept from an earlier preview are drawn again in a newly opened dialog.
    CViewScreen3DQRN* view = ViewQRN();
    if (view != nullptr && Driver() != nullptr) {
        const auto& points = Driver()->GetPreviewPoints();
        for (INT_PTR i = 0; i < points.GetSize(); ++i) {
            const tagTVECTOR<float>& p = points.GetAt(i);
            const float point[3] = {p.x, p.y, p.z};
            view->AddPreviewPoint(point);
        }
    }
    // The preview message handlers are registered after the base initialisation and route the
    // callbacks' messages to the members below.
    SetMessageHandler(WM_PREVIEWBEGIN, [this](WPARAM mode, LPARAM) {
        return OnPreviewBegin(static_cast<int>(mode));
    });
    SetMessageHandler(WM_PREVIEWLINE, [this](WPARAM count, LPARAM) {
        return OnPreviewLine(static_cast<int>(count));
    });
    SetMessageHandler(WM_PREVIEWEND, [this](WPARAM result, LPARAM) {
        OnPreviewEnd(static_cast<int>(result));
        return LRESULT{0};
    });
    SetMessageHandler(WM_PREVIEWCANCEL, [this](WPARAM, LPARAM) {
        OnPreviewCancel();
        return LRESULT{0};
    });
    return TRUE;
}

BOOL CSetArea3DQRNDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PREVIEW:
            OnPreview();
            return TRUE;
        case IDC_UPDATE_TIME:
            OnUpdateTime();
            return TRUE;
        default:
            break;
        }
    }
    return CSetArea3DDlg::OnCommand(wParam, lParam);
}

// Ignored while a preview runs, so the dialog stays the callbacks' target.
void CSetArea3DQRNDlg::OnCancel() {
    if (m_bPreviewRunning) {
        return;
    }
    CSetArea3DDlg::OnCancel();
}

void CSetArea3DQRNDlg::RefreshViewAreas() {
    if (m_pView != nullptr) {
        m_pView->UpdateAreas(m_pParam, m_nCurArea);
        m_pView->Invalidate();
    }
}

void CSetArea3DQRNDlg::EnablePreviewButtons(BOOL enable) {
    for (const int id : kPreviewButtons) {
        if (CWnd* button = GetDlgItem(id)) {
            button->EnableWindow(enable);
        }
    }
    // Closing the dialog would end the preview's target under it.
    if (CMenu* menu = GetSystemMenu(this, FALSE)) {
        menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    }
}

void CSetArea3DQRNDlg::CloseProgress() {
    // A second call does nothing, since the pointer is reset.
    if (m_pProgress != nullptr) {
        m_pProgress->DestroyWindow();
        delete m_pProgress;
        m_pProgress = nullptr;
    }
}

void CSetArea3DQRNDlg::OnPreview() {
    CQRNDrv* driver = Driver();
    // A preview starts only when none is running and no lines are counted.
    if (m_nReceivedLines != 0 || m_bPreviewRunning || driver == nullptr || m_pModeInfo == nullptr) {
        return;
    }
    tagSCANMODEINFO mode0{};
    const std::vector<int32_t> edited = BlockOf(m_pParam);
    if (driver->GetScanModeInfo(0, &mode0, kModeRecordBytes) == 0 || edited.empty()) {
        return;
    }
    std::vector<int32_t> preview = MakePreviewBlock(*m_pModeInfo, mode0, *AsBlock(edited));
    if (preview.empty()) {
        return;
    }
    // Mode 0's current block is saved so that OnPreviewEnd, a refused start or the destructor can
    // put it back.
    const int savedSize = driver->GetScanParam(0, nullptr, 0);
    m_SavedBlock.assign(savedSize > 0 ? (static_cast<size_t>(savedSize) + 3) / 4 : 0, 0);
    if (!m_SavedBlock.empty()) {
        driver->GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(m_SavedBlock.data()),
                             static_cast<unsigned>(savedSize));
    }
    // The target is set and the running flag raised before DoScanning, since the callbacks may
    // arrive during it. A refused start clears the flag and restores the saved block.
    g_hPreviewTarget.store(m_hWnd);
    const tagDRV_CALLBACKS callbacks{0, &PreviewBegin, &PreviewEnd, &PreviewLine, nullptr};
    m_bPreviewRunning = 1;
    if (!driver->DoScanning(0, &callbacks, AsBlock(preview))) {
        m_bPreviewRunning = 0;
        if (!m_SavedBlock.empty()) {
            driver->SetScanParam(0, AsBlock(m_SavedBlock));
        }
        m_SavedBlock.clear();
    }
}

LRESULT CSetArea3DQRNDlg::OnPreviewBegin(int mode) {
    CQRNDrv* driver = Driver();
    if (driver == nullptr) {
        return 1;
    }
    // Reads the block the driver will scan with, to get the expected line count and starting top;
    // without a block both are 0.
    const int size = driver->GetScanParam(mode, nullptr, 0);
    std::vector<int32_t> current(size > 0 ? (static_cast<size_t>(size) + 3) / 4 : 0);
    if (!current.empty()) {
        driver->GetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(current.data()),
                             static_cast<unsigned>(size));
        m_nExpectedLines = ExpectedPreviewLines(*m_pModeInfo, *AsBlock(current));
        m_nTop = PreviewStartTop(*m_pModeInfo, *AsBlock(current));
    } else {
        m_nExpectedLines = 0;
        m_nTop = 0;
    }
    int resolution[3] = {1, 1, 1};
    if (driver->GetScanDataResolution(mode, resolution)) {
        for (int i = 0; i < 3; ++i) {
            // Zero resolutions become 1 so that OnPreviewLine never divides by zero; a failed
            // query keeps the previous values.
            m_nPreviewRes[i] = resolution[i] != 0 ? resolution[i] : 1;
        }
    }
    if (CViewScreen3DQRN* view = ViewQRN()) {
        view->ClearPreviewPoints();
        view->Invalidate();
    }
    driver->GetPreviewPoints().RemoveAll();
    // Old preview points are cleared and a progress dialog ranged over the expected lines opens.
    // If it cannot be created, the preview goes on without it.
    CloseProgress();
    m_pProgress = new CProgressDlg(IDS_QRN_SCANNING);
    m_pProgress->SetRange(0, m_nExpectedLines);
    m_pProgress->SetStep(1);
    if (!m_pProgress->Create(WM_PREVIEWCANCEL, this)) {
        delete m_pProgress;
        m_pProgress = nullptr;
    }
    EnablePreviewButtons(FALSE);
    m_nReceivedLines = 0;
    m_nEmptyLines = 0;
    m_bFinished = 0;
    // Returning 0 lets the scan go on.
    return 0;
}

// Sets every area's top under an edit scope that ends before the redisplay.
void CSetArea3DQRNDlg::SetEditedTop(int h) {
    {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_PARAM* block = scope.GetBlock()) {
            SetAreasTop(*m_pModeInfo, block, h);
        }
    }
    UpdateData(FALSE);
    RefreshViewAreas();
}

LRESULT CSetArea3DQRNDlg::OnPreviewLine(int count) {
    CQRNDrv* driver = Driver();
    if (driver == nullptr || count < 0) {
        return 0;
    }
    std::vector<tagSCAN_POINT> points(static_cast<size_t>(count));
    // A short read drops the line without counting it.
    const unsigned bytes = static_cast<unsigned>(count) * sizeof(tagSCAN_POINT);
    if (driver->GetScanDataEx(points.data(), bytes) != static_cast<int>(bytes)) {
        return 0;
    }
    CViewScreen3DQRN* view = ViewQRN();
    bool any = false;
    for (const tagSCAN_POINT& p : points) {
        if (p.bValid == 0) {
            continue;
        }
        any = true;
        // Raw coordinates are divided by the data resolution: x 500 at resolution 100 gives 5.0.
        // m_nTop keeps the raw z of the last valid point.
        const float point[3] = {static_cast<float>(p.x) / static_cast<float>(m_nPreviewRes[0]),
                                static_cast<float>(p.y) / static_cast<float>(m_nPreviewRes[1]),
                                static_cast<float>(p.z) / static_cast<float>(m_nPreviewRes[2])};
        if (view != nullptr) {
            view->AddPreviewPoint(point);
        }
        driver->GetPreviewPoints().Add(tagTVECTOR<float>(point[0], point[1], point[2]));
        m_nTop = p.z;
    }
    if (!any) {
        // PREVIEW_EMPTY_LINES empty lines in a row end the preview: the top is set above the
        // object, and returning 1 aborts the scan. A line with points restarts the count.
        if (++m_nEmptyLines >= PREVIEW_EMPTY_LINES) {
            CloseProgress();
            SetEditedTop(TopAboveObject(*m_pModeInfo, m_nTop));
            m_bFinished = 1;
            return 1;
        }
    } else {
        m_nEmptyLines = 0;
    }
    if (view != nullptr) {
        view->Invalidate();
    }
    if (m_pProgress != nullptr) {
        m_pProgress->StepIt();
    }
    // When the expected number of lines has arrived, the last z becomes the areas' top. Empty
    // lines below the limit still step the bar and count.
    if (++m_nReceivedLines == m_nExpectedLines) {
        SetEditedTop(m_nTop);
        m_bFinished = 1;
        CloseProgress();
    }
    return 0;
}

void CSetArea3DQRNDlg::OnPreviewEnd(int) {
    // Zeroing m_nReceivedLines and the running flag lets OnPreview start again.
    EnablePreviewButtons(TRUE);
    m_nReceivedLines = 0;
    m_bPreviewRunning = 0;
    CQRNDrv* driver = Driver();
    // A preview that ended without setting a top hands the edited block back to the driver for the
    // dialog's mode.
    if (driver != nullptr && !m_bFinished) {
        const std::vector<int32_t> edited = BlockOf(m_pParam);
        if (!edited.empty()) {
            driver->SetScanParam(m_nMode, AsBlock(edited));
        }
    }
    CloseProgress();
    if (m_pView != nullptr) {
        m_pView->Invalidate();
    }
    // Mode 0's saved block is put back last and then forgotten.
    if (driver != nullptr && !m_SavedBlock.empty()) {
        driver->SetScanParam(0, AsBlock(m_SavedBlock));
    }
    m_SavedBlock.clear();
}

void CSetArea3DQRNDlg::OnPreviewCancel() {
    // Reached from the progress dialog's Cancel; it only asks the driver to stop.
    if (CQRNDrv* driver = Driver()) {
        driver->StopScanning();
    }
}

void CSetArea3DQRNDlg::OnUpdateTime() {
    // A failed estimate leaves the shown time as it was.
    CQRNDrv* driver = Driver();
    const std::vector<int32_t> edited = BlockOf(m_pParam);
    int seconds = 0;
    if (driver == nullptr || edited.empty() ||
        !driver->GetEstimatedProcessTime(m_nMode, &seconds, AsBlock(edited))) {
        return;
    }
    ShowField(IDC_ESTIMATED_TIME, FormatEstimatedTime(seconds));
}
