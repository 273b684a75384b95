// Shared pieces of the 3D preview tests: an off-screen dialog with the
// picture control the previews are laid over, mode records of the two
// turntable machines, parameter blocks of areas, and a memory device
// context to draw into.
#pragma once

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/view/AreaObject3D.h"
#include "platform/ui/Dialog.h"
#include "viewengine/virtualdc/VirtualDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace preview3d {

constexpr int kPicture = 1086;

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

// A white memory picture of the given size.
class CPicture {
public:
    CPicture(int width, int height);
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    COLORREF At(POINT p) const { return m_dc.GetPixel(p.x, p.y); }
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const;
    int Count(COLORREF colour) const;

private:
    CDC m_reference;
    CVirtualDC m_dc;
    int m_nWidth;
    int m_nHeight;
};

// The centre of the screen positions of a list's first count vertices.
POINT Centre(const CAreaObject3D::CVertexArray& list, int count);

// An off-screen dialog whose picture control the previews are laid over.
class Preview3DTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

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

    CDialog m_dialog;
    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
    BOOL initResult = 0;
};

} // namespace preview3d
