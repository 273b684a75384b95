/*
 * Implements the behaviour shared by the area dialogs around a private copy of the scan parameters
 * and an optional view. Edits go through CEditScanParam, which takes a malloc'd copy of the
 * parameter block on first use and writes it back with SetBlock when destroyed. Mouse messages are
 * shifted into view coordinates and handed to the view. When the view reports a change,
 * ApplyViewToParam copies its area into the parameters and refreshes the fields. Edit-field focus
 * changes, spin notifications and Scan are routed through OnCommand and OnNotify, and help pop-ups
 * use the table from GetHelpInfo.
 */
#include "drivers/framework/setarea/SetAreaBaseDlg.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/framework/ScanParamUIBase.h"
#include "drivers/framework/SkavoBaseDrv.h"
#include "drivers/framework/setarea/CaptionedIcon.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/EvalEdit.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/windows/Messages.h"

#include <cstdlib>
#include <cstring>
#include <memory>

// Writes back only when a copy was taken, so an unused scope changes nothing. The copy is freed
// after SetBlock.
CSetAreaBaseDlg::CEditScanParam::~CEditScanParam() {
    if (m_pCopy != nullptr) {
        m_pParam->SetBlock(m_pCopy);
        std::free(m_pCopy);
    }
}

// Any earlier copy is freed first, so changes made through it are lost. The call with a null
// buffer asks for the size; a size of 0 or less, or no parameters, gives null and no copy.
tagSCAN_PARAM* CSetAreaBaseDlg::CEditScanParam::GetBlock() {
    std::free(m_pCopy);
    m_pCopy = nullptr;
    const int size = m_pParam != nullptr ? m_pParam->GetBlock(nullptr, 0) : 0;
    if (size <= 0) {
        return nullptr;
    }
    // A failed malloc leaves m_pCopy null, which the caller sees as no block.
    m_pCopy = static_cast<tagSCAN_PARAM*>(std::malloc(static_cast<size_t>(size)));
    if (m_pCopy != nullptr) {
        m_pParam->GetBlock(m_pCopy, size);
    }
    return m_pCopy;
}

tagSCAN_AREA* CSetAreaBaseDlg::CEditScanParam::GetArea(int i) {
    // The copy is taken on the first area request and reused after that, so all areas of one scope
    // share one copy.
    if (m_pCopy == nullptr && GetBlock() == nullptr) {
        return nullptr;
    }
    return GetScanAreaAt(m_pCopy, i);
}

CSetAreaBaseDlg::CSetAreaBaseDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
    // Paired with HH_UNINITIALIZE in the destructor, using the same cookie.
    HtmlHelp(nullptr, nullptr, HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&m_dwHelpCookie));
}

CSetAreaBaseDlg::~CSetAreaBaseDlg() {
    // The dialog owns the view, the parameter copy and every icon it put on a button.
    delete m_pView;
    m_pView = nullptr;
    delete m_pParam;
    m_pParam = nullptr;
    for (HICON icon : m_icons) {
        DestroyIcon(icon);
    }
    HtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, m_dwHelpCookie);
}

BOOL CSetAreaBaseDlg::Init(int mode, const CScanParam* param, const void* firmRecord, int metric,
                           CSkavoBaseDrv* driver) {
    // The unit, mode and firmware record are kept even when the parameters are rejected below.
    m_bMetric = metric;
    m_nMode = mode;
    if (firmRecord != nullptr) {
        m_FirmVersion = *static_cast<const CFirmVersion*>(firmRecord);
    }
    if (param == nullptr || param->GetModeInfo() == nullptr) {
        return 0;
    }
    // Points into the source parameters' mode info, not into the copy.
    m_pModeInfo = &param->GetModeInfo()->GetConverted();
    // Any previous copy is deleted before a new one is made.
    delete m_pParam;
    m_pParam = CreateParamCopy(param);
    m_pDriver = driver;
    return m_pParam != nullptr;
}

BOOL CSetAreaBaseDlg::OnInitDialog() {
    // A CreateView that throws an MFC exception reports it and ends the dialog with IDCANCEL.
    try {
        m_pView = CreateView();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // A null view is allowed and skips the view setup. A view whose Init fails, or a missing
    // picture control or mode info, ends the dialog.
    if (m_pView != nullptr) {
        m_pView->SetDriver(m_pDriver, m_nMode);
        CWnd* picture = GetDlgItem(IDC_VIEW_PICTURE);
        if (picture == nullptr || m_pModeInfo == nullptr ||
            !m_pView->Init(picture, m_pModeInfo, m_pParam, m_FirmVersion.szModel, m_bMetric)) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
    }
    // Runs after the view exists, so the first data exchange it triggers can use m_pView.
    CDialog::OnInitDialog();
    return TRUE;
}

// No controls of its own; derived dialogs exchange their fields.
void CSetAreaBaseDlg::DoDataExchange(CDataExchange*) {}

tagSCAN_AREA* CSetAreaBaseDlg::CurrentParamArea() const {
    return m_pParam != nullptr ? m_pParam->GetArea(m_nCurArea) : nullptr;
}

CScanParamUIBase* CSetAreaBaseDlg::CreateCurrentParamUI() {
    return CreateParamUI(CurrentParamArea());
}

void CSetAreaBaseDlg::ApplyViewToParam() {
    if (m_pView == nullptr || m_pParam == nullptr) {
        return;
    }
    {
        // The scope ends before the selection changes and UpdateData runs, so the copied area is
        // already back in the parameters when it is shown.
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* target = CurrentArea(scope);
        const tagSCAN_AREA* shown = m_pView->GetAreaOf(m_nCurArea);
        // Copies the whole record only when the view's area has the same nSize as the stored one.
        if (target != nullptr && shown != nullptr && shown->nSize == target->nSize) {
            std::memcpy(target, shown, static_cast<size_t>(shown->nSize));
        }
    }
    // A negative selection keeps the current area.
    if (m_pView->GetSelected() >= 0) {
        m_nCurArea = m_pView->GetSelected();
    }
    UpdateData(FALSE);
}

// A point (120, 80) with the view rectangle at (100, 50) becomes (20, 30). Without a view, the
// point is returned as it is.
POINT CSetAreaBaseDlg::ToView(CPoint point) const {
    if (m_pView == nullptr) {
        return point;
    }
    const CRect& view = m_pView->GetViewRect();
    return POINT{point.x - view.left, point.y - view.top};
}

template <class Operation> int CSetAreaBaseDlg::WithParamUI(Operation operation) {
    // The logic is made for the current area and may be null; the view gets it as it is.
    std::unique_ptr<CScanParamUIBase> ui(CreateCurrentParamUI());
    int changed = 0;
    const int result = operation(ui.get(), &changed);
    // The logic is deleted before ApplyViewToParam rewrites the parameters and may change the
    // current area.
    ui.reset();
    if (changed) {
        ApplyViewToParam();
    }
    return result;
}

void CSetAreaBaseDlg::PassPress(UINT nFlags, CPoint point, bool right) {
    SetFocus(); // a field being typed in is read first
    if (m_pView == nullptr) {
        return;
    }
    // The view sets changed when the press altered an area.
    int changed = 0;
    if (right) {
        m_pView->OnRButtonDown(nFlags, ToView(point), &changed);
    } else {
        m_pView->OnLButtonDown(nFlags, ToView(point), &changed);
    }
    if (changed) {
        ApplyViewToParam();
    }
}

void CSetAreaBaseDlg::PassRelease(UINT nFlags, CPoint point, bool right) {
    if (m_pView == nullptr) {
        return;
    }
    WithParamUI([&](CScanParamUIBase* ui, int* changed) {
        if (right) {
            m_pView->OnRButtonUp(nFlags, ToView(point), ui, changed);
            return 0;
        }
        return m_pView->OnLButtonUp(nFlags, ToView(point), ui, changed);
    });
    // Reads the fields and then shows them again, so the fields and the view's change agree.
    UpdateData(TRUE);
    UpdateData(FALSE);
    // A WM_SETCURSOR with the released button as its mouse message lets the view pick the cursor
    // for its new state without waiting for a move.
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd),
                MAKELPARAM(0, right ? WM_RBUTTONUP : WM_LBUTTONUP));
}

void CSetAreaBaseDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    PassPress(nFlags, point, false);
}

void CSetAreaBaseDlg::OnRButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnRButtonDown(nFlags, point);
    PassPress(nFlags, point, true);
}

void CSetAreaBaseDlg::OnLButtonUp(UINT nFlags, CPoint point) {
    CDialog::OnLButtonUp(nFlags, point);
    PassRelease(nFlags, point, false);
}

void CSetAreaBaseDlg::OnRButtonUp(UINT nFlags, CPoint point) {
    CDialog::OnRButtonUp(nFlags, point);
    PassRelease(nFlags, point, true);
}

void CSetAreaBaseDlg::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDblClk(nFlags, point);
    if (m_pView != nullptr) {
        m_pView->OnLButtonDblClk(nFlags, ToView(point));
    }
}

void CSetAreaBaseDlg::OnMouseMove(UINT nFlags, CPoint point) {
    CDialog::OnMouseMove(nFlags, point);
    if (m_pView == nullptr) {
        return;
    }
    WithParamUI([&](CScanParamUIBase* ui, int* changed) {
        return m_pView->OnMouseMove(nFlags, ToView(point), ui, changed);
    });
}

BOOL CSetAreaBaseDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint screenPoint) {
    // The view sees the wheel first; the base still gets it afterwards.
    if (m_pView != nullptr) {
        m_pView->OnMouseWheel(nFlags, zDelta, screenPoint);
    }
    return CDialog::OnMouseWheel(nFlags, zDelta, screenPoint);
}

BOOL CSetAreaBaseDlg::OnSetCursor(CWnd* wnd, UINT nHitTest, UINT message) {
    if (m_pView != nullptr) {
        // The cursor position is fetched rather than taken from the message, then made relative to
        // the client area and then to the view.
        POINT cursor{0, 0};
        GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // TRUE from the view means it set the cursor itself.
        if (m_pView->OnSetCursor(ToView(cursor), message)) {
            return TRUE;
        }
    }
    return CDialog::OnSetCursor(wnd, nHitTest, message);
}

void CSetAreaBaseDlg::OnPaint() {
    // The paint DC validates the update region even without a view.
    CPaintDC dc(this);
    if (m_pView != nullptr) {
        m_pView->DrawBuffered(&dc);
    }
}

BOOL CSetAreaBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_SCAN && code == BN_CLICKED) {
        OnScan();
        return TRUE;
    }
    // A control counts as a field only when GetDlgItem yields a CEvalEdit.
    const bool field = dynamic_cast<CEvalEdit*>(GetDlgItem(id)) != nullptr;
    if (field && code == EN_SETFOCUS) {
        SelectFieldText(id);
        return TRUE;
    }
    if (field && code == EN_KILLFOCUS) {
        CommitFields();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CSetAreaBaseDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // up is TRUE for a negative delta. When OnSpinDelta takes the notification, a result of 0 lets
    // the spin control apply its own position change.
    if (header != nullptr && header->code == UDN_DELTAPOS &&
        OnSpinDelta(static_cast<int>(header->idFrom),
                    reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta < 0, header)) {
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CSetAreaBaseDlg::OnSpinDelta(int, BOOL, const NMHDR*) {
    return FALSE;
}

void CSetAreaBaseDlg::OnScan() {
    EndDialog(IDC_SCAN);
}

void CSetAreaBaseDlg::ShowField(int id, const CString& text) {
    CWnd* control = GetDlgItem(id);
    if (auto* field = dynamic_cast<CEvalEdit*>(control)) {
        field->SetNumberText(text);
    } else if (control != nullptr) {
        control->SetWindowText(text);
    }
}

BOOL CSetAreaBaseDlg::ReadFieldValue(CDataExchange* pDX, int id, double& value) {
    // A missing control or one that is not a CEvalEdit reads as FALSE, and the caller's value
    // stays unchanged.
    auto* field = dynamic_cast<CEvalEdit*>(GetDlgItem(id));
    return field != nullptr && field->GetValue(value, pDX);
}

void CSetAreaBaseDlg::SelectFieldText(int id) {
    if (auto* field = dynamic_cast<CEdit*>(GetDlgItem(id))) {
        // The range (0, -1) selects the whole text.
        field->SetSel(0, -1);
    }
}

void CSetAreaBaseDlg::CommitFields() {
    // Reads first and then shows again, so each field displays its value as parsed and formatted.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CSetAreaBaseDlg::FocusSpin(const NMHDR* header) {
    // The spin's window comes from the notification's hwndFrom; a null header does nothing.
    if (CWnd* spin =
            header != nullptr ? CWnd::FromHandle(static_cast<HWND>(header->hwndFrom)) : nullptr) {
        spin->SetFocus();
    }
}

void CSetAreaBaseDlg::SetUnitLabels(const int* ids, int count) {
    CString unit;
    // One string is loaded and shown in every label.
    unit.LoadString(m_bMetric ? IDS_UNIT_MM : IDS_UNIT_INCH);
    for (int i = 0; i < count; ++i) {
        ShowField(ids[i], unit);
    }
}

void CSetAreaBaseDlg::SetButtonIcons(UINT stripId, const ButtonImage* buttons, int count) {
    constexpr int kImageSide = 18;
    constexpr COLORREF kMaskColor = RGB(255, 0, 255);
    CImageList strip;
    // Images 18 pixels wide with magenta as the mask. If the strip cannot be made, no button
    // changes.
    if (!strip.Create(stripId, kImageSide, 0, kMaskColor)) {
        return; // the buttons keep their texts
    }
    for (int i = 0; i < count; ++i) {
        auto* button = dynamic_cast<CButton*>(GetDlgItem(buttons[i].button));
        HICON icon = nullptr;
        if (button != nullptr) {
            // Captioned icons draw the button's text over the image; plain ones are taken from the
            // strip as they are.
            icon = buttons[i].caption
                       ? CreateCaptionedIcon(strip, buttons[i].image, *button, kMaskColor)
                       : strip.ExtractIcon(buttons[i].image);
        }
        // A missing button or an icon that could not be made is skipped, and that button keeps its
        // text.
        if (icon == nullptr) {
            continue;
        }
        // Kept so the destructor can destroy it; the button only shows it.
        m_icons.push_back(icon);
        button->SetStyle(button->GetStyle() | BS_ICON);
        button->SetIcon(icon);
    }
}

void CSetAreaBaseDlg::SetStaticPictures(const StaticPicture* pictures, int count) {
    for (int i = 0; i < count; ++i) {
        // The bitmap is local to each pass and goes away after SetBitmap, leaving the control its
        // copy.
        CBitmap bitmap;
        auto* picture = dynamic_cast<CStatic*>(GetDlgItem(pictures[i].control));
        if (picture != nullptr &&
            LoadBitmapResource(bitmap, pictures[i].bitmap, LR_LOADMAP3DCOLORS)) {
            picture->SetBitmap(&bitmap); // the control keeps a copy
        }
    }
}

HWND CSetAreaBaseDlg::ShowControlHelp(CWnd* control, UINT command) {
    // Nothing for no control or for the dialog itself.
    if (control == nullptr || control == this) {
        return nullptr;
    }
    const DWORD* ids = nullptr;
    char path[MAX_PATH] = {};
    // The derived dialog fills the id table and the help file path.
    GetHelpInfo(&ids, path);
    return HtmlHelp(control->m_hWnd, path, command, reinterpret_cast<DWORD_PTR>(ids));
}

void CSetAreaBaseDlg::OnContextMenu(CWnd* wnd, CPoint) {
    ShowControlHelp(wnd, HH_TP_HELP_CONTEXTMENU);
}

BOOL CSetAreaBaseDlg::OnHelpInfo(HELPINFO* info) {
    if (info == nullptr || info->iContextType != HELPINFO_WINDOW) {
        return CDialog::OnHelpInfo(info);
    }
    // A non-null help window counts as handled.
    return ShowControlHelp(CWnd::FromHandle(info->hItemHandle), HH_TP_HELP_WM_HELP) != nullptr;
}
