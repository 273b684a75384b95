// The family-VEK driver scanning the simulated machine on a pseudo-terminal:
// whole scans, faults on the line, stops and refusals.
#include "DriverScanSteps.h"

#include "drivers/framework/ModuleFolder.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/vek/VEKDrv.h"
#include "drivers/vek/VEKDrvSubUsb.h"
#include "drivers/vek/setarea3d/SetArea3DPlanarHDlg.h"
#include "drivers/vek/setarea3d/SetArea3DRotaryHDlg.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/QtApplication.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kZ1 = 400; // lowest height of the simulated plane machine

// Fixture for scans over the simulator's pseudo-terminal: a test calls Connect before scanning,
// and TearDown stops any scan still running and clears the shared scan state, so nothing carries
// into the next test.
class SerialScan : public ::testing::Test {
protected:
    // A failed ASSERT here returns from Connect only; the calling test goes on with the failure
    // already recorded.
    void Connect(VekSimConfig config = {}) {
        // Each Connect replaces the simulator; m_sim owns it for the rest of the test.
        m_sim = std::make_unique<CVekSimulator>(config);
        ASSERT_TRUE(m_sim->Start());
        ASSERT_TRUE(m_drv.SelectIOPort(m_sim->SlavePath().c_str()));
        // The port settings are read back first so that only the read timeout changes and every
        // other field keeps the driver's value.
        tagIOPORT_SETTINGS settings;
        ASSERT_TRUE(m_drv.GetIOPortState(&settings));
        // Long enough that a busy test machine does not pass for a silent
        // one, short enough for the silence cases.
        settings.nReadTimeout = 1000;
        ASSERT_TRUE(m_drv.SetIOPortState(&settings));
        // From here m_rec collects the begin, line and end calls that the tests read through
        // Begins, Lines and Ends.
        ASSERT_TRUE(AttachRecorder(m_drv, m_rec));
    }
    // The scanning thread ends just after the end callback.
    static bool WaitUntilScanEnded() { return WaitUntilNoScanRuns(60000) != FALSE; }
    void TearDown() override {
        // This runs even after a failed test, so a scan left running by one test cannot reach the
        // next.
        StopLeftoverScan(&m_drv);
        ClearScanState();
    }

    // The 60 and 70 reach the machine as "H60,70;" when bZUpper is set, as the Z-upper test
    // expects; the result tells whether the scan started, and it is false while another scan runs.
    bool Scan(const std::vector<tagSCAN_AREA>& areas, int bZUpper = 0) {
        return ScanAreas(m_drv, areas, bZUpper, 60, 70);
    }
    // At pitch 10 the first box gives rows y 0, 10, 20 of five points each and the second rows y
    // 50 to 80 of three points, seven lines in all; line index 4 is therefore the second line of
    // the second area.
    static std::vector<tagSCAN_AREA> TwoAreas() {
        return {MakeBoxArea(0, 0, 40, 20, kZ1, 10, 10), MakeBoxArea(100, 50, 120, 80, kZ1, 10, 10)};
    }
    // Lines are concatenated in area order, the order the recorder must receive them.
    static std::vector<std::vector<tagPOINT3D>> Expected(const std::vector<tagSCAN_AREA>& areas) {
        std::vector<std::vector<tagPOINT3D>> lines;
        for (const tagSCAN_AREA& area : areas) {
            auto more = ExpectedSurfaceLines(area);
            lines.insert(lines.end(), more.begin(), more.end());
        }
        return lines;
    }
    // Called without a buffer, GetScanParam gives the size in bytes; the block holds that many
    // int32_t slots, is filled by the second call, and the header is read from its front.
    int HeaderZUpper() {
        std::vector<int32_t> block(static_cast<size_t>(m_drv.GetScanParam(0, nullptr, 0)) / 4);
        m_drv.GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                           static_cast<unsigned>(block.size() * 4));
        return reinterpret_cast<tagSCAN_PARAM*>(block.data())->bZUpper;
    }

    std::unique_ptr<CVekSimulator> m_sim;
    ScanRecorder m_rec;
    ScriptedMessageBox m_boxes;
    // Declared last, the driver is destroyed first, before the message box, the recorder and the
    // simulator.
    CVEKDrv m_drv;
};

// One begin with 0, one end with 1, every expected line, and the seven commands framing the first
// area's "W" in that order; the second "S;" shows the second area started, no "N;" means no answer
// was asked for twice, and after the thread ends the port is closed and the queue empty.
TEST_F(SerialScan, WholeScanOfTwoAreasGivesTheSurfaceLineByLine) {
    Connect();
    ASSERT_TRUE(Scan(TwoAreas()));
    ASSERT_TRUE(m_rec.WaitForEnd(20s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    ExpectSameLines(m_rec.Lines(), Expected(TwoAreas()));
    std::vector<std::string> commands = m_sim->Commands();
    auto at = std::find(commands.begin(), commands.end(), "W0,0,40,20;");
    ASSERT_NE(at, commands.end());
    EXPECT_EQ(std::vector<std::string>(at - 1, at + 6),
              (std::vector<std::string>{"B0;", "W0,0,40,20;", "Z0;", "X10;", "Y10;", "D0;", "S;"}));
    EXPECT_TRUE(m_sim->WaitForCommand("S;", 2, 2000));
    EXPECT_EQ(m_sim->CountCommand("N;"), 0);
    EXPECT_TRUE(WaitUntilScanEnded());
    EXPECT_FALSE(m_drv.GetPort()->IsOpen());
    EXPECT_EQ(GetScanDataQueue().GetSize(), 0);
}

// Fault rates copied into VekSimConfig for one instance; 0 leaves that fault off.
struct LineFault {
    const char* name;
    int badSumEvery;
    int garbageEvery;
    int silentEvery;
};

// gtest prints each parameter by its name.
void PrintTo(const LineFault& fault, std::ostream* out) {
    *out << fault.name;
}

class SerialScanWithFaults : public SerialScan, public ::testing::WithParamInterface<LineFault> {};

// Whatever faults the line suffers, the recorded lines must equal the expected ones exactly; bad
// sums and silences must lead the driver to send "N;", while garbage alone is not required to.
TEST_P(SerialScanWithFaults, NoLineIsLostOrRepeated) {
    VekSimConfig config;
    config.badSumEvery = GetParam().badSumEvery;
    config.garbageEvery = GetParam().garbageEvery;
    config.silentEvery = GetParam().silentEvery;
    Connect(config);
    ASSERT_TRUE(Scan(TwoAreas()));
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    ExpectSameLines(m_rec.Lines(), Expected(TwoAreas()));
    if (config.badSumEvery > 0 || config.silentEvery > 0) {
        EXPECT_GT(m_sim->CountCommand("N;"), 0) << "the machine was asked to send again";
    }
}

// The name generator gives instances such as
// Faults/SerialScanWithFaults.NoLineIsLostOrRepeated/Silence.
INSTANTIATE_TEST_SUITE_P(Faults, SerialScanWithFaults,
                         ::testing::Values(LineFault{"BadSums", 3, 0, 0},
                                           LineFault{"Garbage", 0, 2, 0},
                                           LineFault{"Silence", 0, 0, 7},
                                           LineFault{"All", 4, 3, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// With stopAfter set, one line arrives and then the driver keeps sending "N;"; StopScanning
// returns with no scan running, one end with 0, "C;" sent to the machine, and still only that one
// line.
TEST_F(SerialScan, MachineFallingSilentMidScanIsStoppedByTheUser) {
    VekSimConfig config;
    config.stopAfter = 10;
    Connect(config);
    ASSERT_TRUE(Scan(TwoAreas()));
    ASSERT_TRUE(m_rec.WaitForLines(1, 10s));
    EXPECT_TRUE(m_sim->WaitForCommand("N;", 2, 5000)) << "the driver keeps asking";
    EXPECT_FALSE(Scan(TwoAreas())) << "a second scan is refused while one runs";
    EXPECT_TRUE(m_drv.StopScanning());
    EXPECT_FALSE(IsScanRunning());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_TRUE(m_sim->WaitForCommand("C;", 1, 2000));
    EXPECT_EQ(m_rec.Lines().size(), 1u);
}

// With closeAfter set, the scan must end rather than hang: one end with 0 and exactly one message
// box with that text.
TEST_F(SerialScan, ClosedLineEndsTheScanWithFailureAndAMessage) {
    VekSimConfig config;
    config.closeAfter = 12;
    Connect(config);
    ASSERT_TRUE(Scan(TwoAreas()));
    ASSERT_TRUE(m_rec.WaitForEnd(20s)) << "no hang";
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_TRUE(WaitUntilScanEnded());
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), "Cannot communicate with present scanner.");
}

TEST_F(SerialScan, NonZeroLineAnswerCancelsTheMachineAndEndsAfterThatArea) {
    Connect();
    std::vector<tagSCAN_AREA> areas = TwoAreas();
    areas.push_back(MakeBoxArea(200, 200, 220, 220, kZ1, 10, 10));
    m_rec.m_nAnswerAtLine = 4; // second line of the second area
    ASSERT_TRUE(Scan(areas));
    ASSERT_TRUE(m_rec.WaitForEnd(20s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_EQ(m_rec.Lines().size(), 5u);
    EXPECT_TRUE(m_sim->WaitForCommand("C;", 1, 2000));
    EXPECT_EQ(m_sim->CountCommand("S;"), 2) << "the third area is not scanned";
    EXPECT_EQ(m_sim->CountCommand("C;"), 1);
    EXPECT_EQ(m_sim->CountCommand("W200,200,220,220;"), 0);
}

// A stop issued straight after Scan returns still ends the scan: one end with 0 and no lines.
TEST_F(SerialScan, StopRightAfterTheStartIsNotLost) {
    Connect();
    ASSERT_TRUE(Scan(TwoAreas()));
    EXPECT_TRUE(m_drv.StopScanning());
    EXPECT_FALSE(IsScanRunning());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_TRUE(m_rec.Lines().empty());
}

// A begin answer of 1 refuses the scan: no "S;", no end call, and the header's bZUpper is back to
// 0 although the scan asked for 1.
TEST_F(SerialScan, RefusedBeginSendsNothingAndHasNoEnd) {
    Connect();
    m_rec.m_nBeginAnswer = 1;
    ASSERT_TRUE(Scan(TwoAreas(), 1));
    EXPECT_TRUE(WaitUntilScanEnded());
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_TRUE(m_rec.Ends().empty());
    EXPECT_EQ(m_sim->CountCommand("S;"), 0);
    EXPECT_EQ(HeaderZUpper(), 0);
}

// With bZUpper set, "H60,70;" is sent once, "F;" at least twice, the lines are as without it, and
// the header's bZUpper reads 0 afterwards.
TEST_F(SerialScan, ZUpperLimitIsMeasuredOnceAndClearedAfterTheScan) {
    Connect();
    std::vector<tagSCAN_AREA> one = {TwoAreas()[0]};
    ASSERT_TRUE(Scan(one, 1));
    ASSERT_TRUE(m_rec.WaitForEnd(20s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    ExpectSameLines(m_rec.Lines(), Expected(one));
    EXPECT_EQ(m_sim->CountCommand("H60,70;"), 1);
    EXPECT_GE(m_sim->CountCommand("F;"), 2) << "the machine is asked again after measuring";
    EXPECT_EQ(HeaderZUpper(), 0);
}

// The expected "Z" values are the given heights less kZ1 (500 gives 100, 450 gives 50); waiting
// for "P1,2,3,4;" ensures all six commands arrived before the last six are compared.
TEST_F(SerialScan, MoveAndViewGoThroughTheSerialTransport) {
    Connect();
    const int xyz[3] = {5, 6, 500};
    EXPECT_TRUE(m_drv.MoveSensor(0, xyz));
    EXPECT_TRUE(m_drv.Open());
    EXPECT_TRUE(m_drv.SetViewStat(1));
    const int xy[2] = {1, 2};
    EXPECT_TRUE(m_drv.SetZUpperLimit(0, xy, 450));
    const int rect[4] = {1, 2, 3, 4};
    EXPECT_TRUE(m_drv.IdentifyRectArea(rect));
    EXPECT_TRUE(m_drv.Close());
    EXPECT_TRUE(m_sim->WaitForCommand("P1,2,3,4;", 1, 2000));
    std::vector<std::string> commands = m_sim->Commands();
    ASSERT_GE(commands.size(), 6u);
    std::vector<std::string> tail(commands.end() - 6, commands.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"Z100;", "M5,6;", "V;", "Z50;", "H1,2;", "P1,2,3,4;"}));
}

// A machine whose library declares packets too small to hold a token: the
// scan fails at once instead of answering every read with a NAK.
TEST_F(SerialScan, TooSmallPacketSizeOfTheMachineFailsTheScan) {
    const std::string model = "VEK-TINY";
    // The plane machine's bundled library is the base; only its packet size is changed.
    const CResourceFile* plane = FindResourceFile("machines/VEK-0.lib");
    ASSERT_NE(plane, nullptr);
    std::string text(reinterpret_cast<const char*>(plane->begin), plane->GetSize());
    size_t at = text.find("PacketSize=50");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of "PacketSize=50".
    text.replace(at, 13, "PacketSize=1");
    const std::string path = std::string(GetModuleFolder()) + "/" + model + ".lib";
    {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    VekSimConfig config;
    // The firmware text names the model, so the driver looks for the VEK-TINY library written
    // above.
    config.firmware = "V1.00 " + model;
    Connect(config);
    // The file is removed as soon as Connect returns, before the scan starts.
    std::remove(path.c_str());
    ASSERT_TRUE(Scan(TwoAreas()));
    ASSERT_TRUE(m_rec.WaitForEnd(10s));
    // The scan ends with 0, sending neither "S;" nor "N;".
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_EQ(m_sim->CountCommand("S;"), 0);
    EXPECT_EQ(m_sim->CountCommand("N;"), 0);
}

// The driver on its own: transports by port name, the simulated rotary
// machine, bounds of the mode index.
class RotaryKeysDrv : public CVEKDrv {
public:
    // The scan-area dialog the driver chooses for the mode.
    std::unique_ptr<CSetAreaBaseDlg> DialogFor(int mode) {
        // The caller owns the dialog through the returned pointer.
        return std::unique_ptr<CSetAreaBaseDlg>(CreateScanAreaDialog(mode));
    }

protected:
    // Forced TRUE, so every check of the key sees it held.
    BOOL IsSimulatedRotaryKeyHeld() override { return TRUE; }
};

TEST(VEKDrv, PortNameChoosesTheTransport) {
    struct Case {
        const char* name;
        bool usb;
    };
    // Here a name is USB exactly when it begins with "Mestiv" in any letter case; COM and tty
    // names and null are not.
    const Case cases[] = {{"COM3", false},        {"/dev/ttyUSB0", false}, {"Mestiv KB-90", true},
                          {"MESTIV KB-90", true}, {"mestiv x", true},      {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CVEKDrv::IsUsbPortName(c.name), c.usb) << (c.name ? c.name : "null");
    CVEKDrv drv;
    EXPECT_TRUE(drv.SelectIOPort("COM3"));
    EXPECT_NE(drv.GetTransport(), nullptr);
    // A head's printer name selects the USB transport; without such a head
    // attached it reports no device.
    EXPECT_TRUE(drv.SelectIOPort("Mestiv KB-90"));
    EXPECT_NE(dynamic_cast<CVEKDrvSubUsb*>(drv.GetTransport()), nullptr);
    // With no such head attached, Open fails and the firmware query returns 0.
    EXPECT_FALSE(drv.Open());
    EXPECT_EQ(drv.GetFirmVersion(nullptr, 0, 100), 0);
}

TEST(VEKDrv, HeldKeysGiveTheSimulatedRotaryMachine) {
    // Catches any message box the driver raises without a real port.
    ScriptedMessageBox boxes;
    RotaryKeysDrv drv;
    ASSERT_TRUE(drv.SelectIOPort("/dev/null-no-such-port"));
    char text[32] = {};
    // 12 is the 11 characters of "V100 VEK-0R" plus the terminator, both with and without a
    // buffer.
    EXPECT_EQ(drv.GetFirmVersion(nullptr, 0, 100), 12);
    EXPECT_EQ(drv.GetFirmVersion(text, sizeof text, 100), 12);
    EXPECT_STREQ(text, "V100 VEK-0R");
    tagDRV_CALLBACKS callbacks = {};
    ASSERT_TRUE(drv.InitSkavo(&callbacks));
    EXPECT_EQ(drv.GetNumberOfScanModes(), 2);
    int xyz[3] = {0, 0, 0};
    EXPECT_TRUE(drv.GetScanDataResolution(1, xyz));
    EXPECT_GT(xyz[0], 0);
    // Only mode indexes 0 and 1 are valid; 2 and -1 are refused.
    EXPECT_FALSE(drv.GetScanDataResolution(2, xyz));
    EXPECT_FALSE(drv.GetScanDataResolution(-1, xyz));
    // The rotary dialog for mode 0, the planar one for mode 1.
    ui::EnsureQtApplication();
    EXPECT_NE(dynamic_cast<CSetArea3DRotaryHDlg*>(drv.DialogFor(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<CSetArea3DPlanarHDlg*>(drv.DialogFor(1).get()), nullptr);
}

} // namespace
