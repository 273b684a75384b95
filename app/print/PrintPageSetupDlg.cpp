// The page setup dialog: its controls, the page picture and the mouse.
#include "app/print/PrintPageSetupDlg.h"

#include "app/print/PrintRectGeometry.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "platform/core/MulDiv.h"
#include "platform/core/resources/NumberText.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/printing/PrintDialogs.h"
#include "platform/ui/windows/Messages.h"
#include "viewengine/engine/PrintablePage.h"

namespace {

// Tooltip ids: the print area, then the four handles.
constexpr UINT_PTR TIP_PRINT_AREA = 1;
// The four handle tips take ids 2 to 5: the handle n places after PAGESETUP_HIT_TOP_LEFT gets id 2
// + n, which RefreshPicture depends on when it moves their rectangles.
constexpr UINT_PTR TIP_FIRST_HANDLE = 2;

// A group box's text with its "%s" replaced by the unit's name.
void ShowUnitName(CWnd& dialog, int id, const CString& unitName) {
    // Replace changes every "%s" in the text. For example, a group box reading "Position(%s)"
    // becomes "Position(mm)" with the millimetre name.
    CString text = dialog.GetDlgItemText(id).c_str();
    text.Replace("%s", unitName);
    dialog.SetDlgItemText(id, text);
}

} // namespace

CPrintPageSetupDlg::CPrintPageSetupDlg(CWnd* pParent) : CDialog(IDD_PRINT_PAGE_SETUP, pParent) {}

SIZE CPrintPageSetupDlg::Aspect() const {
    // A zero or negative side becomes 1, so the MulDiv calls that divide by a side never divide by
    // zero. For example, a view whose client area is 0 by 300 pixels gives the aspect {1, 300}.
    return SIZE{m_nAspectWidth > 0 ? m_nAspectWidth : 1, m_nAspectHeight > 0 ? m_nAspectHeight : 1};
}

BOOL CPrintPageSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Any preference value other than millimetres is shown in inches.
    m_nUnit = GetDocumentHost().GetPreference().GetUnit() == PRINT_UNIT_MM ? PRINT_UNIT_MM
                                                                           : PRINT_UNIT_INCH;
    // The four fields share this count, so what they show matches the labels' formatting: 1 for
    // millimetres, 2 for inches.
    m_nDecimals = UnitDecimals(m_nUnit);
    const struct {
        CEvalEdit& edit;
        int id;
    } fields[] = {{m_editLeft, IDC_PAGESETUP_LEFT},
                  {m_editTop, IDC_PAGESETUP_TOP},
                  {m_editWidth, IDC_PAGESETUP_WIDTH},
                  {m_editHeight, IDC_PAGESETUP_HEIGHT}};
    for (const auto& field : fields) {
        // Each edit is attached to its template control before any exchange, because LoadControls
        // and SaveControls go through these members.
        field.edit.SubclassDlgItem(field.id, this);
        field.edit.m_nDecimals = m_nDecimals;
    }
    CString unitName;
    unitName.LoadString(m_nUnit == PRINT_UNIT_MM ? IDS_UNIT_MM : IDS_UNIT_INCH);
    ShowUnitName(*this, IDC_PAGESETUP_POSITION, unitName);
    ShowUnitName(*this, IDC_PAGESETUP_PAPER, unitName);
    // The paper size is read here and again only after a printer setup that the user confirmed.
    m_sizePaper = GetPrintablePageTwips();

    CWnd* frame = GetDlgItem(IDC_PAGESETUP_FRAME);
    // Without the frame control, m_rcFrame stays empty and the picture is laid out in an empty
    // rectangle.
    if (frame != nullptr) {
        frame->GetWindowRect(&m_rcFrame);
        ScreenToClient(&m_rcFrame);
    }
    m_toolTip.Create(this);
    // All five tips start on the print area's rectangle. RefreshPicture then gives the handle tips
    // their own rectangles at every exchange.
    m_toolTip.AddTool(this, IDS_PAGESETUP_MOVE_TIP, &m_picture.GetPrintArea(), TIP_PRINT_AREA);
    for (UINT_PTR handle = 0; handle < 4; ++handle) {
        m_toolTip.AddTool(this, IDS_PAGESETUP_RESIZE_TIP, &m_picture.GetPrintArea(),
                          TIP_FIRST_HANDLE + handle);
    }
    m_toolTip.Activate(TRUE);
    // This first exchange fills the fields and lays out the picture, so the picture's rectangles
    // are valid from here on.
    UpdateData(FALSE);
    return TRUE;
}

void CPrintPageSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        SaveControls(pDX);
    } else {
        LoadControls();
    }
    // The picture follows the rectangle after either direction of the exchange.
    RefreshPicture();
}

void CPrintPageSetupDlg::LoadControls() {
    // Fields and labels alike write their numbers in the decimal mark of the
    // texts' language.
    const auto edit = [this](int id, int twips) {
        // The index is the control id less IDC_PAGESETUP_LEFT, which gives 0 to 3 for left, top,
        // width and height. The lambda is only called with those four ids.
        CString& shown = m_strShown[id - IDC_PAGESETUP_LEFT];
        // The exact text shown is kept so that OnFieldKillFocus can tell an untouched field from
        // an edited one. For example, 1440 twips in millimetres is 25.4 and shows "25.4".
        shown = CEvalEdit::FormatValue(TwipsToUnit(twips, m_nUnit), m_nDecimals);
        SetDlgItemText(id, shown);
    };
    const auto label = [this](int id, int twips) {
        // Labels are read-only, so their texts are not kept.
        SetDlgItemText(id, FormatDecimal(TwipsToUnit(twips, m_nUnit), m_nDecimals));
    };
    const RECT& r = m_rcPrint;
    edit(IDC_PAGESETUP_LEFT, r.left);
    edit(IDC_PAGESETUP_TOP, r.top);
    edit(IDC_PAGESETUP_WIDTH, r.right - r.left);
    edit(IDC_PAGESETUP_HEIGHT, r.bottom - r.top);
    label(IDC_PAGESETUP_RIGHT, r.right);
    label(IDC_PAGESETUP_BOTTOM, r.bottom);
    label(IDC_PAGESETUP_PAPER_WIDTH, m_sizePaper.cx);
    label(IDC_PAGESETUP_PAPER_HEIGHT, m_sizePaper.cy);
}

void CPrintPageSetupDlg::SaveControls(CDataExchange* pDX) {
    // A field whose text is not a number is refused (the user is told): the
    // rectangle keeps every coordinate, so no other field's rounding moves it.
    const auto twips = [this, pDX](CEvalEdit& field) {
        // The lambda throws nothing of its own; a field that is not a number ends the exchange
        // through Fail.
        double value = 0;
        if (!field.GetValue(value, pDX)) {
            pDX->Fail();
        }
        return UnitToTwips(value, m_nUnit);
    };
    RECT r = m_rcPrint;
    r.left = twips(m_editLeft);
    r.top = twips(m_editTop);
    // Right and bottom are rebuilt from the sizes typed. For example, left 25.4 mm (1440) and
    // width 25.4 mm (1440) give a right of 2880.
    r.right = twips(m_editWidth) + r.left;
    r.bottom = twips(m_editHeight) + r.top;
    // With a field being left, the clamp keeps the side the user typed and lets the other follow
    // the aspect. With PRINT_EDITED_NONE (OK, Preview, printer setup) it only cuts to the paper
    // and fits.
    ClampResizedPrintRect(r, m_nEditedField, m_sizePaper, Aspect());
    m_rcPrint = r;
}

void CPrintPageSetupDlg::RefreshPicture() {
    m_picture.Layout(m_rcFrame, m_sizePaper, m_rcPrint);
    m_toolTip.SetToolRect(this, TIP_PRINT_AREA, &m_picture.GetPrintArea());
    // The tip id is derived from the handle's offset from PAGESETUP_HIT_TOP_LEFT, the same order
    // used when the tips were added.
    for (int hit = PAGESETUP_HIT_TOP_LEFT; hit <= PAGESETUP_HIT_BOTTOM_RIGHT; ++hit) {
        m_toolTip.SetToolRect(this, TIP_FIRST_HANDLE + (hit - PAGESETUP_HIT_TOP_LEFT),
                              &m_picture.GetHandle(hit));
    }
    const RECT area = m_picture.GetArea();
    // Only the picture's area is redrawn, without erasing its background first.
    InvalidateRect(&area, FALSE);
}

BOOL CPrintPageSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const bool field = id == IDC_PAGESETUP_LEFT || id == IDC_PAGESETUP_TOP ||
                       id == IDC_PAGESETUP_WIDTH || id == IDC_PAGESETUP_HEIGHT;
    if (field && code == EN_SETFOCUS) {
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) {
            // Selecting the whole text means typing replaces the value rather than inserting into
            // it.
            edit->SetSel(0, -1);
        }
        // Returning TRUE keeps the base dialog from handling these field notifications.
        return TRUE;
    }
    if (field && code == EN_KILLFOCUS) {
        OnFieldKillFocus(id);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_PAGESETUP_PREVIEW) {
        // A field that is not a number fails the exchange and leaves the dialog open. Otherwise
        // DoModal returns the Preview button's id, with m_rcPrint already updated.
        if (UpdateData(TRUE)) {
            EndDialog(IDC_PAGESETUP_PREVIEW);
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_PAGESETUP_PRINTER) {
        OnPrinterSetup();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CPrintPageSetupDlg::OnFieldKillFocus(int id) {
    // A field left as it was shown changes nothing: read back, its rounded
    // text would move the rectangle (and the aspect the other side) a little
    // each time the focus passes through.
    if (GetDlgItemText(id) == static_cast<LPCTSTR>(m_strShown[id - IDC_PAGESETUP_LEFT])) {
        return;
    }
    // Left or width keeps the horizontal side; top or height keeps the vertical side.
    m_nEditedField = id == IDC_PAGESETUP_LEFT || id == IDC_PAGESETUP_WIDTH ? PRINT_EDITED_HORIZONTAL
                                                                           : PRINT_EDITED_VERTICAL;
    // Saving then loading rewrites every field with the clamped rectangle. If the text is refused,
    // the load restores the old values.
    UpdateData(TRUE);
    UpdateData(FALSE);
    // This resets the mode so later exchanges do not keep favouring this side.
    m_nEditedField = PRINT_EDITED_NONE;
}

void CPrintPageSetupDlg::OnPrinterSetup() {
    CPrintDialog setup(TRUE, this);
    // A cancelled printer setup changes neither the paper nor the rectangle.
    if (setup.DoModal() != IDOK) {
        return;
    }
    m_sizePaper = GetPrintablePageTwips();
    m_nEditedField = PRINT_EDITED_NONE;
    // The current fields are clamped again against the new paper, keeping no particular side.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CPrintPageSetupDlg::OnPaint() {
    CPaintDC dc(this);
    m_picture.Paint(&dc);
}

BOOL CPrintPageSetupDlg::OnSetCursor(CWnd* wnd, UINT nHitTest, UINT message) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // While dragging, the cursor follows the drag mode and not the point, so it keeps its shape
    // even when the mouse slips off the handle.
    const int hit = m_nDragMode != PAGESETUP_HIT_NONE ? m_nDragMode : m_picture.HitTest(cursor);
    switch (hit) {
    case PAGESETUP_HIT_MOVE:
        SetCursor(LoadCursor(IDC_SIZEALL));
        return TRUE;
    case PAGESETUP_HIT_TOP_LEFT:
    case PAGESETUP_HIT_BOTTOM_RIGHT:
        SetCursor(LoadCursor(IDC_SIZENWSE));
        return TRUE;
    case PAGESETUP_HIT_TOP_RIGHT:
    case PAGESETUP_HIT_BOTTOM_LEFT:
        SetCursor(LoadCursor(IDC_SIZENESW));
        return TRUE;
    default:
        return CDialog::OnSetCursor(wnd, nHitTest, message);
    }
}

void CPrintPageSetupDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    // Capture is taken even on a miss, so every move reaches this window; OnMouseMove ignores them
    // while the mode is PAGESETUP_HIT_NONE.
    SetCapture();
    m_nDragMode = m_picture.HitTest(point);
    CRect confine(m_picture.GetPage());
    if (m_nDragMode == PAGESETUP_HIT_MOVE) {
        ClientToScreen(&confine);
        // A move keeps the mouse on the picture's page.
        ClipCursor(&confine);
    } else if (m_nDragMode != PAGESETUP_HIT_NONE) {
        // A handle may go 5 pixels past the page, so that a corner can reach the paper's edge.
        confine.InflateRect(5, 5);
        ClientToScreen(&confine);
        ClipCursor(&confine);
    } else {
        ClipCursor(nullptr);
    }
    // This is the starting point for the first move's delta.
    m_ptLast = point;
}

RECT CPrintPageSetupDlg::Dragged(int dx, int dy) const {
    RECT r = m_rcPrint;
    const SIZE aspect = Aspect();
    switch (m_nDragMode) {
    case PAGESETUP_HIT_MOVE:
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        ClampMovedPrintRect(r, m_sizePaper);
        return r;
    case PAGESETUP_HIT_TOP_LEFT:
    case PAGESETUP_HIT_BOTTOM_LEFT:
        // Left handles move the left side; the right handles move the right side. Vertical motion
        // is ignored for corners, because the height always follows the width.
        r.left += dx;
        break;
    default:
        r.right += dx;
        break;
    }
    // For example, at aspect 2:1 a right side moved by 360 twips on a width of 2880 gives a width
    // of 3240 and a height of 1620.
    const int height = MulDiv(r.right - r.left, aspect.cy, aspect.cx);
    if (m_nDragMode == PAGESETUP_HIT_TOP_LEFT || m_nDragMode == PAGESETUP_HIT_TOP_RIGHT) {
        // Top handles keep the bottom fixed; bottom handles keep the top fixed.
        r.top = r.bottom - height;
    } else {
        r.bottom = r.top + height;
    }
    ClampResizedPrintRect(r, PRINT_EDITED_NONE, m_sizePaper, aspect);
    return r;
}

void CPrintPageSetupDlg::OnMouseMove(UINT nFlags, CPoint point) {
    CDialog::OnMouseMove(nFlags, point);
    if (CWnd::GetCapture() != this || m_nDragMode == PAGESETUP_HIT_NONE) {
        return;
    }
    // The pixel delta since the last move is converted to twips. Each move starts from the clamped
    // rectangle of the one before, so a drag stopped at an edge does not build up an overshoot.
    m_rcPrint = Dragged(m_picture.PixelsToTwips(point.x - m_ptLast.x),
                        m_picture.PixelsToTwips(point.y - m_ptLast.y));
    UpdateData(FALSE);
    // This point becomes the base of the next delta.
    m_ptLast = point;
}

void CPrintPageSetupDlg::OnLButtonUp(UINT nFlags, CPoint point) {
    CDialog::OnLButtonUp(nFlags, point);
    m_nDragMode = PAGESETUP_HIT_NONE;
    ReleaseCapture();
    // This frees the cursor after any press, whatever the drag mode was.
    ClipCursor(nullptr);
}
