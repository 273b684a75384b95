// CPrintPageSetupDlg: File > Page Setup. The user places and sizes the print
// rectangle of the view on a picture of the printable page, with the mouse
// or by typing its position and size in millimetres or inches; the
// rectangle stays on the paper and keeps the view's aspect when resized.
// DoModal returns IDOK, IDCANCEL or IDC_PAGESETUP_PREVIEW (the Preview
// button); with IDOK and the Preview result m_rcPrint holds the new
// rectangle.
#pragma once

#include "app/print/PageSetupPicture.h"
#include "platform/ui/controls/EvalEdit.h"
#include "platform/ui/controls/ToolTipCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "stringids/SkavoStringIds.h"

constexpr UINT IDD_PRINT_PAGE_SETUP = 245;
constexpr int IDC_PAGESETUP_FRAME = 1086;
constexpr int IDC_PAGESETUP_PREVIEW = 1106;
constexpr int IDC_PAGESETUP_LEFT = 1120;
constexpr int IDC_PAGESETUP_TOP = 1121;
constexpr int IDC_PAGESETUP_WIDTH = 1122;
constexpr int IDC_PAGESETUP_HEIGHT = 1123;
constexpr int IDC_PAGESETUP_POSITION = 1124;
constexpr int IDC_PAGESETUP_PAPER = 1127;
constexpr int IDC_PAGESETUP_PAPER_WIDTH = 1131;
constexpr int IDC_PAGESETUP_PAPER_HEIGHT = 1132;
constexpr int IDC_PAGESETUP_PRINTER = 1133;
constexpr int IDC_PAGESETUP_RIGHT = 1134;
constexpr int IDC_PAGESETUP_BOTTOM = 1135;

class CPrintPageSetupDlg : public CDialog {
public:
    explicit CPrintPageSetupDlg(CWnd* pParent = nullptr);

    CEvalEdit m_editLeft{CEvalEdit::Variant::Program};
    CEvalEdit m_editTop{CEvalEdit::Variant::Program};
    CEvalEdit m_editWidth{CEvalEdit::Variant::Program};
    CEvalEdit m_editHeight{CEvalEdit::Variant::Program};
    int m_nUnit = 1;        // 1 millimetres, 0 inches ("Unit")
    int m_nDecimals = 1;    // 1 for millimetres, 2 for inches
    RECT m_rcPrint{};       // twips: input and result
    SIZE m_sizePaper{1, 1}; // printable area of the printer, twips
    int m_nAspectWidth = 1; // the view's client width and height
    int m_nAspectHeight = 1;
    int m_nEditedField = 0; // PRINT_EDITED_*
    RECT m_rcFrame{};       // the preview frame, dialog client pixels
    CPageSetupPicture m_picture;
    int m_nDragMode = 0; // PAGESETUP_HIT_*
    POINT m_ptLast{};
    CToolTipCtrl m_toolTip;
    // The texts the four fields were last given (left, top, width, height).
    CString m_strShown[4];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* wnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    // The aspect with both sides at least 1.
    SIZE Aspect() const;
    void LoadControls();
    // Reads the fields into the rectangle (clamped); a field that is not a
    // number fails the exchange and leaves the rectangle as it was.
    void SaveControls(CDataExchange* pDX);
    // Lays out the picture, moves the tooltips and repaints the picture.
    void RefreshPicture();
    void OnFieldKillFocus(int id);
    void OnPrinterSetup();
    // The rectangle after a drag by (dx, dy) twips in the drag mode.
    RECT Dragged(int dx, int dy) const;
};
