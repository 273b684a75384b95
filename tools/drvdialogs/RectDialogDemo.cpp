/*
 * Shows VEKDrv's rectangle set-area dialog on a flat 12 by 8 inch machine with three box areas,
 * the second chosen in its list, and a second window that paints the dialog's own view. Show
 * builds the mode and parameters, creates CLibraryRectDlg with VEKDrv's resources current, and
 * selects list entry 1 as a user would. It then creates CTableViewWindow below the dialog over the
 * view the dialog made. Through CreateView, CLibraryRectDlg decides whether that view draws its
 * ruler labels in the font height given on the command line.
 */
#include "RectDialogDemo.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/vek/SetAreaRectDlg.h"
#include "drivers/vek/ViewScreenRect.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/WindowDc.h"

#include <vector>

namespace {

// The plane machine VEK-0: 12 x 8 inches at 1016 steps an inch.
tagSCANMODEINFO PlaneMode() {
    tagSCANMODEINFO mode{};
    mode.ScanMode = RECTSCAN;
    for (int& resolution : mode.Resolution) {
        resolution = 1016;
    }
    // 12192 = 12 × 1016 and 8128 = 8 × 1016 are the plane's X and Y in steps; Z runs from 400 to
    // 5200.
    const int clip[6] = {0, 0, 400, 12192, 8128, 5200};
    std::copy(clip, clip + 6, mode.HardClip);
    mode.MinPitch[0] = mode.MinPitch[1] = 2;
    return mode;
}

std::vector<int32_t> ThreeAreas() {
    // The boxes lie on whole inches: the first spans 1 to 4 inches in X and 1 to 3 inches in Y.
    const int boxes[3][4] = {
        {1016, 1016, 4064, 3048}, {5080, 2032, 9144, 6096}, {2032, 5080, 4064, 7112}};
    std::vector<int32_t> words(8, 0);
    for (const auto& b : boxes) {
        tagSCAN_AREA area{};
        area.nSize = sizeof area;
        area.nPitchX = area.nPitchY = 40;
        area.nLineMode = 1;
        area.nAreaForm = SCAN_AREA_BOX;
        area.x1 = b[0];
        area.y1 = b[1];
        // Z from 600 to 5200 lies inside the hard clip's Z range of 400 to 5200.
        area.z1 = 600;
        area.x2 = b[2];
        area.y2 = b[3];
        area.z2 = 5200;
        const auto* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + sizeof area / 4);
    }
    // The header follows the layout of TurntableBlock: word 0 is the size in bytes and word 7 the
    // count of three areas; the Z-upper point (7112, 4064) is at (7, 4) inches.
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[2] = 1;    // Z-upper limit on
    words[3] = 7112; // at (7112, 4064)
    words[4] = 4064;
    words[7] = 3;
    return words;
}

} // namespace

// A table view whose ruler labels are drawn in the desktop's sans-serif
// face of the given character height.
class CRulerFontViewRect : public CViewScreenRect {
public:
    CRulerFontViewRect(CWnd* dlg, int fontHeight) : CViewScreenRect(dlg) {
        // The negative height follows the Windows font convention of asking for the character
        // height rather than the cell height.
        m_RulerFont.CreateFont(-fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                               0, "DejaVu Sans");
    }
};

// The rectangle dialog handling its messages with the driver library's
// resources current (icons of the view's marks, pictures), as it does inside
// the library; with a ruler font height, its view draws the ruler labels in
// that font.
class CLibraryRectDlg : public CSetAreaRectDlg {
public:
    explicit CLibraryRectDlg(int rulerFontHeight) : m_nRulerFontHeight(rulerFontHeight) {}
    // The resources stay current for every message the dialog handles, not only for painting; the
    // scope closes when WindowProc returns.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        CResourceModuleScope module("VEKDrv");
        return CSetAreaRectDlg::WindowProc(message, wParam, lParam);
    }
    CViewScreenBase* CreateView() override {
        // A height of 0 or less, as atoi gives for a text that is not a number, keeps the dialog's
        // own view.
        if (m_nRulerFontHeight > 0) {
            return new CRulerFontViewRect(this, m_nRulerFontHeight);
        }
        return CSetAreaRectDlg::CreateView();
    }

private:
    int m_nRulerFontHeight;
};

// Paints the dialog's view at the view's place in the dialog.
class CTableViewWindow : public CWnd {
public:
    // The view is the dialog's own, from GetView, so this window draws exactly what the dialog's
    // view holds.
    explicit CTableViewWindow(CViewScreenBase* view) : m_pView(view) {}

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(212, 208, 200));
        // The scope is opened after the fill, only for the view's drawing, which uses VEKDrv's
        // icons.
        CResourceModuleScope module("VEKDrv");
        m_pView->DrawBuffered(&dc);
    }

private:
    CViewScreenBase* m_pView;
};

CRectDialogDemo::CRectDialogDemo(int rulerFontHeight) : m_nRulerFontHeight(rulerFontHeight) {}
CRectDialogDemo::~CRectDialogDemo() = default;

CWnd& CRectDialogDemo::GetDialog() {
    return *m_pDialog;
}

CWnd& CRectDialogDemo::GetViewWindow() {
    return *m_pWindow;
}

bool CRectDialogDemo::Show(int x, int y) {
    // The mode info is created before the parameters, which are handed its pointer.
    m_pInfo = std::make_unique<CScanModeInfo>();
    m_pInfo->Set(PlaneMode());
    m_pParam = std::make_unique<CScanParamRect>(m_pInfo.get());
    // ThreeAreas returns a temporary vector, so the pointer given to SetBlock is valid only during
    // that call.
    m_pParam->SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(ThreeAreas().data()));
    CResourceModuleScope module("VEKDrv");
    m_pDialog = std::make_unique<CLibraryRectDlg>(m_nRulerFontHeight);
    if (!m_pDialog->Init(0, m_pParam.get(), nullptr, 1, nullptr) ||
        !m_pDialog->Create(IDD_SET_AREA_RECT)) {
        return false;
    }
    // If the list is missing or is not a list box, no area is chosen. Otherwise the second area is
    // selected, and the LBN_SELCHANGE notification is sent by hand, as a user's click would cause
    // it.
    if (auto* list = dynamic_cast<CListBox*>(m_pDialog->GetDlgItem(IDC_RECT_AREA_LIST))) {
        list->SetCurSel(1);
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECT_AREA_LIST, LBN_SELCHANGE), 0);
    }
    CRect rect;
    m_pDialog->GetWindowRect(&rect);
    m_pDialog->MoveWindow(x, y, rect.Width(), rect.Height());
    m_pDialog->ShowWindow(SW_SHOW);
    // The view window takes the dialog's client size and sits 40 pixels below the dialog; with y
    // of 200 and a 300-pixel-tall dialog, its top is at 540.
    CRect client;
    m_pDialog->GetClientRect(&client);
    // GetView is called only after Create has succeeded, so the dialog has made its view by then.
    m_pWindow = std::make_unique<CTableViewWindow>(m_pDialog->GetView());
    return m_pWindow->Create("Table view", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(x, y + rect.Height() + 40, x + client.Width(),
                                   y + rect.Height() + 40 + client.Height()),
                             nullptr);
}
