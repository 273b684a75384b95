// CPt2MeshOptDlg: the options of Edit > Create Polygon Mesh. The gap size a
// hole may have and still be closed is a power of two on a slider (4 to 32),
// the detail tolerance one of ten values on a slider, and a check box makes
// the mesh a closed solid. The caller sets the members from its meshing
// parameters before DoModal and reads them after OK.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

class CSliderCtrl;

constexpr UINT IDD_PT2MESH_OPTIONS = 144;
constexpr int IDC_PT2MESH_SOLID = 1038;
constexpr int IDC_PT2MESH_GAP = 1041;
constexpr int IDC_PT2MESH_DETAIL = 1042;
constexpr int IDC_PT2MESH_GAP_TEXT = 1043;
constexpr int IDC_PT2MESH_DETAIL_TEXT = 1044;

class CPt2MeshOptDlg : public CDialog {
public:
    explicit CPt2MeshOptDlg(CWnd* pParent = nullptr);

    // The detail values the slider offers, finest first.
    static constexpr int DETAIL_COUNT = 10;
    static constexpr int DETAIL_TABLE[DETAIL_COUNT] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

    int m_bMakeSolid = 0;
    int m_nGapSize = 8; // 2 to the power of the gap slider's position
    int m_nDetail = 5;  // DETAIL_TABLE at the detail slider's position
    CSliderCtrl* m_pGapSlider = nullptr;
    CSliderCtrl* m_pDetailSlider = nullptr;

protected:
    // A value the sliders cannot show is replaced by the one they show, so
    // that OK gives what the dialog showed: a gap size by its exponent found
    // by halving (12 shows as 16), kept within 4 to 32; a detail not in the
    // table by the nearest table value.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A slider's value is taken at every move; the end of a drag adds nothing.
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
};
