// The family-QRN driver object against the simulated machine on a
// pseudo-terminal: initialisation, whole scans with and without faults,
// stops, refusals, the family's scan-data readers, status and time estimate.
#include "HeldKeys.h"
#include "SimConnection.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/qrn/QRNDrv.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/ScriptedMessageBox.h"
#include "tools/qrn-sim/QrnSimulator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Each test gets a fresh simulator through ConnectToSim, and m_rec collects the driver's
// callbacks. The scan-data queue and ScanAbortFlag are reached through global accessors, so
// TearDown has to reset them, or one test's leftovers would reach the next.
class QRNDrvOnSim : public ::testing::Test {
protected:
    void Connect(QrnSimConfig config = {}, int readTimeoutMs = 300) {
        // The default read timeout of 300 ms is short enough that a silent stall turns into an
        // abort within the test. StopEndsTheScanWithZero passes 5000 instead, so that the driver
        // is still waiting when the stop arrives.
        ConnectToSim(m_drv, m_sim, m_rec, config, readTimeoutMs);
    }

    // A rotary area of mode 0 with lines along the turn.
    static tagSCAN_AREA RotaryArea(int x1, int x2, int y1, int y2, int pitchX, int pitchY) {
        // MakeBoxArea takes the corners as (x1, y1, x2, y2), while this helper takes both x bounds
        // first, so the arguments are reordered here.
        tagSCAN_AREA area = MakeBoxArea(x1, y1, x2, y2, 0, pitchX, pitchY);
        area.nDirection = 1;
        return area;
    }
    BOOL Scan(int mode, const std::vector<tagSCAN_AREA>& areas) {
        // The block is local, so the tagSCAN_PARAM pointer is only valid for the duration of the
        // DoScanning call.
        std::vector<int32_t> block = MakeScanBlock(areas);
        return m_drv.DoScanning(mode, nullptr, reinterpret_cast<tagSCAN_PARAM*>(block.data()));
    }
    static bool WaitUntilScanEnded() { return WaitUntilNoScanRuns(60000) != FALSE; }
    // The lines the machine measured, as the program gets them.
    std::vector<std::vector<tagPOINT3D>> Measured() const { return MeasuredLines(*m_sim); }
    // Commands after the first occurrence of the given one.
    std::vector<std::string> CommandsFrom(const std::string& first) const {
        std::vector<std::string> commands = m_sim->Commands();
        // If the command was never sent, std::find yields end() and the result is empty, which the
        // following size assertions then catch.
        auto at = std::find(commands.begin(), commands.end(), first);
        return std::vector<std::string>(at, commands.end());
    }

    void TearDown() override {
        // A scan can still be running here when an assertion failed partway through a test.
        if (IsScanRunning())
            m_drv.StopScanning();
        GetScanDataQueue().Clear();
        ScanAbortFlag() = FALSE;
    }

    // m_drv is declared last, so it is destroyed first, before the message box, recorder and
    // simulator.
    std::unique_ptr<CQrnSimulator> m_sim;
    ScanRecorder m_rec;
    ScriptedMessageBox m_boxes;
    CQRNDrv m_drv;
};

// The mode count is 2, so the valid modes are 0 and 1 and mode 2 is out of range for the
// resolution query.
TEST_F(QRNDrvOnSim, InitialisationReadsTheMachine) {
    Connect();
    char text[64] = {};
    ASSERT_GT(m_drv.GetFirmVersion(text, sizeof text, 2000), 0);
    EXPECT_STREQ(text, "V100 QRN-520");
    ASSERT_EQ(m_drv.GetNumberOfScanModes(), 2);
    int resolution[3];
    ASSERT_TRUE(m_drv.GetScanDataResolution(0, resolution));
    EXPECT_EQ(std::vector<int>(resolution, resolution + 3), (std::vector<int>{1016, 1016, 1016}));
    EXPECT_FALSE(m_drv.GetScanDataResolution(2, resolution));
    // Rotary default: one area over the machine; planar: four surfaces.
    EXPECT_EQ(m_drv.GetScanParam(0, nullptr, 0), 88);
    // 88 is 32 + 56: a 32-byte header and one 56-byte area. The planar mode has the same header
    // plus four surfaces of 56 bytes each.
    EXPECT_EQ(m_drv.GetScanParam(1, nullptr, 0), 32 + 4 * 56);
}

TEST_F(QRNDrvOnSim, RotaryScanGivesElevenLinesOfAHundredPoints) {
    Connect();
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    // One begin callback for mode 0 and one end callback with 1, the code of a completed scan.
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    const auto lines = m_rec.Lines();
    ASSERT_EQ(lines.size(), 11u);
    for (const auto& line : lines)
        EXPECT_EQ(line.size(), 100u);
    ExpectSameLines(lines, Measured());
    EXPECT_EQ(lines[3][2].x, 72);
    EXPECT_EQ(lines[3][2].y, 30);
    // The set-up of the pass, and the plain communication afterwards.
    const std::vector<std::string> pass = CommandsFrom("PC0,128,38400;");
    // The commands after the switch to packet size 128 at 38400 baud (the same triple
    // SetPacketInfo gets in the port tests). The window, pitch and start commands must each appear
    // exactly once.
    ASSERT_GE(pass.size(), 6u);
    EXPECT_EQ(std::count(pass.begin(), pass.end(), "IW2,0,0,0,3600,100,5000;"), 1);
    EXPECT_EQ(std::count(pass.begin(), pass.end(), "PT36,10;"), 1);
    EXPECT_EQ(std::count(pass.begin(), pass.end(), "BS;"), 1);
    // PC0,50,9600; puts the machine back at packet size 50 and 9600 baud, the values
    // ResetPacketInfo restores.
    EXPECT_TRUE(m_sim->WaitForCommand("PC0,50,9600;", 1, 2000));
    EXPECT_TRUE(WaitUntilScanEnded());
    // After the scan the port is closed, the recorder has drained the queue, and no message box
    // was shown.
    EXPECT_FALSE(m_drv.GetPort()->IsOpen());
    EXPECT_EQ(GetScanDataQueue().GetSize(), 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

// The faults are a bad check on every 3rd packet, a stall on every 5th, and an invalid point on
// every 11th. The second area, y from 50 to 80 at a pitch of 15, adds lines at 50, 65 and 80,
// hence 11 + 3 lines.
TEST_F(QRNDrvOnSim, BadChecksAndStallsLoseNoLine) {
    QrnSimConfig config;
    config.badCheckEvery = 3;
    config.stallEvery = 5;
    config.invalidEvery = 11;
    Connect(config);
    ASSERT_TRUE(
        Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10), RotaryArea(900, 2700, 50, 80, 40, 15)}));
    ASSERT_TRUE(m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    ExpectSameLines(m_rec.Lines(), Measured());
    EXPECT_EQ(m_rec.Lines().size(), 11u + 3u);
    // ESC D asks for a packet again after a bad check, and ESC S is the status question after a
    // stall; each must have been needed at least once.
    EXPECT_GT(m_sim->CountCommand("\x1b"
                                  "D"),
              0);
    EXPECT_GT(m_sim->CountCommand("\x1bS"), 0);
    EXPECT_EQ(m_sim->PassesCompleted(), 2);
}

// With every packet bad, the resend limit is reached on the first packet. The scan ends with 0, no
// line arrives, and one box reports the interruption.
TEST_F(QRNDrvOnSim, AMachineThatSendsEveryPacketBadEndsTheScanAsInterrupted) {
    QrnSimConfig config;
    config.badCheckAlways = true;
    Connect(config);
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_TRUE(m_rec.Lines().empty());
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), "Scanning was interrupted.");
    EXPECT_EQ(m_sim->PassesCompleted(), 0);
}

TEST_F(QRNDrvOnSim, StopEndsTheScanWithZero) {
    QrnSimConfig config;
    // The machine falls silent at the 4th packet, so the scan is still running when the test calls
    // StopScanning.
    config.stallEvery = 4;
    config.stallReply = QrnSimStallReply::SILENT;
    Connect(config, 5000); // the stall outlasts the stop
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    ASSERT_TRUE(m_rec.WaitForLines(1, 10s));
    // While a scan runs, a second DoScanning returns FALSE.
    EXPECT_FALSE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)})) << "one scan at a time";
    EXPECT_TRUE(m_drv.StopScanning());
    EXPECT_FALSE(IsScanRunning());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    // ESC C is the command the reader sends to stop the machine. A stop from the user ends with 0
    // but shows no box.
    EXPECT_GE(m_sim->CountCommand("\x1b"
                                  "C"),
              1);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

// The cable pulled in the middle of a pass: the machine is gone, as one that
// stopped answering. The lines complete before are kept, the user is told
// once, and the port is back at the speed the machine starts with, so that
// the next connection can talk to it.
TEST_F(QRNDrvOnSim, HangUpIsToldOnceAndLeavesThePortAtThePlainSpeed) {
    QrnSimConfig config;
    config.hangUpAfterLines = 3;
    Connect(config);
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    ASSERT_TRUE(m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    // The simulator measured all 11 lines, but only the first 3 reached the program before the
    // hang-up, so the expected lines are cut to 3.
    std::vector<std::vector<tagPOINT3D>> complete = Measured();
    ASSERT_EQ(complete.size(), 11u);
    complete.resize(3);
    ExpectSameLines(m_rec.Lines(), complete);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), "Scanning was interrupted.");
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(m_drv.GetIOPortState(&settings));
    EXPECT_EQ(settings.nBaudRate, 9600);
}

// A machine that asks for a set-up step again and again (status 8): after
// ten tries the user is asked whether to go on; Yes gives ten more, No ends
// the scan. The machine cannot be set back either, which the user is told,
// and the port is back at the plain speed.
TEST_F(QRNDrvOnSim, SetUpTheMachineKeepsAskingForIsPutToTheUser) {
    // Status 8 is returned on every try. Ten tries, ten more after Yes, then No gives 20 set-up
    // commands and never the start command BS;.
    QrnSimConfig config;
    config.statusOverride = 8;
    Connect(config);
    // The answers are taken in queue order: Yes for the first prompt, No for the second.
    m_boxes.QueueAnswer(IDYES);
    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    ASSERT_TRUE(m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_EQ(m_sim->CountCommand("PC0,128,38400;"), 20);
    EXPECT_EQ(m_sim->CountCommand("BS;"), 0);
    std::vector<CString> texts;
    for (const ScriptedMessageBox::Call& call : m_boxes.Calls())
        texts.push_back(call.text);
    // Two retry prompts, then the message that the machine could not be set back.
    EXPECT_EQ(texts,
              (std::vector<CString>{"Communication Error.\nTry again?",
                                    "Communication Error.\nTry again?", "Reset the scanner."}));
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(m_drv.GetIOPortState(&settings));
    EXPECT_EQ(settings.nBaudRate, 9600);
}

TEST_F(QRNDrvOnSim, RefusedBeginUsesNoPortAndHasNoEnd) {
    Connect();
    const size_t before = m_sim->Commands().size();
    // A begin answer of 1 makes the recorder refuse the begin callback. DoScanning still returns
    // TRUE, but no command goes out and no end callback follows.
    m_rec.m_nBeginAnswer = 1;
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    EXPECT_TRUE(WaitUntilScanEnded());
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_TRUE(m_rec.Ends().empty());
    EXPECT_EQ(m_sim->Commands().size(), before);
}

TEST_F(QRNDrvOnSim, SilentMachineIsAUserAbortWithoutTheReset) {
    QrnSimConfig config;
    // With the 300 ms timeout the silent stall becomes a user abort: one box, and the reset
    // command PC0,50,9600; is never sent.
    config.stallEvery = 3;
    config.stallReply = QrnSimStallReply::SILENT;
    Connect(config);
    ASSERT_TRUE(Scan(0, {RotaryArea(0, 3600, 0, 100, 36, 10)}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), "Scanning was interrupted.");
    EXPECT_TRUE(WaitUntilScanEnded());
    EXPECT_EQ(m_sim->CountCommand("PC0,50,9600;"), 0) << "a user abort skips the reset";
}

TEST_F(QRNDrvOnSim, BusyACUnitRefusesTheScan) {
    QrnSimConfig config;
    // A QRN-930F firmware string with an AC unit whose busy replies are set to -1. The planar scan
    // is refused with the Japanese message before BS; is ever sent.
    config.firmware = "V1.00 QRN-930F";
    config.acUnit = true;
    config.acBusyReplies = -1;
    Connect(config);
    ASSERT_TRUE(Scan(1, {MakeBoxArea(-100, 0, 100, 40, 0, 40, 10)}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), "A,C軸モーターがBUSYです。\n\nスキャンを中断します");
    EXPECT_EQ(m_sim->CountCommand("BS;"), 0);
}

TEST_F(QRNDrvOnSim, PlanarScanOfQrn520IsAveragedOntoThePitchGrid) {
    Connect();
    // Mode 1 is planar: x is a length across the plane, y the height.
    tagSCAN_AREA area = MakeBoxArea(-200, 0, 200, 30, 0, 40, 10);
    // A surface angle of 90 produces the turntable command RO0,90,0;.
    area.nSurfaceAngle = 90;
    ASSERT_TRUE(Scan(1, {area}));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_EQ(m_sim->CountCommand("RO0,90,0;"), 1) << "the turntable goes to the surface";
    const auto lines = m_rec.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), 11u);
        for (int k = 0; k < 11; ++k)
            EXPECT_EQ(line[static_cast<size_t>(k)].x, -200 + 40 * k);
    }
    EXPECT_EQ(lines[2][0].y, 20);
}

// --- the family's scan-data readers ---

class QueuedBlocks : public QRNDrvOnSim {
protected:
    // Blocks go straight into the global queue, bypassing the machine. TearDown clears whatever a
    // test leaves behind.
    void Queue(std::vector<tagSCAN_POINT> points) {
        auto block = std::make_unique<CScanDataBlock>();
        block->points = std::move(points);
        GetScanDataQueue().Append(std::move(block));
    }
};

// Each tagSCAN_POINT is 16 bytes, so the first block is 48. With a limit of 20, the call still
// returns 48 and removes the block, but copies only point 0 and the x of point 1. That is why
// buffer[1].y stays 0 rather than 5.
TEST_F(QueuedBlocks, RawReaderCopiesAtMostLenBytesAndAlwaysRemoves) {
    Connect();
    Queue({{1, 2, 3, 1}, {4, 5, 6, 0}, {7, 8, 9, 1}});
    Queue({{10, 11, 12, 1}});
    Queue({{13, 14, 15, 1}});
    tagSCAN_POINT buffer[3] = {};
    EXPECT_EQ(m_drv.GetRawScanDataEx(buffer, 20), 48);
    EXPECT_EQ(buffer[0].x, 1);
    EXPECT_EQ(buffer[1].x, 4) << "the first four bytes of the second point";
    EXPECT_EQ(buffer[1].y, 0) << "nothing beyond 20 bytes";
    // Without a buffer, the call returns the block's size and removes the block all the same.
    EXPECT_EQ(m_drv.GetRawScanDataEx(nullptr, 0), 16) << "without a buffer: removed as well";
    EXPECT_EQ(m_drv.GetRawScanDataEx(buffer, 16), 16);
    EXPECT_EQ(buffer[0].x, 13);
    EXPECT_EQ(m_drv.GetRawScanDataEx(buffer, 16), 0);
}

// Called without a buffer, GetScanDataEx reports the size (32 for two points) and leaves the block
// queued. Only a call with a buffer removes it.
TEST_F(QueuedBlocks, PreviewReaderKeepsTheBlockWhenAskedForItsSize) {
    Connect();
    Queue({{0, 50, 1000, 1}, {900, 50, 1000, 0}});
    EXPECT_EQ(m_drv.GetScanDataEx(nullptr, 0), 32);
    EXPECT_EQ(GetScanDataQueue().GetSize(), 1);
    tagSCAN_POINT buffer[2] = {};
    // Mode 0 is rotary: the points in the preview's frame.
    EXPECT_EQ(m_drv.GetScanDataEx(buffer, sizeof buffer), 32);
    EXPECT_EQ(GetScanDataQueue().GetSize(), 0);
    EXPECT_EQ(buffer[0].x, 0);
    // In these two cases the input x acts as an angle on the 0–3600 turn and the input z as a
    // radius. (0, 50, 1000) becomes (0, -1000, 50), and x = 900 becomes x = 1000, with the input y
    // moved to z.
    EXPECT_EQ(buffer[0].y, -1000);
    EXPECT_EQ(buffer[0].z, 50);
    EXPECT_EQ(buffer[1].x, 1000);
    EXPECT_EQ(buffer[1].bValid, 0);
    EXPECT_EQ(m_drv.GetScanDataEx(buffer, sizeof buffer), 0);
}

TEST_F(QRNDrvOnSim, StatusAndTimeEstimate) {
    QrnSimConfig config;
    config.acUnit = true;
    Connect(config);
    unsigned status = 0;
    // GetStatus returns 1 with the status word 0x80 for this configuration and closes the port
    // afterwards.
    EXPECT_EQ(m_drv.GetStatus(&status), 1);
    EXPECT_EQ(status, 0x80u) << "every bit of the status word";
    EXPECT_FALSE(m_drv.GetPort()->IsOpen());

    const std::vector<int32_t> before = [this] {
        // The mode's current parameters are read first: the size divided by 4 gives the count of
        // int32 entries, then the block itself is fetched.
        std::vector<int32_t> block(static_cast<size_t>(m_drv.GetScanParam(0, nullptr, 0)) / 4);
        m_drv.GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                           static_cast<unsigned>(block.size() * 4));
        return block;
    }();
    // The second area's y reaches 200 at a pitch of 10, so it has 21 lines. The estimate is
    // therefore (1111 / 50 + 1) + (2121 / 50 + 1) = 23 + 43 = 66 seconds.
    std::vector<int32_t> other =
        MakeScanBlock({RotaryArea(0, 3600, 0, 100, 36, 10), RotaryArea(0, 3600, 0, 200, 36, 10)});
    int seconds = -1;
    EXPECT_EQ(
        m_drv.GetEstimatedProcessTime(0, &seconds, reinterpret_cast<tagSCAN_PARAM*>(other.data())),
        1);
    // The machine's estimates of the two passes: (11 x 101) / 50 + 1 and
    // (21 x 101) / 50 + 1 seconds.
    EXPECT_EQ(seconds, (11 * 101) / 50 + 1 + (21 * 101) / 50 + 1);
    // OY; is sent once per pass, and the start command never is.
    EXPECT_EQ(m_sim->CountCommand("OY;"), 2);
    EXPECT_EQ(m_sim->CountCommand("BS;"), 0) << "only asked, never scanned";
    std::vector<int32_t> after(before.size());
    m_drv.GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(after.data()),
                       static_cast<unsigned>(after.size() * 4));
    // The estimate ran with the given areas, yet the mode's own parameters read afterwards equal
    // those read before.
    EXPECT_EQ(after, before) << "the mode's own areas are put back";
    EXPECT_FALSE(m_drv.GetPort()->IsOpen());
}

TEST_F(QRNDrvOnSim, TestPassOfATurningModeDoesNotTurnTheTable) {
    Connect();
    int seconds = 0;
    // A null parameter block makes the estimate use the mode's four default surfaces.
    EXPECT_EQ(m_drv.GetEstimatedProcessTime(1, &seconds, nullptr), 1);
    EXPECT_EQ(m_sim->CountCommand("OY;"), 4) << "the four default surfaces";
    // rfind with position 0 checks only for a prefix, so any command starting with RO fails the
    // test.
    for (const std::string& command : m_sim->Commands())
        EXPECT_NE(command.rfind("RO", 0), 0u) << command;
}

// With Shift and Ctrl held and a port path that cannot be opened, initialisation still succeeds
// with the firmware "V100 QRN-0" and two modes. The status read fails because it needs the port,
// and the estimate gives 0 seconds.
TEST(QRNDrvWithoutMachine, ShiftAndCtrlGiveTheSimulatedMachine) {
    CQRNDrv drv;
    ScriptedMessageBox boxes;
    HeldKeys keys{VK_SHIFT, VK_CONTROL};
    ASSERT_TRUE(drv.SelectIOPort("/dev/null/none"));
    tagDRV_CALLBACKS callbacks = {};
    ASSERT_TRUE(drv.InitSkavo(&callbacks));
    char text[32] = {};
    ASSERT_GT(drv.GetFirmVersion(text, sizeof text, 1000), 0);
    EXPECT_STREQ(text, "V100 QRN-0");
    EXPECT_EQ(drv.GetNumberOfScanModes(), 2);
    unsigned status = 5;
    EXPECT_EQ(drv.GetStatus(&status), 0) << "the port cannot be opened";
    int seconds = -1;
    EXPECT_EQ(drv.GetEstimatedProcessTime(0, &seconds, nullptr), 1);
    EXPECT_EQ(seconds, 0);
}

} // namespace
