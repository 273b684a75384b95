// CDispCoordDlgBar: the coordinate bar, a small modeless tool window that the
// main view shows in its coordinates mode. It displays the position under the
// mouse, two picked positions, their distance along each axis and the length
// between them, in millimetres or inches; it has no input of its own. Closing
// it (close box or Esc) sends the owner the Coordinates command, so that the
// view turns the mode off and the command's check mark follows. The object
// deletes itself when its window is destroyed: make it with new.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_DISP_COORD = 312;
constexpr int IDC_COORD_UNIT = 1076;
constexpr int IDC_COORD_START_X = 1144; // Y and Z follow
constexpr int IDC_COORD_LENGTH = 1147;
constexpr int IDC_COORD_END_X = 1148;
constexpr int IDC_COORD_CURRENT_X = 1151;
constexpr int IDC_COORD_DISTANCE_X = 1154;

class CDispCoordDlgBar : public CDialog {
public:
    explicit CDispCoordDlgBar(CWnd* pOwner = nullptr);

    // Creates the window owned by the view's top-level window, titled from
    // the Coordinates command's text, at the screen point (x, y), in the
    // unit of the "Unit" preference, and shows it. FALSE when the window
    // cannot be made.
    BOOL Create(CWnd* pView, int x, int y);
    void ShowPoint(const float p[3]);
    void SetStartPoint(const float p[3]);
    // Also shows the distances from the start and the length between them.
    void SetEndPoint(const float p[3]);
    // Shows every value again in the unit (non-zero: millimetres).
    void OnUnitChanged(BOOL bMetric);

    CWnd* m_pOwner = nullptr;       // receives the close command
    float m_start[3] = {0, 0, 0};   // millimetres
    float m_end[3] = {0, 0, 0};     // millimetres
    float m_current[3] = {0, 0, 0}; // millimetres
    int m_bMetric = 0;              // non-zero millimetres, 0 inches

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void PostNcDestroy() override;

private:
    // A value in the bar's unit and number format, in the decimal mark of
    // the texts' language.
    CString FormatValue(double millimetres) const;
    void ShowTriple(int firstId, const float values[3]);
    void ShowUnit();
    void RequestClose();
};
