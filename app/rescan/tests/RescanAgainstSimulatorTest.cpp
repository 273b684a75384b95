// A rescan of part of a scanned surface against the simulated family-VEK
// machine: the picked box, cut around the surface's child scan, is handed to
// the real library as one block, scanned piece by piece, and the driver's own
// block is given back afterwards.
#include "RescanFixtures.h"
#include "app/rescan/ScanModeChoice.h"
#include "document/DrvIfScanDriver.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "drvclient/tests/VEKDrvIfFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class RescanAgainstSimulator : public VEKDrvIfFixture {};

std::vector<int32_t> DriverBlock(CSkavoBaseDrvIf& drv, int mode) {
    const int size = drv.GetScanParam(mode, nullptr, 0);
    std::vector<int32_t> block(static_cast<size_t>(size) / 4);
    drv.GetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                     static_cast<unsigned>(size));
    return block;
}

TEST_F(RescanAgainstSimulator, APickedBoxIsScannedAroundTheChildScanAndTheBlockComesBack) {
    Connect();
    CDrvIfScanDriver driver(m_drv.get());
    const int mode = FindScanModeOfType(driver, RESCAN_MODE_AREA);
    ASSERT_EQ(mode, 0);
    const std::vector<int32_t> own = DriverBlock(*m_drv, mode);

    CScanAreaParamArray2D areas;
    areas.Rebuild(driver);
    auto surface = SurfaceOver(0, 0, 200, 100);
    AddChildScan(*surface, 40, 20, 60, 60);
    const int corners[6] = {100, 80, 400, 20, 10, 400};
    const int pitch[2] = {10, 10};
    areas.AddArea(mode, corners, 2, 0, pitch, surface.get(), TRUE);
    const std::vector<CRect> pieces = {
        {20, 10, 100, 20}, {20, 60, 100, 80}, {20, 20, 40, 60}, {60, 20, 100, 60}};
    ASSERT_EQ(BoxesOf(areas.GetMode(mode)), pieces);

    areas.SendAndScan(0, mode, *m_drv);
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});

    // The driver scanned the four pieces of its rescan block, in order.
    const std::vector<int32_t> sent = DriverBlock(*m_drv, mode);
    const auto* header = reinterpret_cast<const tagSCAN_PARAM*>(sent.data());
    EXPECT_EQ(header->bRescan, 1);
    EXPECT_EQ(header->nScanKind, 0);
    const std::vector<tagSCAN_AREA> scanned = ScanBlockAreas(sent);
    ASSERT_EQ(scanned.size(), pieces.size());
    std::vector<std::vector<tagPOINT3D>> expected;
    for (size_t i = 0; i < scanned.size(); ++i) {
        EXPECT_EQ(AreaBox(scanned[i]), pieces[i]) << "piece " << i;
        EXPECT_EQ(scanned[i].nPitchX, 10);
        const auto lines = ExpectedSurfaceLines(scanned[i]);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    ExpectSameLines(m_rec.Lines(), expected);
    // Nothing inside the child scan's box was scanned again.
    for (const std::vector<tagPOINT3D>& line : m_rec.Lines()) {
        for (const tagPOINT3D& p : line) {
            EXPECT_FALSE(p.x > 40 && p.x < 60 && p.y > 20 && p.y < 60) << p.x << ", " << p.y;
        }
    }

    EXPECT_TRUE(areas.RestoreParam(driver));
    EXPECT_EQ(DriverBlock(*m_drv, mode), own);
}

} // namespace
