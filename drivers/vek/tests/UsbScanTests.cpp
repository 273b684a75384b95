// The family-VEK driver on a USB scanning head (the in-process fake head):
// connection, port list, whole scans, a refused line, a head that stops
// answering, and the Z-upper limit.
#include "DriverScanSteps.h"
#include "FakeKb90Head.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/vek/MachineInfoVEKUsb.h"
#include "drivers/vek/VEKDrv.h"
#include "drivers/vek/VEKDrvSubUsb.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The fake head's travel maximum (device units; the minimum is 0) and its
// faults.
struct HeadSetup {
    _tagKB90POINT max{800, 600, 1700};
    int silentAfterSweeps = -1;
    int contactZ = -1;  // the first move down below this stops there
    bool stuck = false; // motions never finish on their own
};

// Surface of the fake: every sweep touches at a height that grows with y.
constexpr int kSurfaceZ = 1400;

// The driver opens the machine library denying reads to others, so test
// processes running side by side would shut each other out of one shared
// file: each process reads its own copy of the test data folder.
class PrivateDataFolder {
public:
    PrivateDataFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("skavo-usbscan-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::copy(std::getenv("SKAVO_TEST_DATA_DIR"), m_path);
    }
    ~PrivateDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

class TestMachineInfo : public CMachineInfoVEKUsb {
public:
    using CMachineInfoVEKUsb::CMachineInfoVEKUsb;

protected:
    CString GetLibraryFolder() override {
        static const PrivateDataFolder folder;
        return folder.Path().c_str();
    }
};

class TestUsbTransport : public CVEKDrvSubUsb {
public:
    using CVEKDrvSubUsb::CVEKDrvSubUsb;
    CMachineInfoBase* CreateMachineInfo() override {
        return new TestMachineInfo(m_pDrv->GetPort(), &GetHead());
    }
};

class UsbTestDrv : public CVEKDrv {
public:
    explicit UsbTestDrv(HeadSetup setup) : m_setup(setup) {}
    CFakeKb90Head* m_fake = nullptr; // owned by the transport

protected:
    CVEKDrvSub* CreateUsbTransport() override {
        auto fake = std::make_unique<CFakeKb90Head>();
        m_fake = fake.get();
        m_fake->SetTravel({0, 0, 0}, m_setup.max, {2000, 2000, 1000});
        m_fake->SetPosition({0, 0, m_setup.max.z});
        m_fake->SetSilentAfterSweeps(m_setup.silentAfterSweeps);
        m_fake->SetContactOnce(m_setup.contactZ);
        m_fake->SetStuckMoving(m_setup.stuck);
        m_fake->SetSweepModel([](const _tagKB90POINT& from, const _tagKB90POINT& to) {
            return std::vector<_tagKB90LINE>{
                {from.x, from.y, kSurfaceZ + from.y, to.x, to.y, to.z}};
        });
        auto head = std::make_unique<CKb90VekUsb>(std::move(fake));
        head->SetWaitLimits(500, 3000);
        return new TestUsbTransport(this, std::move(head));
    }
    std::vector<std::string> ListUsbHeads() override { return {CFakeKb90Head::kName}; }

private:
    HeadSetup m_setup;
};

class UsbScan : public ::testing::Test {
protected:
    void Connect(HeadSetup setup = {}) {
        m_drv = std::make_unique<UsbTestDrv>(setup);
        ASSERT_TRUE(m_drv->SelectIOPort(CFakeKb90Head::kName));
        ASSERT_TRUE(m_drv->Open());
        ASSERT_TRUE(m_drv->Close());
        ASSERT_GT(m_drv->GetFirmVersion(nullptr, 0, 2000), 0);
        ASSERT_TRUE(AttachRecorder(*m_drv, m_rec));
    }
    void TearDown() override {
        StopLeftoverScan(m_drv.get());
        m_drv.reset();
        ClearScanState();
    }
    bool Scan(const std::vector<tagSCAN_AREA>& areas, int bZUpper = 0) {
        return ScanAreas(*m_drv, areas, bZUpper, 20, 5);
    }
    // The lines the fake's surface gives over the area.
    static std::vector<std::vector<tagPOINT3D>> SurfaceLines(const tagSCAN_AREA& area,
                                                             const std::vector<int>& ys) {
        std::vector<std::vector<tagPOINT3D>> lines;
        for (int y : ys) {
            std::vector<tagPOINT3D> line;
            for (int x = area.x1; x <= area.x2; x += area.nPitchX)
                line.push_back({x, y, kSurfaceZ + 2 * y});
            lines.push_back(line);
        }
        return lines;
    }
    tagSCAN_PARAM Header() {
        tagSCAN_PARAM header = {};
        m_drv->GetScanParam(0, &header, sizeof(header));
        return header;
    }

    ScriptedMessageBox m_boxes;
    ScanRecorder m_rec;
    std::unique_ptr<UsbTestDrv> m_drv;
};

TEST_F(UsbScan, TheHeadNamesItsModelAndIsListedAfterTheSerialPorts) {
    Connect();
    char text[32] = {};
    EXPECT_EQ(m_drv->GetFirmVersion(text, sizeof(text), 100), 11);
    EXPECT_STREQ(text, "V120 KB-90");

    // The head's travel replaces the library's limits of the first mode.
    tagSCANMODEINFO mode = {};
    ASSERT_EQ(m_drv->GetScanModeInfo(0, &mode, sizeof(mode)), int(sizeof(mode)));
    EXPECT_EQ(mode.HardClip[3], 400);
    EXPECT_EQ(mode.HardClip[4], 300);
    EXPECT_EQ(mode.HardClip[5], 1700);
    EXPECT_EQ(mode.HardClip[2], 1276) << "32.4 mm at 1000 steps per inch";
    EXPECT_EQ(mode.Resolution[0], 1000);

    int serialCount = 0;
    const int serialSize = m_drv->CSkavoBaseDrv::GetIOPortName(nullptr, 0, nullptr);
    const int size = m_drv->GetIOPortName(nullptr, 0, nullptr);
    ASSERT_EQ(size, serialSize + 13);
    std::vector<char> names(static_cast<size_t>(size));
    EXPECT_EQ(m_drv->GetIOPortName(names.data(), size, &serialCount), size);
    EXPECT_STREQ(names.data() + serialSize, "Mestiv KB-90");
    // A buffer too small for the head's name: it is left out, nothing overrun.
    std::vector<char> small(static_cast<size_t>(size - 1), 'x');
    int count = 0;
    EXPECT_EQ(m_drv->GetIOPortName(small.data(), size - 1, &count), serialSize);
    EXPECT_EQ(count, serialCount - 1);
}

TEST_F(UsbScan, AWholeScanDeliversOneLinePerPitchAndOneOnTheFarEdge) {
    Connect();
    const tagSCAN_AREA area = MakeBoxArea(10, 0, 30, 10, 1300, 2, 4);
    ASSERT_TRUE(Scan({area}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    ExpectSameLines(m_rec.Lines(), SurfaceLines(area, {0, 4, 8, 10}));
    EXPECT_EQ(Header().bZUpper, 0);
    // The head ends at the top of its travel.
    EXPECT_EQ(m_drv->m_fake->GetPosition().z, 1700);
}

TEST_F(UsbScan, ARefusedLineEndsTheScanAfterThatArea) {
    Connect();
    m_rec.m_nAnswerAtLine = 1;
    ASSERT_TRUE(
        Scan({MakeBoxArea(10, 0, 30, 8, 1300, 2, 4), MakeBoxArea(40, 20, 60, 28, 1300, 2, 4)}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_EQ(m_rec.Lines().size(), 2u);
    EXPECT_EQ(m_drv->m_fake->SweepTargets().size(), 2u) << "the second area is not scanned";
}

TEST_F(UsbScan, AHeadThatStopsAnsweringEndsTheScanWithZero) {
    HeadSetup setup;
    setup.silentAfterSweeps = 1;
    Connect(setup);
    const tagSCAN_AREA area = MakeBoxArea(10, 0, 30, 8, 1300, 2, 4);
    ASSERT_TRUE(Scan({area, MakeBoxArea(40, 20, 60, 28, 1300, 2, 4)}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    ExpectSameLines(m_rec.Lines(), SurfaceLines(area, {0}));
    EXPECT_EQ(Header().bZUpper, 0);
}

TEST_F(UsbScan, ZUpperLimitSevenMillimetresAboveTheReachedHeight) {
    HeadSetup setup;
    setup.max = {800, 600, 4000};
    Connect(setup);
    const int xy[2] = {50, 60};
    EXPECT_FALSE(m_drv->SetZUpperLimit(0, xy, 3000)) << "the head is closed";
    ASSERT_TRUE(m_drv->Open());
    ASSERT_TRUE(m_drv->SetZUpperLimit(0, xy, 3000));
    std::vector<int32_t> block(static_cast<size_t>(m_drv->GetScanParam(0, nullptr, 0) / 4));
    m_drv->GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                        static_cast<unsigned>(block.size() * 4));
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    EXPECT_EQ(header->ptZUpperX, 50);
    EXPECT_EQ(header->ptZUpperY, 60);
    ASSERT_GE(header->nAreas, 1);
    EXPECT_EQ(GetScanAreaAt(header, 0)->z2, 2725);
    // The head went down to 3000 over the point and back up to the top.
    _tagKB90POINT at = m_drv->m_fake->GetPosition();
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 120);
    EXPECT_EQ(at.z, 4000);
    const std::vector<_tagKB90POINT> moves = m_drv->m_fake->MoveTargets();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].z, 4000) << "across at the top";
    EXPECT_EQ(moves[1].z, 3000) << "down to the height asked";
    EXPECT_EQ(moves[2].z, 4000) << "back up";
}

TEST_F(UsbScan, AZUpperLimitMeasuredDuringTheScanIsUsedAndKept) {
    HeadSetup setup;
    setup.max = {800, 600, 4000};
    setup.contactZ = 2100; // the measurement touches the work at 2100
    Connect(setup);
    const tagSCAN_AREA area = MakeBoxArea(10, 0, 30, 8, 1400, 2, 4);
    ASSERT_TRUE(Scan({area}, 1));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_EQ(m_rec.Lines().size(), 3u);
    std::vector<int32_t> block(static_cast<size_t>(m_drv->GetScanParam(0, nullptr, 0) / 4));
    m_drv->GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                        static_cast<unsigned>(block.size() * 4));
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    EXPECT_EQ(header->bZUpper, 0);
    EXPECT_EQ(GetScanAreaAt(header, 0)->z2, 2100 - 275);
    // Every line was approached at the limit, not at the top of the travel.
    int atLimit = 0;
    for (const _tagKB90POINT& move : m_drv->m_fake->MoveTargets())
        atLimit += move.z == 2100 - 275 ? 1 : 0;
    EXPECT_GE(atLimit, 3);
}

TEST_F(UsbScan, StopScanningEndsTheScanWithZeroAndLiftsTheHead) {
    HeadSetup setup;
    setup.stuck = true;
    Connect(setup);
    ASSERT_TRUE(Scan({MakeBoxArea(10, 0, 30, 8, 1300, 2, 4)}));
    ASSERT_TRUE(m_drv->m_fake->WaitForRequest(KB90_MOVE, 60000)) << "the scan moves the head";
    m_drv->m_fake->SetStuckMoving(false);
    EXPECT_TRUE(m_drv->StopScanning());
    EXPECT_FALSE(IsScanRunning());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_EQ(m_drv->m_fake->GetPosition().z, 1700);
}

} // namespace
