// The options dialog of Create Polygon Mesh: the gap-size and detail sliders
// and the solid check box.
#include "app/dialogs/Pt2MeshOptDlg.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int GAP_MIN_POSITION = 2;
constexpr int GAP_MAX_POSITION = 5;

// The gap size of a slider position: 2 to the power of it (1 for 0).
int GapSizeAt(int position) {
    return 1 << std::clamp(position, 0, GAP_MAX_POSITION);
}

// The exponent of a gap size, found by halving from 1 while the value is
// above 2 (8 gives 3, 9 gives 3, 2 and below give 1).
int GapExponent(int gapSize) {
    int position = 1;
    for (int value = gapSize; value > 2; value /= 2)
        ++position;
    return position;
}

// The table position of the detail value, or of the nearest table value
// (the finer one on a tie) when it is not in the table.
int DetailPosition(int detail) {
    int best = 0;
    for (int i = 1; i < CPt2MeshOptDlg::DETAIL_COUNT; ++i) {
        const long distance = std::labs(long{CPt2MeshOptDlg::DETAIL_TABLE[i]} - detail);
        if (distance < std::labs(long{CPt2MeshOptDlg::DETAIL_TABLE[best]} - detail))
            best = i;
    }
    return best;
}

} // namespace

CPt2MeshOptDlg::CPt2MeshOptDlg(CWnd* pParent) : CDialog(IDD_PT2MESH_OPTIONS, pParent) {}

void CPt2MeshOptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PT2MESH_SOLID, m_bMakeSolid);
}

BOOL CPt2MeshOptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pGapSlider = dynamic_cast<CSliderCtrl*>(GetDlgItem(IDC_PT2MESH_GAP));
    m_pDetailSlider = dynamic_cast<CSliderCtrl*>(GetDlgItem(IDC_PT2MESH_DETAIL));
    if (m_pGapSlider != nullptr) {
        const int position =
            std::clamp(GapExponent(m_nGapSize), GAP_MIN_POSITION, GAP_MAX_POSITION);
        m_pGapSlider->SetRange(GAP_MIN_POSITION, GAP_MAX_POSITION);
        m_pGapSlider->SetPos(position);
        m_nGapSize = GapSizeAt(position);
    }
    if (m_pDetailSlider != nullptr) {
        const int position = DetailPosition(m_nDetail);
        m_pDetailSlider->SetRange(0, DETAIL_COUNT - 1);
        m_pDetailSlider->SetPos(position);
        m_nDetail = DETAIL_TABLE[position];
    }
    return TRUE;
}

BOOL CPt2MeshOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PT2MESH_SOLID) {
        m_bMakeSolid = IsDlgButtonChecked(IDC_PT2MESH_SOLID) ? 1 : 0;
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CPt2MeshOptDlg::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    if (nSBCode != SB_ENDSCROLL && pScrollBar != nullptr) {
        if (pScrollBar == m_pGapSlider) {
            m_nGapSize = GapSizeAt(m_pGapSlider->GetPos());
        } else if (pScrollBar == m_pDetailSlider) {
            const int position = std::clamp(m_pDetailSlider->GetPos(), 0, DETAIL_COUNT - 1);
            m_nDetail = DETAIL_TABLE[position];
        }
    }
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}
