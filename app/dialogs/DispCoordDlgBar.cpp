// The coordinate bar of the main view's coordinates mode.
#include "app/dialogs/DispCoordDlgBar.h"

#include "app/shell/CommandTable.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "platform/core/resources/NumberText.h"
#include "platform/core/strings/String.h"
#include "platform/ui/windows/WindowExStyle.h"
#include "stringids/SkavoStringIds.h"

#include <cmath>

namespace {

// One twenty-fifth of a millimetre per inch is 1/25.4, so 25.4 mm shows as 1.00000.
constexpr double INCH_PER_MM = 0.03937007874015748;

} // namespace

CDispCoordDlgBar::CDispCoordDlgBar(CWnd* pOwner)
    : CDialog(IDD_DISP_COORD, pOwner), m_pOwner(pOwner) {}

BOOL CDispCoordDlgBar::Create(CWnd* pView, int x, int y) {
    // The owner is the view's top-level window, not the view, so the close command reaches the
    // frame. With a null view the window has no owner, and closing it posts nothing.
    m_pOwner = pView != nullptr ? pView->GetTopLevelParent() : nullptr;
    if (!CDialog::Create(IDD_DISP_COORD, m_pOwner))
        return FALSE;
    // Adds the tool-window extended style without removing any other style.
    ModifyWindowStyleEx(this, 0, WS_EX_TOOLWINDOW);
    CString command;
    command.LoadString(ID_VIEW_COORDINATES);
    // The window title is the part of the command string after the first newline. A string without
    // one leaves the template's title.
    const int newline = command.Find('\n');
    if (newline >= 0)
        SetWindowText(command.Mid(newline + 1));
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(x, y, rect.Width(), rect.Height());
    // The bar starts in the preference's unit, where non-zero means millimetres, and changes only
    // through OnUnitChanged.
    m_bMetric = GetDocumentHost().GetPreference().m_nUnit;
    ShowUnit();
    ShowWindow(SW_SHOW);
    return TRUE;
}

CString CDispCoordDlgBar::FormatValue(double millimetres) const {
    // Millimetres get three decimals and inches five, so both show about the same resolution.
    if (m_bMetric)
        return FormatDecimal(millimetres, 3);
    return FormatDecimal(millimetres * INCH_PER_MM, 5);
}

void CDispCoordDlgBar::ShowTriple(int firstId, const float values[3]) {
    for (int axis = 0; axis < 3; ++axis)
        SetDlgItemText(firstId + axis, FormatValue(values[axis]));
}

void CDispCoordDlgBar::ShowUnit() {
    SetDlgItemText(IDC_COORD_UNIT, LoadStringResource(m_bMetric ? IDS_UNIT_MM : IDS_UNIT_INCH));
}

void CDispCoordDlgBar::ShowPoint(const float p[3]) {
    for (int axis = 0; axis < 3; ++axis)
        m_current[axis] = p[axis];
    // Only the current-position fields are rewritten; the picked points and distances stay as they
    // were.
    ShowTriple(IDC_COORD_CURRENT_X, m_current);
}

void CDispCoordDlgBar::SetStartPoint(const float p[3]) {
    for (int axis = 0; axis < 3; ++axis)
        m_start[axis] = p[axis];
    // Setting the start does not refresh the distances or the length. They change only when an end
    // point is set.
    ShowTriple(IDC_COORD_START_X, m_start);
}

void CDispCoordDlgBar::SetEndPoint(const float p[3]) {
    for (int axis = 0; axis < 3; ++axis)
        m_end[axis] = p[axis];
    ShowTriple(IDC_COORD_END_X, m_end);
    // Each delta is end minus start, taken from the stored values, so the start must be set first
    // for the distances to be right.
    const float delta[3] = {m_end[0] - m_start[0], m_end[1] - m_start[1], m_end[2] - m_start[2]};
    ShowTriple(IDC_COORD_DISTANCE_X, delta);
    // The squares are summed in double. A delta of (3, 4, 0) shows a length of 5.
    const double length = std::sqrt(double{delta[0]} * delta[0] + double{delta[1]} * delta[1] +
                                    double{delta[2]} * delta[2]);
    SetDlgItemText(IDC_COORD_LENGTH, FormatValue(length));
}

void CDispCoordDlgBar::OnUnitChanged(BOOL bMetric) {
    m_bMetric = bMetric;
    // Each setter gets a snapshot taken before any of them writes. The start is set again before
    // the end, so SetEndPoint recomputes the distances from the same start.
    const float current[3] = {m_current[0], m_current[1], m_current[2]};
    const float start[3] = {m_start[0], m_start[1], m_start[2]};
    const float end[3] = {m_end[0], m_end[1], m_end[2]};
    ShowPoint(current);
    SetStartPoint(start);
    SetEndPoint(end);
    ShowUnit();
}

void CDispCoordDlgBar::RequestClose() {
    // Nothing is destroyed here. The owner gets the Coordinates command and decides what to do
    // with the bar; without an owner the request is dropped.
    if (m_pOwner != nullptr)
        m_pOwner->PostMessage(WM_COMMAND, ID_VIEW_COORDINATES, 0);
}

void CDispCoordDlgBar::OnOK() {
    // Enter does nothing: the bar has nothing to confirm.
}

// Esc does not end the dialog through the base class; it only asks the owner.
void CDispCoordDlgBar::OnCancel() {
    RequestClose();
}

void CDispCoordDlgBar::OnClose() {
    RequestClose();
}

void CDispCoordDlgBar::PostNcDestroy() {
    // The window's destruction frees the object, so it must come from new and must not be used
    // after its window is gone.
    delete this;
}
