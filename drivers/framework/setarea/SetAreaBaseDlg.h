// CSetAreaBaseDlg: the base of the driver libraries' modal "Settings for
// Scanning" dialogs, in which the user edits the scan areas of one scan mode
// before a scan. The dialog never edits the driver's parameters: Init gives
// it its own copy (m_pParam), which the driver takes back unless the dialog
// ended with Cancel. The areas are shown twice, in edit fields (through the
// family's edit logic) and in a view on the picture control; the base routes
// the mouse to the view and copies what the view changed into the
// parameters (ApplyViewToParam). Scan (1011) ends the dialog with 1011; a
// right click or F1 on a control shows its pop-up help.
//
// Using a dialog: construct with the template, Init, DoModal; on a result
// other than IDCANCEL copy GetParam() into the driver's parameters, on 1011
// start the scan; delete the dialog. A dialog is used once.
//
// A handler that changes an area opens an edit scope on the parameters,
// changes the current area of the scope's working copy, lets the scope end
// (which writes the copy back and recounts the lines) and then refreshes the
// controls with UpdateData(FALSE):
//     { CEditScanParam scope(m_pParam); if (tagSCAN_AREA* a = CurrentArea(scope)) a->bDraft = 1; }
//     UpdateData(FALSE);
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/FirmVersion.h"
#include "platform/core/Types.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/windows/Handles.h"
#include "stringids/DriverStringIds.h"

#include <vector>

class CScanParam;
class CScanParamUIBase;
class CSkavoBaseDrv;
class CViewScreenBase;

// Control ids every set-area dialog has.
constexpr int IDC_SCAN = 1011;
constexpr int IDC_VIEW_PICTURE = 1086;

class CSetAreaBaseDlg : public CDialog {
public:
    // An edit scope on a parameter object: GetBlock hands out a working copy
    // of its block; the scope's end writes the copy back (CScanParam::SetBlock,
    // which recounts every area's lines).
    class CEditScanParam {
    public:
        explicit CEditScanParam(CScanParam* param) : m_pParam(param) {}
        virtual ~CEditScanParam();
        CEditScanParam(const CEditScanParam&) = delete;
        CEditScanParam& operator=(const CEditScanParam&) = delete;

        // A fresh copy of the block (a previous copy is dropped); null when
        // there is no block or no memory for the copy.
        tagSCAN_PARAM* GetBlock();
        // Area i of the working copy (taken when none is yet); null for no such area.
        tagSCAN_AREA* GetArea(int i);

        CScanParam* m_pParam;
        tagSCAN_PARAM* m_pCopy = nullptr;
    };

    explicit CSetAreaBaseDlg(UINT templateId, CWnd* parent = nullptr);
    ~CSetAreaBaseDlg() override;

    // A new parameter object of the family holding a copy of the source.
    virtual CScanParam* CreateParamCopy(const CScanParam* source) = 0;
    // A new edit-logic object for the mode, the area (null: only decimals
    // and unit are asked) and the unit. The caller deletes it.
    virtual CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) = 0;
    virtual CViewScreenBase* CreateView() = 0;
    // The help-id table ((control, topic) pairs ending with (0, 0); topic
    // -1: no help) and the pop-up help path, at most 259 characters.
    virtual void GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) = 0;
    // Keeps the unit, the mode, a copy of the firmware record (a
    // CFirmVersion, or null) and the driver; the parameters are copied
    // (CreateParamCopy). 1; 0 without parameters or without their copy.
    virtual BOOL Init(int mode, const CScanParam* param, const void* firmRecord, int metric,
                      CSkavoBaseDrv* driver);
    // Copies the view's version of the current area into the parameters,
    // makes the view's selected area current, and refreshes the controls.
    virtual void ApplyViewToParam();

    // The dialog's working parameters; the driver takes them after the dialog.
    CScanParam* GetParam() const { return m_pParam; }
    CViewScreenBase* GetView() const { return m_pView; }
    CSkavoBaseDrv* GetDriver() const { return m_pDriver; }
    int GetMode() const { return m_nMode; }
    int GetCurArea() const { return m_nCurArea; }
    BOOL IsMetric() const { return m_bMetric; }

    // The pop-up help of a control under the table of the dialog: the help
    // window, null when the control has no topic (or is the dialog itself).
    HWND ShowControlHelp(CWnd* control, UINT command);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Scan (1011), and the edit fields (CEvalEdit): the text selected when
    // one gets the focus, every field read and shown again when it loses it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Spins (UDN_DELTAPOS) go to OnSpinDelta.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint screenPoint) override;
    BOOL OnSetCursor(CWnd* wnd, UINT nHitTest, UINT message) override;
    void OnContextMenu(CWnd* wnd, CPoint screenPoint) override;
    // F1: the pop-up help of the control that has the focus; TRUE when it
    // was shown. A request not about a window gets the default handling.
    BOOL OnHelpInfo(HELPINFO* info) override;

    // The Scan button: ends the dialog with 1011, without a data exchange.
    virtual void OnScan();
    // A click on a spin's arrow (up: a negative delta, the up or right
    // arrow); TRUE when the dialog took it. The base takes none.
    virtual BOOL OnSpinDelta(int id, BOOL up, const NMHDR* header);
    // The current area of a scope's working copy; null when it has none.
    tagSCAN_AREA* CurrentArea(CEditScanParam& scope) const { return scope.GetArea(m_nCurArea); }
    // The current area of the parameters (not a copy); null when none.
    tagSCAN_AREA* CurrentParamArea() const;
    // The edit logic for the current area of the parameters.
    CScanParamUIBase* CreateCurrentParamUI();
    // A dialog point made relative to the view's rectangle.
    POINT ToView(CPoint point) const;

    // Edit fields. Each shows or reads only when the dialog has the control.
    // A numeric field (CEvalEdit) shows text, a number written the C way, in
    // the decimal mark of the texts' language; other controls show it as it is.
    void ShowField(int id, const CString& text);
    // The value the field's text evaluates to (CEvalEdit); FALSE when it
    // does not evaluate (the user is told, through pDX) or the dialog has no
    // such field.
    BOOL ReadFieldValue(CDataExchange* pDX, int id, double& value);
    // Reads the field into field through parse (a text that does not
    // evaluate is refused and keeps the value), then shows format(field) in
    // it; FALSE when the dialog has no such field.
    template <class Parse, class Format>
    BOOL ExchangeField(CDataExchange* pDX, int id, int& field, Parse parse, Format format) {
        if (GetDlgItem(id) == nullptr) {
            return FALSE;
        }
        double value = 0;
        if (ReadFieldValue(pDX, id, value)) {
            field = parse(value);
        }
        ShowField(id, format(field));
        return TRUE;
    }
    // EN_SETFOCUS: the whole text selected, the caret scrolled into view.
    void SelectFieldText(int id);
    // EN_KILLFOCUS: the fields read into the parameters, then shown again.
    void CommitFields();
    // The first part of a spin's step: the focus goes to the spin, so a
    // field being typed in is read first.
    void FocusSpin(const NMHDR* header);
    // Sets each label to string 102 "mm" when metric, else 103 "inch".
    void SetUnitLabels(const int* ids, int count);
    // A button and the image of the button strip it shows; with caption the
    // button's own text is drawn over the image (CreateCaptionedIcon).
    struct ButtonImage {
        int button;
        int image;
        bool caption = false;
    };
    // The icons of a button strip (bitmap resource of 18-pixel images,
    // magenta transparent) on the buttons, each shown alone (BS_ICON). The
    // dialog keeps the icons until it is deleted.
    void SetButtonIcons(UINT stripId, const ButtonImage* buttons, int count);
    // A picture control (SS_BITMAP static) and the bitmap resource it shows.
    struct StaticPicture {
        int control;
        UINT bitmap;
    };
    // The bitmaps on the picture controls, the greys of button faces in them
    // mapped to the dialog's colours. A missing control or bitmap is left out.
    void SetStaticPictures(const StaticPicture* pictures, int count);

    int m_nMode = -1;
    int m_nCurArea = 0;
    BOOL m_bMetric = 1;
    DWORD m_dwHelpCookie = 0;
    CFirmVersion m_FirmVersion;
    const tagSCANMODEINFO* m_pModeInfo = nullptr;
    CScanParam* m_pParam = nullptr;
    CViewScreenBase* m_pView = nullptr;
    CSkavoBaseDrv* m_pDriver = nullptr;

private:
    std::vector<HICON> m_icons; // shown on the buttons
    // The view's mouse operation with the edit logic of the current area;
    // ApplyViewToParam when the view changed an area.
    template <class Operation> int WithParamUI(Operation operation);
    // A button pressed or released over the dialog, handed to the view.
    void PassPress(UINT nFlags, CPoint point, bool right);
    void PassRelease(UINT nFlags, CPoint point, bool right);
};
