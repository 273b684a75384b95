// The common driver object: firmware version, machine initialisation, scan
// parameters per mode, the scan-data queue and stopping a scan.
#include "drivers/framework/FirmVersion.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/SerialIOPort.h"
#include "drivers/framework/SkavoBaseDrv.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// In these traces a dotted version is major times 100 plus minor: "V1.05" gives 105 and "V2.1"
// gives 201. An answer without a model takes VEK-7, and words after the model are dropped.
TEST(FirmVersionText, ParsedAnswers) {
    struct Case {
        const char* answer;
        const char* text;
    };
    const Case cases[] = {
        {"V1.05 VEK-8", "V105 VEK-8"},
        {"V105 VEK-8", "V105 VEK-8"},
        {"V3", "V3 VEK-7"},
        {"V2.1 KB-90 extra", "V201 KB-90"},
    };
    for (const Case& c : cases) {
        CFirmVersion record;
        // The record goes in as an intptr_t, in the form a callback argument takes.
        ParseFirmVersion(c.answer, reinterpret_cast<intptr_t>(&record));
        EXPECT_STREQ(record.Format(), c.text) << c.answer;
    }
    // A null answer leaves the record as constructed: version -1 and an empty model.
    CFirmVersion untouched;
    ParseFirmVersion(nullptr, reinterpret_cast<intptr_t>(&untouched));
    EXPECT_EQ(untouched.nVersion, -1);
    EXPECT_EQ(untouched.szModel[0], 0);

    // A model name longer than the record holds is cut, never overflows.
    CFirmVersion longName;
    // A model of 400 letters is cut to 255 characters, while the version is still read.
    std::string answer = "V7 " + std::string(400, 'M');
    ParseFirmVersion(answer.c_str(), reinterpret_cast<intptr_t>(&longName));
    EXPECT_EQ(std::strlen(longName.szModel), 255u);
    EXPECT_EQ(longName.nVersion, 7);
}

// A version or number an int cannot hold makes the answer unreadable: the
// default model, and the version the record had (-1 for a new one).
TEST(FirmVersionText, NumbersBeyondAnIntAreUnreadable) {
    // Traces: 21474836*100+47 is 2147483647, which fits, while +48 overflows to the unreadable -1
    // with model VEK-7. A negative major still has its minor added: -2147483600+48 gives
    // -2147483552. A minor of -49 gives -2147483649, which overflows.
    struct Case {
        const char* answer;
        const char* text;
    };
    const Case cases[] = {
        {"V30000000.0 M", "V-1 VEK-7"},    {"V21474836.47 M", "V2147483647 M"},
        {"V21474836.48 M", "V-1 VEK-7"},   {"V-21474836.48 M", "V-2147483552 M"},
        {"V-21474836.-49 M", "V-1 VEK-7"}, {"V1.2147483648 M", "V-1 VEK-7"},
        {"V1.2147483648", "V-1 VEK-7"},    {"V2147483647 M", "V2147483647 M"},
        {"V2147483648 M", "V-1 VEK-7"},    {"V-2147483648", "V-2147483648 VEK-7"},
        {"V-2147483649", "V-1 VEK-7"},     {"V99999999999999999999.5 M", "V-1 VEK-7"},
    };
    for (const Case& c : cases) {
        CFirmVersion record;
        ParseFirmVersion(c.answer, reinterpret_cast<intptr_t>(&record));
        EXPECT_STREQ(record.Format(), c.text) << c.answer;
    }
    // When an answer is unreadable, a record that already had version 105 keeps it, but its model
    // falls back to VEK-7.
    CFirmVersion known;
    known.nVersion = 105;
    ParseFirmVersion("V2147483648 VEK-8", reinterpret_cast<intptr_t>(&known));
    EXPECT_STREQ(known.Format(), "V105 VEK-7");
}

// The first three numbers combine as a*100+b*10+c: "1, 0, 8" gives 108. The fourth number adds
// nothing but must still fit in an int, and fewer than four numbers give 0.
TEST(FirmVersionText, DriverVersionNumber) {
    EXPECT_EQ(ParseDrvVersion("1, 0, 8, 0"), 108);
    EXPECT_EQ(ParseDrvVersion("3,1,2,9"), 312);
    EXPECT_EQ(ParseDrvVersion("1, 0, 8"), 0);
    EXPECT_EQ(ParseDrvVersion(""), 0);
    EXPECT_EQ(ParseDrvVersion(nullptr), 0);
    // Numbers or a result beyond an int's range give 0, as an unreadable
    // version block does.
    EXPECT_EQ(ParseDrvVersion("21474836, 4, 7, 0"), 2147483647);
    EXPECT_EQ(ParseDrvVersion("21474836, 4, 8, 0"), 0);
    EXPECT_EQ(ParseDrvVersion("-21474836, -4, -8, 0"), -2147483647 - 1);
    EXPECT_EQ(ParseDrvVersion("-21474836, -4, -9, 0"), 0);
    EXPECT_EQ(ParseDrvVersion("1, 0, 8, 2147483648"), 0);
    EXPECT_EQ(ParseDrvVersion("99999999999, 0, 8, 0"), 0);
}

// Each command writes a fixed text. Send succeeds only when the port is open and every byte was
// written. MoveSensor sends Z before M, and when send is FALSE it writes nothing and returns
// FALSE.
class RecordingCmd : public CFirmCmdBase {
public:
    explicit RecordingCmd(IIOPort* port) : m_pPort(port) {}
    BOOL SetupArea(const tagSCAN_AREA*, const tagSCANMODEINFO*, const char*, int) override {
        return TRUE;
    }
    BOOL StartScan() override { return Send("S;"); }
    BOOL Cancel() override { return Send("C;"); }
    BOOL SetViewStat(int) override { return Send("V;"); }
    BOOL MoveSensor(const int* xyz, BOOL send) override {
        CString text;
        text.Format("Z%d;M%d,%d;", xyz[2], xyz[0], xyz[1]);
        return send && Send(text);
    }
    BOOL AckPacket() override { return Send("O;"); }
    BOOL NakPacket() override { return Send("N;"); }
    BOOL SetScanWindow(int, const int*, const tagSCANMODEINFO*, const char*) override {
        return TRUE;
    }
    BOOL SetPitch(const int*) override { return TRUE; }
    BOOL SetScanDirection(int) override { return TRUE; }

private:
    BOOL Send(const char* text) {
        return m_pPort->IsOpen() && m_pPort->Write(text) == static_cast<int>(std::strlen(text));
    }
    IIOPort* m_pPort;
};

class LibraryMachine : public CMachineInfoBase {
public:
    tagMACHINEINFO* Load(LPCTSTR model) override { return ReadMachineLibrary(model); }
};

// A driver of a made-up family on a serial port, machines from the built-in
// libraries, scans recorded instead of run.
class TestDrv : public CSkavoBaseDrv {
public:
    int ShowScanParamDialog(int) override { return 1; }
    BOOL GetScanDataResolution(int, int*) override { return FALSE; }
    IIOPort* CreateIOPort() override { return new CSerialIOPort; }
    CMachineInfoBase* CreateMachineInfo() override { return new LibraryMachine; }
    CFirmCmdBase* CreateFirmCmd(IIOPort* port) override { return new RecordingCmd(port); }
    CScanParam* CreateScanParam(CScanModeInfo* mode) override {
        return CreateScanParamForMode(mode);
    }
    // The call records its arguments instead of scanning, so the DoScanning tests can read back
    // the mode, callbacks and clipped parameters.
    BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) override {
        m_nStartedMode = mode;
        m_pStartedCallbacks = callbacks;
        m_pStartedParam = param;
        return TRUE;
    }

    int m_nStartedMode = -1;
    const tagDRV_CALLBACKS* m_pStartedCallbacks = nullptr;
    CScanParam* m_pStartedParam = nullptr;
    // When true, the driver takes the simulated machine (model VEK-0, version 100) and does not
    // touch the port, as the held-keys test shows.
    bool m_bKeysHeld = false;
    CString m_strFileVersion;

protected:
    BOOL IsSimulatedMachineKeyHeld() override { return m_bKeysHeld; }
    CString GetSimulatedModelName() override { return "VEK-0"; }
    CString GetFileVersionText() override { return m_strFileVersion; }
};

class DriverOnPty : public ::testing::Test {
protected:
    // Each test gets a fresh pseudo-terminal, with the driver's port set to its slave end and a
    // three-second read timeout.
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        ASSERT_TRUE(m_drv.SelectIOPort(m_device.SlavePath().c_str()));
        tagIOPORT_SETTINGS settings;
        ASSERT_TRUE(m_drv.GetIOPortState(&settings));
        settings.nReadTimeout = 3000;
        ASSERT_TRUE(m_drv.SetIOPortState(&settings));
    }
    // The machine thread is stopped before the shared scan-data queue is cleared, so the next test
    // starts with an empty queue.
    void TearDown() override {
        m_bStopDevice = true;
        if (m_machine.joinable())
            m_machine.join();
        GetScanDataQueue().Clear();
    }

    // The machine: answers every "F;" with the answer given (none: silent),
    // counts the questions and keeps what else it heard.
    void RunMachine(std::string answer, int answers = 100) {
        // Reads of at most 20 ms let the loop see the stop flag. Text before each "F;" is erased
        // along with it; only what follows the last question in a chunk is added to m_strOther,
        // and waiters are then woken.
        m_machine = std::thread([this, answer, answers] {
            std::string heard;
            int left = answers;
            while (!m_bStopDevice) {
                char chunk[64];
                int got = m_device.Read(chunk, sizeof chunk, 20);
                if (got <= 0)
                    continue;
                heard.append(chunk, static_cast<size_t>(got));
                size_t at;
                while ((at = heard.find("F;")) != std::string::npos) {
                    heard.erase(0, at + 2);
                    ++m_nQuestions;
                    // The counter drops even for a silent machine. With answers set to 0, no
                    // question is ever answered.
                    if (left-- > 0 && !answer.empty())
                        m_device.Write(answer);
                }
                {
                    std::lock_guard<std::mutex> guard(m_otherMutex);
                    m_strOther += heard;
                }
                m_heard.notify_all();
                heard.clear();
            }
        });
    }

    // Waits until the machine has heard the text besides its questions;
    // false after a minute.
    bool WaitUntilHeard(const std::string& text) {
        std::unique_lock<std::mutex> lock(m_otherMutex);
        // With a predicate, wait_for returns the predicate's value at wake-up or timeout, so text
        // heard just before the minute ends still counts.
        return m_heard.wait_for(lock, 60s,
                                [&] { return m_strOther.find(text) != std::string::npos; });
    }

    CPseudoTerminal m_device;
    TestDrv m_drv;
    std::thread m_machine;
    std::atomic<bool> m_bStopDevice{false};
    std::atomic<int> m_nQuestions{0};
    std::mutex m_otherMutex;
    std::condition_variable m_heard;
    std::string m_strOther; // guarded by m_otherMutex
    ScriptedMessageBox m_boxes;
    CResourceModuleScope m_resources{"VEKDrv"};
};

TEST_F(DriverOnPty, FirmwareTextLengthAndCopies) {
    RunMachine("V1.05 VEK-8;");
    // The returned length counts the terminator: "V105 VEK-8" is 10 characters, giving 11.
    EXPECT_EQ(m_drv.GetFirmVersion(nullptr, 0, 3000), 11);
    char text[32];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(m_drv.GetFirmVersion(text, sizeof text, 3000), 11);
    EXPECT_STREQ(text, "V105 VEK-8");
    std::memset(text, 'x', sizeof text);
    // A 4-byte buffer gets "V105" with no terminator, and the call returns the 4 bytes copied;
    // byte five keeps its 'x'.
    EXPECT_EQ(m_drv.GetFirmVersion(text, 4, 3000), 4);
    EXPECT_EQ(std::string(text, 5), "V105x");
    EXPECT_EQ(m_nQuestions, 1) << "the cached answer is used until forgotten";
    EXPECT_STREQ(m_drv.GetModelName(), "VEK-8");
}

TEST_F(DriverOnPty, NoAnswerGivesZeroAndTheNextCallAsksAgain) {
    // A silent machine with a 300 ms timeout must give 0 well under 2.5 s. The machine is then
    // restarted, and the next call asks again: "V3 VEK-7" is 8 characters plus the terminator, 9.
    RunMachine("V3;", 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_drv.GetFirmVersion(nullptr, 0, 300), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << "the reader is aborted";
    m_bStopDevice = true;
    m_machine.join();
    m_bStopDevice = false;
    RunMachine("V3;");
    EXPECT_EQ(m_drv.GetFirmVersion(nullptr, 0, 3000), 9);
    char text[16];
    m_drv.GetFirmVersion(text, sizeof text, 3000);
    EXPECT_STREQ(text, "V3 VEK-7");
    EXPECT_EQ(m_nQuestions, 2) << "one unanswered question, then one answered";
}

TEST_F(DriverOnPty, HeldKeysGiveTheSimulatedMachineWithoutPortTraffic) {
    // With keys held, the version comes from the simulated machine and the port stays closed. A
    // mark is written afterwards: once it is heard, any earlier question would already have been
    // counted, so zero questions means none was sent.
    RunMachine("V1.05 VEK-8;");
    m_drv.m_bKeysHeld = true;
    char text[32];
    EXPECT_EQ(m_drv.GetFirmVersion(nullptr, 0, 2000), 11);
    EXPECT_EQ(m_drv.GetFirmVersion(text, sizeof text, 2000), 11);
    EXPECT_STREQ(text, "V100 VEK-0");
    EXPECT_FALSE(m_drv.GetPort()->IsOpen());
    // A mark sent now reaches the machine after anything sent before it.
    ASSERT_TRUE(m_drv.GetPort()->Open());
    ASSERT_EQ(m_drv.GetPort()->Write("mark;"), 5);
    ASSERT_TRUE(WaitUntilHeard("mark;"));
    EXPECT_EQ(m_nQuestions, 0);
    m_drv.GetPort()->Close();
}

TEST_F(DriverOnPty, OnlyOneFirmwareReaderAtATime) {
    // A silent machine keeps the first reader running, so a second Begin while it runs is refused.
    RunMachine("", 0);
    auto ignore = [](const char*, intptr_t) {};
    EXPECT_TRUE(m_drv.BeginGetFirmVersion(ignore, 0));
    EXPECT_FALSE(m_drv.BeginGetFirmVersion(ignore, 0));
    // The port was opened by the reader, so ending it closes the port.
    EXPECT_TRUE(m_drv.EndGetFirmVersion());
    EXPECT_FALSE(m_drv.GetPort()->IsOpen());
}

TEST_F(DriverOnPty, InitSkavoBuildsDefaultParametersPerMode) {
    // Held keys give the simulated machine without port traffic. A null buffer asks for the mode
    // record's size, 152; a buffer of 80 gets 80 bytes, which still reach HardClip[5]. Modes past
    // the last one, and negative modes, give 0.
    m_drv.m_bKeysHeld = true;
    EXPECT_EQ(m_drv.GetNumberOfScanModes(), 0);
    tagDRV_CALLBACKS callbacks = {};
    ASSERT_TRUE(m_drv.InitSkavo(&callbacks));
    ASSERT_EQ(m_drv.GetNumberOfScanModes(), 1);
    tagSCANMODEINFO info;
    EXPECT_EQ(m_drv.GetScanModeInfo(0, nullptr, 0), 152);
    EXPECT_EQ(m_drv.GetScanModeInfo(0, &info, 80), 80);
    EXPECT_EQ(info.HardClip[5], 5200);
    EXPECT_EQ(m_drv.GetScanModeInfo(1, &info, 80), 0);
    EXPECT_EQ(m_drv.GetScanModeInfo(-1, &info, 80), 0);

    std::vector<char> block(88);
    // The parameter block is 88 bytes with its first area at byte 32. A buffer that is too small
    // still gets the needed size, 88, as the answer.
    EXPECT_EQ(m_drv.GetScanParam(0, nullptr, 0), 88);
    EXPECT_EQ(m_drv.GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data()), 10), 88);
    EXPECT_EQ(m_drv.GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data()), 88), 88);
    auto* param = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    auto* area = reinterpret_cast<tagSCAN_AREA*>(block.data() + 32);
    EXPECT_EQ(area->nLines, 205);
    area->y2 = 400;
    area->nLines = 0;
    EXPECT_TRUE(m_drv.SetScanParam(0, param));
    m_drv.GetScanParam(0, param, 88);
    // An nLines of 0 is worked out again on SetScanParam: (400+40-0-1)/40+1 = 10+1 = 11.
    EXPECT_EQ(area->nLines, (400 + 40 - 0 - 1) / 40 + 1);
    // Five areas no longer agree with an 88-byte block, so the block is refused, as is a mode that
    // does not exist.
    param->nAreas = 5;
    EXPECT_FALSE(m_drv.SetScanParam(0, param)) << "a malformed block is refused";
    EXPECT_FALSE(m_drv.SetScanParam(3, param));
}

// A failed re-initialisation keeps the machine of the one before: no mode
// record or parameter block is left pointing at freed memory.
TEST_F(DriverOnPty, FailedReinitialisationKeepsThePreviousMachine) {
    m_drv.m_bKeysHeld = true;
    tagDRV_CALLBACKS callbacks = {};
    ASSERT_TRUE(m_drv.InitSkavo(&callbacks));
    m_drv.m_bKeysHeld = false;
    // The silent machine makes the second InitSkavo fail, and the checks below find the first
    // machine's mode (resolution 1016) and parameter block still in place.
    RunMachine("", 0);
    EXPECT_FALSE(m_drv.InitSkavo(&callbacks));
    ASSERT_EQ(m_drv.GetNumberOfScanModes(), 1);
    tagSCANMODEINFO info;
    EXPECT_EQ(m_drv.GetScanModeInfo(0, &info, sizeof info), 152);
    EXPECT_EQ(info.Resolution[0], 1016);
    EXPECT_EQ(m_drv.GetScanParam(0, nullptr, 0), 88);
}

TEST_F(DriverOnPty, ModelNamesThatAreNoFileNamesAreRefused) {
    // A model name with path parts fails initialisation with no modes kept and no message box
    // shown.
    RunMachine("V100 ../../etc/VEK-0;");
    tagDRV_CALLBACKS callbacks = {};
    EXPECT_FALSE(m_drv.InitSkavo(&callbacks));
    EXPECT_EQ(m_drv.GetNumberOfScanModes(), 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(DriverOnPty, CallsBeforeInitialisationAreSafe) {
    // Before InitSkavo, commands and scans are refused without calling StartScan, while
    // StopScanning still succeeds. StopScanning raises the global abort flag, so the flag is reset
    // at the end for later tests.
    EXPECT_FALSE(m_drv.SetViewStat(1));
    const int xyz[3] = {1, 2, 3};
    EXPECT_FALSE(m_drv.MoveSensor(0, xyz));
    EXPECT_TRUE(m_drv.StopScanning());
    tagMEM_ESTIMATE estimate = {10, 10, 0};
    EXPECT_FALSE(m_drv.EstimateMemory(&estimate));
    EXPECT_EQ(m_drv.GetScanParam(0, nullptr, 0), 0);
    EXPECT_FALSE(m_drv.DoScanning(0, nullptr, nullptr));
    EXPECT_EQ(m_drv.m_nStartedMode, -1);
    ScanAbortFlag() = FALSE;
}

int g_nEstimateArg = 0;
// The argument is the tagMEM_ESTIMATE passed as an intptr_t; the callback sets columns times
// lines: 10*20 = 200.
int EstimateCallback(intptr_t arg) {
    auto* estimate = reinterpret_cast<tagMEM_ESTIMATE*>(arg);
    estimate->nKBytes = estimate->nColumns * estimate->nLines;
    ++g_nEstimateArg;
    return 0;
}

TEST_F(DriverOnPty, DoScanningClipsEmptiesTheQueueAndStartsTheScan) {
    m_drv.m_bKeysHeld = true;
    tagDRV_CALLBACKS callbacks = {0, nullptr, nullptr, nullptr, &EstimateCallback};
    ASSERT_TRUE(m_drv.InitSkavo(&callbacks));
    tagMEM_ESTIMATE estimate = {10, 20, 0};
    EXPECT_TRUE(m_drv.EstimateMemory(&estimate));
    EXPECT_EQ(estimate.nKBytes, 200);

    // A three-point line left in the queue before the scan must be gone once DoScanning has run.
    auto block = std::make_unique<CScanDataBlock>();
    block->points.resize(3);
    GetScanDataQueue().Append(std::move(block));

    std::vector<char> bytes(88);
    m_drv.GetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(bytes.data()), 88);
    auto* area = reinterpret_cast<tagSCAN_AREA*>(bytes.data() + 32);
    area->x1 = 20000;
    area->x2 = -50;
    // x1 20000 and x2 -50 come back as 0 and 12192: both are clipped into the mode's range and put
    // in order. The null callbacks reach StartScan unchanged.
    EXPECT_TRUE(m_drv.DoScanning(0, nullptr, reinterpret_cast<tagSCAN_PARAM*>(bytes.data())));
    EXPECT_EQ(m_drv.m_nStartedMode, 0);
    EXPECT_EQ(m_drv.m_pStartedCallbacks, nullptr);
    ASSERT_NE(m_drv.m_pStartedParam, nullptr);
    EXPECT_EQ(m_drv.m_pStartedParam->GetArea(0)->x1, 0);
    EXPECT_EQ(m_drv.m_pStartedParam->GetArea(0)->x2, 12192);
    EXPECT_EQ(GetScanDataQueue().GetSize(), 0);
    EXPECT_EQ(m_drv.GetCurrentMode(), 0);
}

TEST(ScanDataExport, OldestLineFirstWithSizeQueries) {
    TestDrv drv;
    tagPOINT3D points[8];
    EXPECT_EQ(drv.GetRawScanData(points, 8), 0);
    // Two lines of five points, with x set to line*100+i, so the second line's fifth point has x
    // 104.
    for (int line = 0; line < 2; ++line) {
        auto block = std::make_unique<CScanDataBlock>();
        for (int i = 0; i < 5; ++i)
            block->points.push_back({line * 100 + i, i, -i, 1});
        GetScanDataQueue().Append(std::move(block));
    }
    EXPECT_EQ(drv.GetRawScanData(nullptr, 0), 60);
    EXPECT_EQ(drv.GetRawScanData(nullptr, 0), 60) << "a size query keeps the line";
    std::memset(points, 0x55, sizeof points);
    // Only three points are written, yet 60 is returned, and this call consumes the first line:
    // the next read returns the second.
    EXPECT_EQ(drv.GetRawScanData(points, 3), 60);
    EXPECT_EQ(points[2].x, 2);
    EXPECT_EQ(points[2].z, -2);
    EXPECT_EQ(points[3].x, 0x55555555) << "no point beyond the maximum is written";
    EXPECT_EQ(drv.GetScanData(points, 8), 60);
    EXPECT_EQ(points[4].x, 104);
    EXPECT_EQ(drv.GetRawScanData(points, 8), 0);
}

TEST_F(DriverOnPty, StopScanningCancelsAndWaitsForTheScanThread) {
    m_drv.m_bKeysHeld = true;
    tagDRV_CALLBACKS callbacks = {};
    ASSERT_TRUE(m_drv.InitSkavo(&callbacks));
    ASSERT_TRUE(m_drv.Open());
    RunMachine("");
    CScanContext context;
    // The cancel event is manual-reset, so it stays set for the scan thread after StopScanning
    // sets it. The thread clears the scan context when it ends.
    context.m_hCancel = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    SetScanContext(&context);
    std::atomic<bool> ended{false};
    // A scanning thread slow to end once cancelled.
    std::thread scan([&] {
        WaitForSingleObject(context.m_hCancel, 60000);
        std::this_thread::sleep_for(50ms);
        ended = true;
        SetScanContext(nullptr);
    });
    // StopScanning returns only after the slow thread has ended. It also raises the abort flag and
    // sends the machine the cancel text "C;".
    EXPECT_TRUE(m_drv.StopScanning());
    EXPECT_TRUE(ended);
    scan.join();
    CloseHandle(context.m_hCancel);
    EXPECT_TRUE(ScanAbortFlag());
    ScanAbortFlag() = FALSE;
    EXPECT_TRUE(WaitUntilHeard("C;"));
}

TEST(DriverVersion, ReadOnceAndAskedAgainWhenMissing) {
    TestDrv drv;
    // With an empty version text the result is 0 and is not kept. Once 108 is read it is kept, and
    // a later text change is not seen.
    EXPECT_EQ(drv.GetDrvVersion(), 0);
    drv.m_strFileVersion = "1, 0, 8, 0";
    EXPECT_EQ(drv.GetDrvVersion(), 108);
    drv.m_strFileVersion = "2, 0, 0, 0";
    EXPECT_EQ(drv.GetDrvVersion(), 108);
    // Measurements default to SI units until SetMeasureSI(FALSE).
    EXPECT_TRUE(drv.IsMeasureSI());
    drv.SetMeasureSI(FALSE);
    EXPECT_FALSE(drv.IsMeasureSI());
}

} // namespace
