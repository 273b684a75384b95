// CSetArea3DDlg: the base of the set-area dialogs with a 3D head preview. It
// adds the pitch and corner fields of the current area with their spins,
// the preview's mouse-mode, Fit and top/front buttons, and the estimate of
// the memory the program will need for the scan ("- Required Memory :").
// The families give the raster size of an area (GetAreaGrid).
#pragma once

#include "drivers/framework/setarea/SetAreaBaseDlg.h"
#include "drivers/framework/view/PictCtrl.h"
#include "platform/ui/controls/EvalEdit.h"

class CViewScreen3D;

// The strip of the view buttons' icons.
constexpr UINT IDB_VIEW_BUTTONS_3D = 331;

// Controls of the 3D dialogs.
enum : int {
    IDC_PITCH_X = 300,
    IDC_PITCH_Y = 310,
    IDC_AREA_X1 = 2012,
    IDC_AREA_X2 = 2013,
    IDC_AREA_Y1 = 2014,
    IDC_AREA_Y2 = 2015,
    IDC_SPIN_PITCH_X = 27012,
    IDC_SPIN_PITCH_Y = 27013,
    IDC_SPIN_X1 = 27021,
    IDC_SPIN_X2 = 27022,
    IDC_SPIN_Y1 = 27023,
    IDC_SPIN_Y2 = 27024,
    IDC_VIEW_ROTATE = 1000,
    IDC_VIEW_MOVE = 1001,
    IDC_VIEW_ZOOM = 1002,
    IDC_VIEW_FIT = 1005,
    IDC_VIEW_TOP = 1006,
    IDC_VIEW_FRONT = 1007,
    IDC_MEMORY_LABEL = 27090,
    IDC_MEMORY_AMOUNT = 27089,
};

// The text of the memory estimate in the current language's units and
// decimal mark: "1.500 MBytes" (three decimals) from 1024 KB on, else "%d
// KBytes", and "0 Bytes" for nothing (the English texts of the library's
// string table).
CString FormatMemoryEstimate(long long kbytes);

// How many pitches fit in an extent (integer division), for GetAreaGrid:
// 0 for a pitch that is not positive, which no area edited here has but a
// stored one may.
int RasterCount(long long extent, int pitch);

class CSetArea3DDlg : public CSetAreaBaseDlg {
public:
    explicit CSetArea3DDlg(UINT templateId, CWnd* parent = nullptr);

    // The raster of an area: points per line and lines (RasterCount of the
    // extents). Not asked for an area whose pitch is not positive: its
    // raster counts as empty.
    virtual void GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) = 0;

    // Sets every area's pitch to the current area's (planar dialogs).
    void CopyPitchXToAllAreas();
    void CopyPitchYToAllAreas();
    // Whether the memory estimate has been hidden (for the dialog's life).
    BOOL IsEstimateHidden() const { return m_bEstimateHidden; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The pitch and corner spins.
    BOOL OnSpinDelta(int id, BOOL up, const NMHDR* header) override;

    CViewScreen3D* View3D() const;
    // The top and front view buttons with images 0 and 1 of the strip and
    // their texts, the language's initials, drawn over them.
    void SetViewButtonIcons(UINT stripId);
    // The estimate line: the sum over all areas of the program's estimate.
    void UpdateMemoryEstimate();

    CEvalEdit m_edPitchX;
    CEvalEdit m_edPitchY;
    CEvalEdit m_edX1;
    CEvalEdit m_edX2;
    CEvalEdit m_edY1;
    CEvalEdit m_edY2;
    CPictCtrl m_Picture;
    // View orientation: 1 top (T), 0 front (F).
    int m_nViewDir = 0;

private:
    void HideEstimate();
    // A pitch or corner spin; the step up when the delta is negative.
    void OnSpin(int id, BOOL up);
    void CopyPitchToAllAreas(bool pitchX);

    BOOL m_bEstimateHidden = FALSE;
};
