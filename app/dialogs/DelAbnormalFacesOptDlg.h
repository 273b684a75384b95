// CDelAbnormalFacesOptDlg: the options of Edit > Delete Abnormal Faces. A
// facet goes when it stands too steep to the scanning direction (angle test,
// 40 to 90 degrees on a slider) or when an edge is too long (length test, 1
// to 11 times the scan pitch on a slider); empty scan data can be excluded
// for plane scans. The caller copies its option record into the members
// before DoModal and back after OK.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

class CSliderCtrl;

constexpr UINT IDD_DEL_ABNORMAL_FACES = 143;
constexpr int IDC_DELAB_ANGLE_SLIDER = 1009;
constexpr int IDC_DELAB_LENGTH_SLIDER = 1010;
constexpr int IDC_DELAB_ANGLE = 1016;
constexpr int IDC_DELAB_LENGTH = 1017;
constexpr int IDC_DELAB_EXCLUDE_EMPTY = 1019;
constexpr int IDC_DELAB_ANGLE_SMALL = 1020;
constexpr int IDC_DELAB_ANGLE_LARGE = 1021;
constexpr int IDC_DELAB_LENGTH_SHORT = 1022;
constexpr int IDC_DELAB_LENGTH_LONG = 1023;

class CDelAbnormalFacesOptDlg : public CDialog {
public:
    explicit CDelAbnormalFacesOptDlg(CWnd* pParent = nullptr);

    int m_bExcludeEnabled = 0; // the exclusion check box can be used
    int m_bAngle = 0;          // the angle test
    int m_nAngle = 40;         // its limit in degrees, 40 + 5 x slider position
    int m_bLength = 0;         // the edge-length test
    int m_nLength = 1;         // its limit in scan pitches, 1 + slider position
    int m_bExcludeEmpty = 0;   // empty scan data excluded
    CSliderCtrl* m_pAngleSlider = nullptr;
    CSliderCtrl* m_pLengthSlider = nullptr;

protected:
    // Loading enables each slider with its labels by its check box.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Every move of a slider is read at once; the end of a drag adds nothing.
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;

private:
    void EnableSlider(int sliderId, int firstLabelId, int secondLabelId, BOOL bEnable);
};
