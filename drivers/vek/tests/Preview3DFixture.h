// Shared pieces of the family-VEK 3D preview tests: mode records of the two
// turntable machines, parameter blocks of areas, and screens made over the
// framework tests' picture dialog.
#pragma once

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/tests/PreviewPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace preview3d {

// An area in steps: corners and the surface index.
struct AreaSpec {
    int x1, y1, z1, x2, y2, z2;
    int surface = 0;
};

// The rotary mode of the simulated turntable machine: 1016 steps per inch
// along X and in height, 1800 steps per turn.
tagSCANMODEINFO RotaryMode();
// Its planar mode: plane areas on faces the turntable turns to the head.
tagSCANMODEINFO PlanarMode();

tagSCAN_AREA Area(const AreaSpec& spec);
// A block of the areas, with the rescan flag.
std::vector<int32_t> Block(const std::vector<AreaSpec>& areas, int rescan = 0);

using preview::Centre;
using preview::CPicture;
using preview::kPicture;

// An off-screen dialog whose picture control the previews are laid over.
class Preview3DTest : public preview::CPictureDialogTest {
protected:
    // The screen of type Screen over the dialog for the mode and areas, in
    // millimetres or inches; its Init result in initResult.
    template <class Screen, class Param>
    std::unique_ptr<Screen> MakeScreen(const tagSCANMODEINFO& mode,
                                       const std::vector<AreaSpec>& areas, int rescan = 0,
                                       BOOL metric = 1) {
        m_info.Set(mode);
        m_param = std::make_unique<Param>(&m_info);
        m_param->SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(Block(areas, rescan).data()));
        auto screen = std::make_unique<Screen>(&m_dialog);
        initResult = screen->Init(m_dialog.GetDlgItem(kPicture), &m_info.GetConverted(),
                                  m_param.get(), "VEK-0R", metric);
        return screen;
    }

    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
    BOOL initResult = 0;
};

} // namespace preview3d
