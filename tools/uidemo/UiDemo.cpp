// Shows dialogs built from templates and a window drawing through a device
// context: scan settings with the common controls, and a scan list with a
// tree of state images and icons, icon buttons and a tooltip over a painted
// rectangle. With --screenshot <file.png> it rests the pointer on that
// rectangle (so that its tip shows), saves what is on screen and exits.
// It uses the windowing layer's own calls only.
#include "platform/core/resources/Language.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/windows/WinApp.h"
#include "platform/ui/windows/WindowImage.h"
#include "platform/ui/windows/Wnd.h"

#include <cstring>
#include <string>

namespace {

// Template ids of the two modeless dialogs, passed both to the constructors and to Create.
constexpr UINT IDD_SCAN_SETTINGS = 200;
constexpr UINT IDD_SCAN_LIST = 201;
// Ids of the drawing window's two one-shot timers; OnTimer tells them apart by id.
constexpr UINT_PTR kScreenshotTimer = 1;
constexpr UINT_PTR kPointerTimer = 2;

class CScanSettingsDialog : public CDialog {
public:
    CScanSettingsDialog() : CDialog(IDD_SCAN_SETTINGS) {}

    // Initial values put into the controls: the first radio button of the group, a pitch of 25,
    // the check box ticked and combo entry 1, which is "Rotary" once OnInitDialog has added the
    // names.
    int m_nResolution = 0;
    int m_nPitch = 25;
    int m_bGrid = 1;
    int m_nMode = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Radio(pDX, 101, m_nResolution);
        DDX_Text(pDX, 104, m_nPitch);
        // A pitch outside 1 to 100 fails validation; the spin button is given the same range.
        DDV_MinMaxInt(pDX, m_nPitch, 1, 100);
        DDX_Check(pDX, 106, m_bGrid);
        DDX_CBIndex(pDX, 108, m_nMode);
    }
    BOOL OnInitDialog() override {
        // The combo is filled before the base OnInitDialog runs, so its entries exist when the
        // index in m_nMode is exchanged.
        auto* mode = static_cast<CComboBox*>(GetDlgItem(108));
        for (const char* name : {"Plane", "Rotary", "Line", "Point"}) {
            mode->AddString(name);
        }
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(105));
        spin->SetRange32(1, 100);
        // Slider and progress bar are only shown at fixed positions; no member is exchanged with
        // them.
        static_cast<CSliderCtrl*>(GetDlgItem(109))->SetRange(0, 10);
        static_cast<CSliderCtrl*>(GetDlgItem(109))->SetPos(6);
        static_cast<CProgressCtrl*>(GetDlgItem(110))->SetPos(40);
        return CDialog::OnInitDialog();
    }
};

// A tree whose state images work as check boxes: a press on one toggles
// it (a group's members follow) without selecting the item.
class CScanTree : public CTreeCtrl {
protected:
    // Only a press on a state image with index 1 to 3 is handled here; anything else, including
    // the root's image 4, goes to the tree's own handling.
    void OnLButtonDown(UINT flags, CPoint point) override {
        UINT where = 0;
        HTREEITEM item = HitTest(point, &where);
        // The state image index sits in the TVIS_STATEIMAGEMASK bits, hence the shift by 12; a
        // press that hits no item gives 0.
        const UINT state = item != nullptr ? GetItemState(item, TVIS_STATEIMAGEMASK) >> 12 : 0;
        if (where != TVHT_ONITEMSTATEICON || state < 1 || state > 3) {
            CTreeCtrl::OnLButtonDown(flags, point);
            return;
        }
        // Index 1 becomes 2, while 2 or 3 become 1: pressing "Group A", which starts in state 3,
        // clears it along with its members.
        const UINT toggled = state == 1 ? 2 : 1;
        SetItemState(item, INDEXTOSTATEIMAGEMASK(toggled), TVIS_STATEIMAGEMASK);
        // Only direct children follow; their own children keep their images.
        for (HTREEITEM child = GetChildItem(item); child != nullptr;
             child = GetNextSiblingItem(child)) {
            SetItemState(child, INDEXTOSTATEIMAGEMASK(toggled), TVIS_STATEIMAGEMASK);
        }
        // The base handler is not called, so the item is not selected; the repaint shows the new
        // images.
        Invalidate();
    }
};

class CScanListDialog : public CDialog {
public:
    CScanListDialog() : CDialog(IDD_SCAN_LIST) {}

    // The painted rectangle with the tooltip, in screen coordinates.
    CRect GetTipArea() const {
        // Converts a copy, so m_area stays in client coordinates for OnPaint.
        CRect area = m_area;
        ClientToScreen(&area);
        return area;
    }

protected:
    BOOL OnInitDialog() override {
        // Subclassing routes mouse presses on control 1058 to CScanTree::OnLButtonDown.
        m_tree.SubclassDlgItem(1058, this);
        // State images are 13 pixels wide, from bitmap 250, with white as the transparent colour;
        // the icons below use magenta.
        m_states.Create(250, 13, 0, RGB(255, 255, 255));
        m_icons.Create(251, 16, 0, RGB(255, 0, 255)); // property, delete, plane, rotary, folder
        m_tree.SetImageList(&m_states, TVSIL_STATE);
        m_tree.SetImageList(&m_icons, TVSIL_NORMAL);
        struct Entry {
            const char* name;
            int image;
            UINT state;
            int level; // 1 below the root, 2 below the group before
        };
        // A level-2 entry goes under the last level-1 entry before it, so "Plane 2" and "Plane 3"
        // go under "Group A"; a level-2 entry needs a level-1 entry ahead of it.
        const Entry entries[] = {{"Plane 1", 2, 2, 1}, {"Rotary 1", 3, 1, 1},
                                 {"Group A", 2, 3, 1}, {"Plane 2", 2, 2, 2},
                                 {"Plane 3", 2, 1, 2}, {"Rotary 2", 3, 2, 1}};
        // The root carries state image 4, outside the 1 to 3 that CScanTree toggles, so pressing
        // its box does nothing special.
        HTREEITEM root =
            m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, "demo project", 0, 0,
                              INDEXTOSTATEIMAGEMASK(4), TVIS_STATEIMAGEMASK, 0, TVI_ROOT, TVI_LAST);
        HTREEITEM group = nullptr;
        HTREEITEM first = nullptr;
        for (const Entry& e : entries) {
            HTREEITEM parent = e.level == 2 ? group : root;
            HTREEITEM item = m_tree.InsertItem(
                TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE, e.name, e.image, e.image,
                INDEXTOSTATEIMAGEMASK(e.state), TVIS_STATEIMAGEMASK, 0, parent, TVI_LAST);
            // Done once a child is in, since a parent has nothing to expand before; it repeats for
            // each child of the group.
            if (e.level == 2) {
                m_tree.Expand(parent, TVE_EXPAND);
                m_tree.SetItemImage(parent, 4, 4); // a group shows a folder
            }
            // group follows the last level-1 item; first keeps the first item inserted, "Plane 1",
            // which is selected below.
            group = e.level == 1 ? item : group;
            first = first == nullptr ? item : first;
        }
        m_tree.SetItemImage(root, 4, 4);
        m_tree.Expand(root, TVE_EXPAND);
        m_tree.SelectItem(first);

        // Icons extracted from the image list are held here and destroyed in OnDestroy.
        m_propertyIcon = m_icons.ExtractIcon(0);
        m_deleteIcon = m_icons.ExtractIcon(1);
        static_cast<CButton*>(GetDlgItem(1193))->SetIcon(m_propertyIcon);
        static_cast<CButton*>(GetDlgItem(1194))->SetIcon(m_deleteIcon);
        static_cast<CStatic*>(GetDlgItem(1196))->SetIcon(LoadStandardIcon(IDI_INFORMATION));
        SetDlgItemText(1197, "Plane 1\r\nPoints: 48 200\r\nLines: 241\r\nPitch: 0.25 mm\r\n"
                             "Visible: yes");

        // The tip area is control 1086's frame in client coordinates, shrunk by 14 on the left and
        // right and by 10 at the top and bottom: a 200 by 120 frame gives a 172 by 100 area.
        GetDlgItem(1086)->GetWindowRect(&m_area);
        ScreenToClient(&m_area);
        m_area.DeflateRect(14, 10);
        m_tips.Create(this);
        // Tool 1 covers the rectangle on the dialog itself with text 301; the two icon buttons get
        // texts 302 and 303.
        m_tips.AddTool(this, 301u, &m_area, 1);
        m_tips.AddTool(GetDlgItem(1193), 302u);
        m_tips.AddTool(GetDlgItem(1194), 303u);
        m_tips.Activate(TRUE);
        return CDialog::OnInitDialog();
    }

    void OnDestroy() override {
        DestroyIcon(m_propertyIcon);
        DestroyIcon(m_deleteIcon);
        CDialog::OnDestroy();
    }

    // A page with its shadow and the printable area with its diagonals.
    void OnPaint() override {
        CPaintDC dc(this);
        CRect page = m_area;
        // The page reaches 8 beyond the area on the left and right and 6 at the top and bottom, so
        // the 172 by 100 area gives a 188 by 112 page, still inside the frame.
        page.InflateRect(8, 6);
        // The shadow is drawn first, 4 pixels down and to the right, so the page covers all of it
        // except a strip on the right and at the bottom.
        dc.FillSolidRect(page.left + 4, page.top + 4, page.Width(), page.Height(),
                         RGB(128, 128, 128));
        dc.FillSolidRect(&page, RGB(255, 255, 255));
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(GRAY_BRUSH);
        dc.Rectangle(&m_area);
        // The diagonals end at right - 1 and bottom - 1, the last pixels inside the rectangle.
        dc.MoveTo(m_area.left, m_area.top);
        dc.LineTo(m_area.right - 1, m_area.bottom - 1);
        dc.MoveTo(m_area.right - 1, m_area.top);
        dc.LineTo(m_area.left, m_area.bottom - 1);
    }

private:
    CScanTree m_tree;
    CImageList m_states;
    CImageList m_icons;
    HICON m_propertyIcon = nullptr;
    HICON m_deleteIcon = nullptr;
    CToolTipCtrl m_tips;
    CRect m_area;
};

// A window drawing shapes, text, an XOR rubber band and a blit from a DIB.
// With a screenshot asked for, it takes it once everything has shown.
class CDrawingWnd : public CWnd {
public:
    // Set by the app only when --screenshot is given; OnTimer uses both.
    std::string m_screenshot;
    CScanListDialog* m_pScanList = nullptr;

protected:
    void OnTimer(UINT_PTR idEvent) override {
        // Killing the timer makes each one fire only once.
        KillTimer(idEvent);
        if (idEvent == kPointerTimer) {
            // Held inside the painted rectangle for a moment: the pointer
            // comes to rest there and the rectangle's tip shows.
            const CRect area = m_pScanList->GetTipArea();
            // Confining the pointer to the area moves it inside; releasing the clip straight away
            // leaves it there.
            ClipCursor(&area);
            ClipCursor(nullptr);
            return;
        }
        // The screenshot timer fires 1.8 seconds after the pointer timer, which gives the tip time
        // to show.
        SaveWindowImage(nullptr, m_screenshot.c_str());
        PostQuitMessage(0);
    }

    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));

        CPen outline(PS_SOLID, 2, RGB(0, 0, 128));
        CBrush fill(RGB(255, 220, 120));
        // The previous pen and brush are put back at the end, before the local ones are destroyed.
        CPen* oldPen = dc.SelectObject(&outline);
        CBrush* oldBrush = dc.SelectObject(&fill);
        dc.Rectangle(20, 20, 160, 110);
        CBrush green(RGB(120, 200, 120));
        dc.SelectObject(&green);
        dc.Ellipse(180, 20, 320, 110);
        const POINT triangle[] = {{340, 110}, {400, 20}, {460, 110}};
        CBrush blue(RGB(140, 160, 255));
        dc.SelectObject(&blue);
        dc.Polygon(triangle, 3);
        dc.RoundRect(20, 130, 160, 200, 24, 24);

        CFont font;
        // The size is in tenths of a point, so 120 is 12 points.
        font.CreatePointFont(120, "DejaVu Sans");
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(128, 0, 0));
        // With this alignment, (90, 172) is the centre of the text's baseline; 90 is the middle of
        // the rounded rectangle, which runs from 20 to 160.
        dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        dc.TextOut(90, 172, "Skavo");
        // The font is deselected before it is destroyed at the end of the scope.
        dc.SelectObject(oldFont);

        // A DIB section filled directly, then blitted.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 128;
        // A positive height makes the DIB bottom-up, so y = 0 in the loop below is the bottom row
        // on screen.
        info.bmiHeader.biHeight = 64;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        CBitmap dib;
        void* bits = nullptr;
        if (dib.CreateDIBSection(&info, &bits)) {
            auto* rows = static_cast<BYTE*>(bits);
            // Rows are stepped by DibStride rather than by 128 times 3.
            const DWORD stride = DibStride(128, 24);
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 128; ++x) {
                    BYTE* p = rows + y * stride + x * 3;
                    // A 24-bit pixel holds blue, green and red in that order: blue rises with x
                    // from 0 to 254, red falls from 255 to 1, and green rises upwards from 0 to
                    // 252.
                    p[0] = static_cast<BYTE>(x * 2);
                    p[1] = static_cast<BYTE>(y * 4);
                    p[2] = static_cast<BYTE>(255 - x * 2);
                }
            }
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            memory.SelectObject(&dib);
            // The 128 by 64 pattern lands to the right of the rounded rectangle, starting at x
            // 190.
            dc.BitBlt(190, 133, 128, 64, &memory, 0, 0, SRCCOPY);
        }

        // Rubber band: XOR rectangle and crossing lines over the shapes.
        CPen band(PS_DOT, 1, RGB(255, 255, 255));
        dc.SelectObject(&band);
        // With no brush, the band's rectangle is only an outline.
        dc.SelectStockObject(NULL_BRUSH);
        // XOR with a white pen inverts what lies beneath, so drawing the same band again would
        // remove it; copy mode is restored afterwards.
        dc.SetROP2(R2_XORPEN);
        dc.Rectangle(60, 50, 420, 180);
        dc.MoveTo(60, 50);
        dc.LineTo(420, 180);
        dc.SetROP2(R2_COPYPEN);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
};

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("UiDemo", "UiDemo") {}

    std::string m_screenshot;

    BOOL InitInstance() override {
        // The drawing window spans x 20 to 500 and y 40 to 260; the dialogs are moved beside it (x
        // 530) and below it (y 300).
        if (!m_drawing.Create("CDC drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(20, 40, 500, 260), nullptr)) {
            return FALSE;
        }
        m_pMainWnd = &m_drawing;
        if (!m_dialog.Create(IDD_SCAN_SETTINGS)) {
            return FALSE;
        }
        CRect dialog;
        m_dialog.GetWindowRect(&dialog);
        // Only the position changes; the dialog keeps the size its template gave it.
        m_dialog.MoveWindow(530, 40, dialog.Width(), dialog.Height());
        if (!m_scanList.Create(IDD_SCAN_LIST)) {
            return FALSE;
        }
        m_scanList.GetWindowRect(&dialog);
        m_scanList.MoveWindow(20, 300, dialog.Width(), dialog.Height());
        // The timers run only for a screenshot; without one, the demo stays open until it is
        // closed.
        if (!m_screenshot.empty()) {
            m_drawing.m_screenshot = m_screenshot;
            m_drawing.m_pScanList = &m_scanList;
            m_drawing.SetTimer(kPointerTimer, 1200);
            m_drawing.SetTimer(kScreenshotTimer, 3000);
        }
        return TRUE;
    }

private:
    CDrawingWnd m_drawing;
    CScanSettingsDialog m_dialog;
    CScanListDialog m_scanList;
};

// Constructed before main, so main can set m_screenshot before AfxWinMain calls InitInstance.
CDemoApp theApp;

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // An option with no value after it is skipped, as is any unknown argument; ++i consumes
        // the value.
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            theApp.m_screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
            // Set before AfxWinMain, and so before any dialog is created.
            SetResourceLanguage(argv[++i]);
        }
    }
    return AfxWinMain(argc, argv);
}
