// The scan-area tool of each rescan kind: made for its mode, kept while the
// kind stays, refused with a mode it has no geometry for.
#include "app/selection/ScanToolSetup.h"
#include "ScanToolFixture.h"
#include "app/selection/SelectLinePlanar.h"
#include "app/selection/SelectLineRotary.h"
#include "app/selection/SelectPoint.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

class ScanToolSetupTest : public ScanToolTest {
protected:
    void TearDown() override {
        tool.reset();
        ScanToolTest::TearDown();
    }
    // Mode 0 rotary, mode 1 a turntable about Y, mode 2 a turntable about X.
    std::vector<tagSCANMODEINFO> modes = {RotaryModeRecord(), TurntableModeRecord(),
                                          TurntableModeRecord(1)};
    std::unique_ptr<CSelect> tool;
};

TEST_F(ScanToolSetupTest, EachKindGetsItsToolForItsMode) {
    struct Case {
        int kind;
        int mode;
        const std::type_info& type;
    } cases[] = {
        {SCAN_TOOL_POINT, 0, typeid(CSelectPoint)},
        {SCAN_TOOL_ROTARY, 0, typeid(CSelectRotary)},
        {SCAN_TOOL_LINE_ROTARY, 0, typeid(CSelectLineRotary)},
        {SCAN_TOOL_PLANAR, 1, typeid(CSelectPlanar)},
        {SCAN_TOOL_LINE_PLANAR, 1, typeid(CSelectLinePlanar)},
    };
    for (const Case& c : cases) {
        tool.reset();
        ASSERT_TRUE(PrepareScanTool(tool, c.kind, &device, &objects, modes, c.mode)) << c.kind;
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(typeid(*tool) == c.type) << c.kind;
        if (auto* cursor = dynamic_cast<CSelectScanEx*>(tool.get())) {
            EXPECT_TRUE(cursor->IsCursorShown()) << c.kind;
        }
    }
}

TEST_F(ScanToolSetupTest, TheSameKindKeepsItsToolAndItsAreas) {
    ASSERT_TRUE(PrepareScanTool(tool, SCAN_TOOL_PLANAR, &device, &objects, modes, 1));
    CSelect* first = tool.get();
    ASSERT_TRUE(PrepareScanTool(tool, SCAN_TOOL_PLANAR, &device, &objects, modes, 1));
    EXPECT_EQ(tool.get(), first);
    // Another kind replaces it, even a derived one.
    ASSERT_TRUE(PrepareScanTool(tool, SCAN_TOOL_LINE_PLANAR, &device, &objects, modes, 1));
    EXPECT_TRUE(typeid(*tool) == typeid(CSelectLinePlanar));
    ASSERT_TRUE(PrepareScanTool(tool, SCAN_TOOL_PLANAR, &device, &objects, modes, 1));
    EXPECT_TRUE(typeid(*tool) == typeid(CSelectPlanar));
}

TEST_F(ScanToolSetupTest, AToolRefusingItsModeLeavesNoTool) {
    struct Case {
        int kind;
        int mode;
    } cases[] = {
        {SCAN_TOOL_ROTARY, 1},      // a plane mode for the rotary tool
        {SCAN_TOOL_LINE_ROTARY, 2}, // nor a turntable about X
        {SCAN_TOOL_PLANAR, 2},      // a turntable about X: no plane geometry
        {SCAN_TOOL_LINE_PLANAR, 0}, // a rotary mode for the plane line tool
        {SCAN_TOOL_PLANAR, 7},      // no such mode
        {SCAN_TOOL_POINT, -1},
    };
    const int buffers = Buffers()->GetCount();
    for (const Case& c : cases) {
        tool.reset(new CSelect(&device)); // another kind's tool before
        EXPECT_FALSE(PrepareScanTool(tool, c.kind, &device, &objects, modes, c.mode))
            << c.kind << " on mode " << c.mode;
        EXPECT_EQ(tool, nullptr);
        EXPECT_EQ(Buffers()->GetCount(), buffers) << "no cursor overlay left behind";
    }
}

} // namespace
