// The program's side of a scan: the real family-VEK library, loaded through
// the binding, scanning the simulated machine on a pseudo-terminal.
#include "VEKDrvIfFixture.h"

#include "drivers/vek/tests/VekSurfaceLines.h"
#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/tests/MappedFiles.h"
#include "platform/core/tests/ThreadEnds.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kZ1 = 400;
constexpr const char* kMachineLost = "Cannot communicate with present scanner.";

class VEKDrvIfScan : public VEKDrvIfFixture {
protected:
    static std::vector<tagSCAN_AREA> TwoAreas() {
        return {MakeBoxArea(0, 0, 40, 20, kZ1, 10, 10), MakeBoxArea(100, 50, 120, 80, kZ1, 10, 10)};
    }

    // Reads the mode's records as the program does, sets the areas and scans.
    void ScanAreas(const std::vector<tagSCAN_AREA>& areas) {
        ASSERT_EQ(m_drv->GetNumberOfScanModes(), 1);
        tagSCANMODEINFO info = {};
        ASSERT_EQ(m_drv->GetScanModeInfo(0, &info, SCANMODEINFO_BASE_SIZE), 80);
        int size = m_drv->GetScanParam(0, nullptr, 0);
        ASSERT_GT(size, 0);
        std::vector<int32_t> block = MakeScanBlock(areas);
        ASSERT_TRUE(m_drv->SetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
        ASSERT_TRUE(m_drv->DoScanning(0, nullptr));
    }

    // The machine lost, the library tells the user in a box on the GUI
    // thread. The program's Qt application is made here whether or not an
    // earlier case made it (without one the box goes to standard error);
    // the box is answered and its text and caption kept.
    void AnswerTheLibrarysBox() {
        ui::EnsureQtApplication();
        AnswerNextMessageBox([text = m_boxText, caption = m_boxCaption](QMessageBox& box) {
            *text = box.text().toStdString();
            *caption = box.windowTitle().toStdString();
            return QMessageBox::Ok;
        });
    }
    // Waits for the scan's end serving the GUI thread, where the box shows.
    bool WaitForEndServingTheBox() {
        return PumpMessagesUntil([this] { return !m_rec.Ends().empty(); }, 20000);
    }

    // Shared with the answering timer, which outlives a case whose box
    // never came.
    std::shared_ptr<std::string> m_boxText = std::make_shared<std::string>();
    std::shared_ptr<std::string> m_boxCaption = std::make_shared<std::string>();
};

TEST_F(VEKDrvIfScan, TwoAreaScanThroughTheExportsGivesTheSurface) {
    Connect();
    EXPECT_EQ(m_drv->GetScanModeInfo(0, nullptr, 0), 152);
    std::vector<int32_t> header(8, -1);
    const int full = m_drv->GetScanParam(0, nullptr, 0);
    EXPECT_EQ(m_drv->GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(header.data()), 10), full);
    EXPECT_EQ(header[3], -1) << "only 10 bytes copied";
    int resolution[3] = {0, 0, 0};
    EXPECT_TRUE(m_drv->m_pfnGetScanDataResolution(0, resolution));
    EXPECT_EQ(resolution[0], 1016);
    EXPECT_FALSE(m_drv->m_pfnGetScanDataResolution(1, resolution));

    ScanAreas(TwoAreas());
    ASSERT_TRUE(m_rec.WaitForEnd(20s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    std::vector<std::vector<tagPOINT3D>> expected;
    for (const tagSCAN_AREA& area : TwoAreas()) {
        auto lines = ExpectedSurfaceLines(area);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    ExpectSameLines(m_rec.Lines(), expected);
    EXPECT_EQ(m_drv->GetRawScanData(nullptr, 0), 0) << "every line was taken";
}

TEST_F(VEKDrvIfScan, FaultsOnTheLineLoseAndRepeatNoLine) {
    VekSimConfig config;
    config.badSumEvery = 4;
    config.garbageEvery = 3;
    config.silentEvery = 11;
    config.surface = [](int x, int y) { return 1000 - x + 2 * y; };
    Connect(config);
    ScanAreas(TwoAreas());
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    std::vector<std::vector<tagPOINT3D>> expected;
    for (const tagSCAN_AREA& area : TwoAreas()) {
        auto lines = ExpectedSurfaceLines(area, config.surface);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    ExpectSameLines(m_rec.Lines(), expected);
    EXPECT_GT(m_sim->CountCommand("N;"), 0);
}

TEST_F(VEKDrvIfScan, ShortBufferTakesTheWholeLineAndTheNextCallSeesTheNext) {
    Connect();
    std::vector<int> sizes;
    std::vector<int> fetched;
    m_rec.m_fetch = [&](tagPOINT3D* buffer, int n) {
        sizes.push_back(m_drv->GetRawScanData(nullptr, 0));
        tagPOINT3D three[3];
        int got = m_drv->GetRawScanData(three, 3);
        fetched.push_back(got);
        for (int i = 0; i < 3 && i < n; ++i)
            buffer[i] = three[i];
        return got;
    };
    ScanAreas({TwoAreas()[0]});
    ASSERT_TRUE(m_rec.WaitForEnd(20s));
    EXPECT_EQ(sizes, (std::vector<int>{60, 60, 60}));
    EXPECT_EQ(fetched, (std::vector<int>{60, 60, 60})) << "n x 12 though 3 points were copied";
    std::vector<std::vector<tagPOINT3D>> lines = m_rec.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1][0].y, 10) << "the second call saw the second line";
}

TEST_F(VEKDrvIfScan, UnpluggedMachineEndsTheScanWithFailure) {
    AnswerTheLibrarysBox();
    VekSimConfig config;
    config.closeAfter = 8;
    Connect(config);
    ScanAreas(TwoAreas());
    ASSERT_TRUE(WaitForEndServingTheBox()) << "no hang";
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_EQ(*m_boxText, kMachineLost);
    EXPECT_EQ(*m_boxCaption, "VEKDrv") << "the library's name, not its file's";
    EXPECT_TRUE(m_drv->StopScanning());
}

// A cable pulled in the middle of a scan while the program is still busy
// with the first line: every line complete before the hang-up reaches it,
// and the user is told.
TEST_F(VEKDrvIfScan, HangUpWhileALineIsHandledKeepsEveryCompleteLine) {
    AnswerTheLibrarysBox();
    VekSimConfig config;
    config.hangUpAfterLines = 5;
    Connect(config);
    const tagSCAN_AREA area = MakeBoxArea(0, 0, 40, 60, kZ1, 10, 10); // 7 lines
    m_rec.m_nHoldAtLine = 0;
    ScanAreas({area});
    ASSERT_TRUE(m_rec.WaitUntilLineHeld(20s));
    ASSERT_TRUE(m_sim->WaitUntilLineClosed(20000));
    m_rec.ReleaseHeldLine();
    ASSERT_TRUE(WaitForEndServingTheBox());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_EQ(*m_boxText, kMachineLost);
    std::vector<std::vector<tagPOINT3D>> expected = ExpectedSurfaceLines(area);
    ASSERT_EQ(expected.size(), 7u);
    expected.resize(5);
    ExpectSameLines(m_rec.Lines(), expected);
}

// The program asks for the next scan as soon as it has handled the end of
// the last one: the scanning thread, with only its last step left after the
// end callback, must not make the library refuse it as a scan still running.
TEST_F(VEKDrvIfScan, ANewScanAskedForOnceTheEndIsHandledRuns) {
    Connect();
    std::mutex mutex;
    std::condition_variable changed;
    bool endReported = false;
    bool endHandled = false;
    // The end callback returns only once this thread goes on to the next scan.
    m_rec.m_onEnd = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        endReported = true;
        changed.notify_all();
        changed.wait(lock, [&] { return endHandled; });
    };
    const std::vector<tagSCAN_AREA> areas = {TwoAreas()[0]};
    ScanAreas(areas);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 20s, [&] { return endReported; }));
        endHandled = true;
    }
    changed.notify_all();
    ASSERT_TRUE(m_drv->DoScanning(0, nullptr)) << "the next scan was refused";
    ASSERT_TRUE(m_rec.WaitForEnd(20s, 2));
    EXPECT_EQ(m_rec.Ends(), (std::vector<int>{1, 1}));
    EXPECT_EQ(m_rec.Lines().size(), 2 * ExpectedSurfaceLines(areas[0]).size());
}

TEST_F(VEKDrvIfScan, StopScanningEndsTheScanWithZero) {
    VekSimConfig config;
    config.stopAfter = 9;
    Connect(config);
    ScanAreas(TwoAreas());
    ASSERT_TRUE(m_rec.WaitForLines(1, 10s));
    EXPECT_TRUE(m_drv->StopScanning());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_TRUE(m_sim->WaitForCommand("C;", 1, 2000));
}

// The program deletes the interface when the scan that ran last has just
// ended (a family switch, a port change, the program's exit): the library is
// unloaded with it, and nothing of it calls back or runs afterwards.
TEST_F(VEKDrvIfScan, DeletedRightAfterAScanEndsNothingOfTheLibraryRunsAfterwards) {
    const std::vector<tagSCAN_AREA> areas = {TwoAreas()[0]};
    const size_t nLines = ExpectedSurfaceLines(areas[0]).size();
    for (size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        if (!m_drv)
            m_drv = std::make_unique<CVEKDrvIf>(CString(std::getenv("SKAVO_BIN_DIR")));
        const std::set<int> before = OwnThreads();
        Connect();
        ScanAreas(areas);
        ASSERT_TRUE(m_rec.WaitForEnd(20s, round));
        m_drv.reset();
        EXPECT_FALSE(IsFileMapped(VEKLibraryPath()));
        // Every thread the round started has ended: none of the library's
        // runs on, and the simulated machine's end with it.
        m_sim.reset();
        EXPECT_TRUE(WaitUntilThreadsEnd(OwnThreadsStartedSince(before)))
            << "a thread of the library runs on";
        EXPECT_EQ(m_rec.Begins().size(), round);
        EXPECT_EQ(m_rec.Ends(), std::vector<int>(round, 1));
        EXPECT_EQ(m_rec.Lines().size(), round * nLines);
    }
}

// The program's about box asks for the firmware text in the background and
// deletes the interface when it closes: the reader waiting for the machine's
// answer ends with the interface, answering "nothing" once, before the delete
// returns.
TEST_F(VEKDrvIfScan, DeletedDuringAConnectionAttemptEndsTheFirmwareReader) {
    CPseudoTerminal silentMachine;
    ASSERT_TRUE(silentMachine.Create());
    ASSERT_TRUE(m_drv->SelectIOPort(silentMachine.SlavePath().c_str()));
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(m_drv->m_pfnGetIOPortState(&settings));
    constexpr auto kReadTimeout = 60s;
    settings.nReadTimeout = static_cast<int32_t>(std::chrono::milliseconds(kReadTimeout).count());
    ASSERT_TRUE(m_drv->m_pfnSetIOPortState(&settings));

    static std::atomic<int> s_nAnswers;
    static std::atomic<bool> s_bText;
    static std::atomic<bool> s_bDeleted;
    static std::atomic<bool> s_bAfterDelete;
    s_nAnswers = 0;
    s_bText = false;
    s_bDeleted = false;
    s_bAfterDelete = false;
    auto onAnswer = [](const char* text, intptr_t) {
        ++s_nAnswers;
        s_bText = s_bText || text != nullptr;
        s_bAfterDelete = s_bAfterDelete || s_bDeleted;
    };
    const std::set<int> before = OwnThreads();
    ASSERT_TRUE(m_drv->BeginGetFirmVersion(onAnswer, 0));
    ASSERT_EQ(silentMachine.ReadUpTo(2, 5000), "F;") << "the reader asked and waits";

    const auto start = std::chrono::steady_clock::now();
    m_drv.reset();
    s_bDeleted = true;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kReadTimeout / 2)
        << "the reader was not stopped";
    EXPECT_FALSE(IsFileMapped(VEKLibraryPath()));
    EXPECT_TRUE(WaitUntilThreadsEnd(OwnThreadsStartedSince(before))) << "the reader runs on";
    EXPECT_EQ(s_nAnswers, 1);
    EXPECT_FALSE(s_bText);
    EXPECT_FALSE(s_bAfterDelete);
}

} // namespace
