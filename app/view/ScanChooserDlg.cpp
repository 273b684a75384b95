/*
 * Builds a modal chooser whose two picture buttons end it with their own control ids, so DoModal
 * returns the chosen method's id. OnInitDialog makes the method labels bold, using the dialog's
 * font, and cuts the button icons from a bitmap strip; the dialog keeps those icons until its
 * destructor. OnSetCursor shows the hand over the two buttons and over Close. The two families
 * differ only in resource ids, and CScanQrnDlg adds a hint icon and paints its hint label in red.
 */
#include "app/view/ScanChooserDlg.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/WindowDc.h"

namespace {

constexpr UINT IDD_SCAN_VEK = 332;
constexpr UINT IDD_SCAN_QRN = 135;
constexpr UINT IDB_SCAN_VEK = 215;
constexpr UINT IDB_SCAN_QRN = 204;
constexpr UINT IDC_HAND_CURSOR = 1011;
constexpr int IDC_LABEL_ROTARY = 1189;
constexpr int IDC_LABEL_PLANE = 1190;
constexpr int IDC_HINT_LABEL = 1001;
constexpr int IDC_HINT_ICON = 1133;
constexpr UINT IDI_HINT = 134;
// Image 0 of the strip goes to the rotary button and image 1 to the plane button; magenta pixels
// are transparent.
constexpr int kImageWidth = 56;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr COLORREF kHintColour = RGB(255, 0, 0);
constexpr LONG kBold = 700;

} // namespace

CScanChooserDlg::CScanChooserDlg(UINT templateId, UINT stripId, int rotaryId, int planeId,
                                 CWnd* parent)
    : CDialog(templateId, parent), m_nStripId(stripId), m_nRotaryId(rotaryId), m_nPlaneId(planeId) {
}

// The buttons show these icons for as long as the dialog exists, so they are destroyed here and
// not in OnInitDialog.
CScanChooserDlg::~CScanChooserDlg() {
    for (HICON icon : m_icons) {
        DestroyIcon(icon);
    }
}

BOOL CScanChooserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LOGFONT logFont{};
    // If the dialog has no font, or the bold font cannot be created, the labels stay regular.
    if (CFont* font = GetFont(); font != nullptr && font->GetLogFont(&logFont) != 0) {
        logFont.lfWeight = kBold;
        if (m_fontBold.CreateFontIndirect(&logFont)) {
            for (int id : {IDC_LABEL_ROTARY, IDC_LABEL_PLANE}) {
                if (CWnd* label = GetDlgItem(id)) {
                    label->SetFont(&m_fontBold);
                }
            }
        }
    }
    CImageList strip;
    if (strip.Create(m_nStripId, kImageWidth, 0, kMaskColour)) {
        const int buttons[2] = {m_nRotaryId, m_nPlaneId};
        for (int i = 0; i < 2; ++i) {
            auto* button = dynamic_cast<CButton*>(GetDlgItem(buttons[i]));
            HICON icon = button != nullptr ? strip.ExtractIcon(i) : nullptr;
            if (icon == nullptr) {
                continue; // the button keeps its caption
            }
            m_icons.push_back(icon);
            // BS_ICON makes the button show the icon in place of its caption.
            button->SetStyle(button->GetStyle() | BS_ICON);
            button->SetIcon(icon);
        }
    }
    return TRUE;
}

BOOL CScanChooserDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if ((id == m_nRotaryId || id == m_nPlaneId) && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CScanChooserDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The dialog's own background gives id 0 and keeps the default cursor; the default cursor is
    // also kept when the hand cursor cannot be loaded.
    const int id = wnd != nullptr && wnd != this ? wnd->GetDlgCtrlID() : 0;
    if (id == m_nRotaryId || id == m_nPlaneId || id == IDCANCEL) {
        if (HCURSOR hand = LoadCursor(IDC_HAND_CURSOR)) {
            SetCursor(hand);
            return TRUE;
        }
    }
    return CDialog::OnSetCursor(wnd, hitTest, message);
}

CScanVekRotDlg::CScanVekRotDlg(CWnd* parent)
    : CScanChooserDlg(IDD_SCAN_VEK, IDB_SCAN_VEK, IDC_SCAN_VEK_ROTARY, IDC_SCAN_VEK_PLANE, parent) {
}

CScanQrnDlg::CScanQrnDlg(CWnd* parent)
    : CScanChooserDlg(IDD_SCAN_QRN, IDB_SCAN_QRN, IDC_SCAN_QRN_ROTARY, IDC_SCAN_QRN_PLANE, parent) {
}

BOOL CScanQrnDlg::OnInitDialog() {
    CScanChooserDlg::OnInitDialog();
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_HINT_ICON))) {
        icon->SetIcon(LoadIcon(IDI_HINT));
    }
    return TRUE;
}

void CScanQrnDlg::OnPaint() {
    CPaintDC dc(this);
    CWnd* label = GetDlgItem(IDC_HINT_LABEL);
    if (label == nullptr) {
        return;
    }
    RECT rect{};
    label->GetWindowRect(&rect);
    // The label's rectangle comes in screen coordinates and must be converted to the dialog's
    // client coordinates for the paint DC.
    ScreenToClient(&rect);
    CFont* old = dc.SelectObject(GetFont());
    dc.SetTextColor(kHintColour);
    dc.SetBkMode(TRANSPARENT);
    const std::string text = label->GetWindowText();
    dc.TextOut(rect.left, rect.top, text);
    dc.SelectObject(old);
}
