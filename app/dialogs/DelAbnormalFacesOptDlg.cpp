// The options dialog of Delete Abnormal Faces: check boxes, the two sliders
// and their mapping to degrees and scan pitches.
#include "app/dialogs/DelAbnormalFacesOptDlg.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"

namespace {

// Both sliders run from 0 to 10.
constexpr int SLIDER_MAX = 10;
// The angle is 40 + 5 × position: position 0 gives 40 degrees, and position 10 gives 90.
constexpr int ANGLE_BASE = 40;
constexpr int ANGLE_STEP = 5;

} // namespace

CDelAbnormalFacesOptDlg::CDelAbnormalFacesOptDlg(CWnd* pParent)
    : CDialog(IDD_DEL_ABNORMAL_FACES, pParent) {}

void CDelAbnormalFacesOptDlg::EnableSlider(int sliderId, int firstLabelId, int secondLabelId,
                                           BOOL bEnable) {
    for (const int id : {sliderId, firstLabelId, secondLabelId}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(bEnable);
    }
}

void CDelAbnormalFacesOptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DELAB_ANGLE, m_bAngle);
    DDX_Check(pDX, IDC_DELAB_LENGTH, m_bLength);
    DDX_Check(pDX, IDC_DELAB_EXCLUDE_EMPTY, m_bExcludeEmpty);
    // Before OnInitDialog finds both sliders, only the check boxes are exchanged.
    if (m_pAngleSlider == nullptr || m_pLengthSlider == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // With the angle slider at 4, m_nAngle is 60; with the length slider at 4, m_nLength is 5.
        m_nAngle = ANGLE_BASE + ANGLE_STEP * m_pAngleSlider->GetPos();
        m_nLength = 1 + m_pLengthSlider->GetPos();
        return;
    }
    EnableSlider(IDC_DELAB_ANGLE_SLIDER, IDC_DELAB_ANGLE_SMALL, IDC_DELAB_ANGLE_LARGE, m_bAngle);
    // The reverse mapping divides by 5 as an integer, so an angle of 62 puts the slider at 4,
    // which reads back as 60.
    m_pAngleSlider->SetPos((m_nAngle - ANGLE_BASE) / ANGLE_STEP);
    EnableSlider(IDC_DELAB_LENGTH_SLIDER, IDC_DELAB_LENGTH_SHORT, IDC_DELAB_LENGTH_LONG, m_bLength);
    m_pLengthSlider->SetPos(m_nLength - 1);
    if (CWnd* exclude = GetDlgItem(IDC_DELAB_EXCLUDE_EMPTY))
        exclude->EnableWindow(m_bExcludeEnabled);
}

BOOL CDelAbnormalFacesOptDlg::OnInitDialog() {
    // The sliders are found and given their range before the base OnInitDialog runs its data
    // exchange, which sets their positions.
    m_pAngleSlider = dynamic_cast<CSliderCtrl*>(GetDlgItem(IDC_DELAB_ANGLE_SLIDER));
    m_pLengthSlider = dynamic_cast<CSliderCtrl*>(GetDlgItem(IDC_DELAB_LENGTH_SLIDER));
    for (CSliderCtrl* slider : {m_pAngleSlider, m_pLengthSlider}) {
        if (slider != nullptr)
            slider->SetRange(0, SLIDER_MAX);
    }
    return CDialog::OnInitDialog();
}

BOOL CDelAbnormalFacesOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_DELAB_ANGLE:
        case IDC_DELAB_LENGTH:
            // The slider and its labels follow their check box at once.
            UpdateData(TRUE);
            UpdateData(FALSE);
            return TRUE;
        case IDC_DELAB_EXCLUDE_EMPTY:
            // This check box drives no other control, so it is only read.
            UpdateData(TRUE);
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDelAbnormalFacesOptDlg::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    // Slider positions are read on every movement except the final end-scroll notice.
    if (nSBCode != SB_ENDSCROLL)
        UpdateData(TRUE);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}
