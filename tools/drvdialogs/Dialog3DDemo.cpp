/*
 * Builds a rotary or planar set-area dialog of the VEKDrv module over a parameter block made with
 * the turntable helpers, and shows it modeless. Show fills m_info, then m_pParam, which is handed
 * m_info's address, then the block, and creates the dialog with VEKDrv's resources current;
 * CLibraryPainted keeps them current while painting too. The members are destroyed in the reverse
 * of their declared order, so the dialog goes before the parameters and mode it was given.
 */
#include "Dialog3DDemo.h"

#include "PreviewDemo.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/setarea3d/SetArea3DPlanarHDlg.h"
#include "drivers/vek/setarea3d/SetArea3DRotaryHDlg.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/windows/Messages.h"

#include <vector>

namespace {

// The dialog painting its preview with the library's resources (the Z
// handle's icons), as it does inside the library.
template <class Dialog> class CLibraryPainted : public Dialog {
protected:
    void OnPaint() override {
        CResourceModuleScope module("VEKDrv");
        Dialog::OnPaint();
    }
};

} // namespace

CDialog3DDemo::CDialog3DDemo(bool rotary) : m_bRotary(rotary) {}
CDialog3DDemo::~CDialog3DDemo() = default;

CWnd& CDialog3DDemo::GetDialog() {
    return *m_pDialog;
}

bool CDialog3DDemo::Show(int x, int y) {
    m_info.Set(TurntableMode(m_bRotary));
    std::vector<tagSCAN_AREA> areas;
    if (m_bRotary) {
        m_pParam = std::make_unique<CScanParamRotaryH>(&m_info);
        // The area's Y runs from 0 to 450, a quarter of the 1800 steps of a turn.
        areas.push_back(TurntableArea(1016, 0, 300, 6096, 450, 800, 0));
    } else {
        m_pParam = std::make_unique<CScanParamPlanarH>(&m_info);
        for (int surface = 0; surface < 4; ++surface) {
            // The four surfaces get the indices 0, 450, 900 and 1350 of the 1800 turntable
            // positions, one a quarter turn from the next.
            areas.push_back(TurntableArea(1016, -400, -200, 6096, 400, 800, surface * 450));
        }
    }
    std::vector<int32_t> block = TurntableBlock(areas);
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    // For the rotary dialog 1 turns the Z-upper limit on; 3556 steps is 3.5 inches at 1016 steps
    // an inch.
    header->bZUpper = m_bRotary ? 1 : 450; // the planar surface step shares the word
    header->ptZUpperX = 3556;
    m_pParam->SetBlock(header);

    // The scope stays open through Create, so the dialog's template and resources are looked up in
    // VEKDrv.
    CResourceModuleScope module("VEKDrv");
    if (m_bRotary) {
        m_pDialog = std::make_unique<CLibraryPainted<CSetArea3DRotaryHDlg>>();
    } else {
        m_pDialog = std::make_unique<CLibraryPainted<CSetArea3DPlanarHDlg>>();
    }
    if (!m_pDialog->Init(m_bRotary ? 0 : 1, m_pParam.get(), nullptr, 1, nullptr) ||
        !m_pDialog->Create(m_bRotary ? IDD_SET_AREA_3D_ROTARY : IDD_SET_AREA_3D_PLANAR)) {
        return false;
    }
    if (!m_bRotary) {
        // A simulated click on the next-surface button moves from the first surface to the second,
        // as a user would.
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLANAR_NEXT_SURFACE, BN_CLICKED), 0);
    }
    CRect rect;
    m_pDialog->GetWindowRect(&rect);
    // Only the position changes; the dialog keeps the size its template gave it.
    m_pDialog->MoveWindow(x, y, rect.Width(), rect.Height());
    m_pDialog->ShowWindow(SW_SHOW);
    return true;
}
