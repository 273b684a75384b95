// The family-QRN command set as the machine sees it: command texts, the
// questions and their replies, the status waits and the set-up of a pass.
#include "HeldKeys.h"
#include "ScriptedQRNPort.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/qrn/DeviceWaits.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The status question: Commands() leaves it out and CountWritten counts it, so tests can check the
// commands and the polls apart.
const std::string kStatusQuestion = "\x1bS";

// Each test gets a fresh scripted port, a command object that writes to it, and a scripted message
// box that records its calls and hands out queued answers.
class FirmCmdQRNTest : public ::testing::Test {
protected:
    // What was written besides the status questions.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const std::string& text : m_port.m_written) {
            if (text != kStatusQuestion)
                commands.push_back(text);
        }
        return commands;
    }

    CScriptedQRNPort m_port;
    // Declared after m_port so the port is constructed before the command object takes its
    // address, and destroyed after it.
    CFirmCmdQRN m_cmd{&m_port};
    ScriptedMessageBox m_boxes;
};

// --- command texts ---

TEST_F(FirmCmdQRNTest, CommandsThatAreOnlyWritten) {
    // None of these commands waits for a status: the expected texts hold no status question, so
    // m_written has only the command texts, in call order.
    EXPECT_TRUE(m_cmd.StartScan());
    EXPECT_TRUE(m_cmd.Cancel());
    EXPECT_TRUE(m_cmd.SetViewStat(5));
    EXPECT_TRUE(m_cmd.AckPacket());
    EXPECT_TRUE(m_cmd.NakPacket());
    const int xyz[3] = {1, -2, 3};
    EXPECT_TRUE(m_cmd.MoveSensor(xyz, TRUE));
    EXPECT_TRUE(m_cmd.MoveSensor(xyz, FALSE));
    const int info[3] = {0, 128, 38400};
    EXPECT_TRUE(m_cmd.SetCommParam(info));
    // A null argument writes the default "PC0,50,9600;" seen in the expected list.
    EXPECT_TRUE(m_cmd.SetCommParam(nullptr));
    tagSCANMODEINFO mode = {};
    mode.ACUnit[AC_A_HOME] = 45;
    mode.ACUnit[AC_C_HOME] = -7;
    // The home angles of ACUnit are sent together as one text, "@AA45;@AC-7;".
    EXPECT_TRUE(m_cmd.SetACAngles(&mode));
    // The escapes are split as "\x1b" "C" and "\x1b" "D" because a hex escape would otherwise
    // swallow the hex digit C or D that follows it; V and G need no split.
    EXPECT_EQ(m_port.m_written,
              (std::vector<std::string>{"BS;",
                                        "\x1b"
                                        "C",
                                        "\x1bV", "\x1bG",
                                        "\x1b"
                                        "D",
                                        "ZZ1,-2,3;", "ZR1,-2,3;", "PC0,128,38400;", "PC0,50,9600;",
                                        "@AA45;@AC-7;"}));
}

// Kind 1 repeats the first corner as the second (IW2,10,20,30,10,20,30), kinds 2 and 3 send both
// corners, and kind 0 fails without writing. The three RotateTable calls all return TRUE but give
// only two RO texts.
TEST_F(FirmCmdQRNTest, ScanWindowFormsAndTheCommandsThatWait) {
    m_port.m_answer = StatusSequence({0});
    const int corners[6] = {10, 20, 30, 40, 50, 60};
    EXPECT_TRUE(m_cmd.SetScanWindow(1, corners, nullptr, nullptr));
    EXPECT_TRUE(m_cmd.SetScanWindow(2, corners, nullptr, nullptr));
    EXPECT_TRUE(m_cmd.SetScanWindow(3, corners, nullptr, nullptr));
    EXPECT_FALSE(m_cmd.SetScanWindow(0, corners, nullptr, nullptr));
    const int pitch[2] = {36, 10};
    EXPECT_TRUE(m_cmd.SetPitch(pitch));
    EXPECT_TRUE(m_cmd.SetScanDirection(16));
    EXPECT_TRUE(m_cmd.SelectScanMode(1));
    EXPECT_TRUE(m_cmd.RotateTable(0, 90));
    EXPECT_TRUE(m_cmd.RotateTable(1, 90));
    EXPECT_TRUE(m_cmd.RotateTable(2, 180));
    EXPECT_EQ(Commands(),
              (std::vector<std::string>{"IW2,10,20,30,10,20,30;", "IW2,10,20,30,40,50,60;",
                                        "IW2,10,20,30,40,50,60;", "PT36,10;", "SD16;", "AC1;",
                                        "RO0,90,0;", "RO1,180,0;"}));
    // Every waiting command is followed by one status question.
    EXPECT_EQ(m_port.CountWritten(kStatusQuestion), 8);
}

// --- SendAndWait ---

struct SendAndWaitCase {
    const char* name;
    // The replies the scripted port gives to successive status questions.
    std::vector<int> statuses;
    BOOL result;
    // How often the command text is written, and how many status questions are asked.
    int commandWrites;
    int questions;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SendAndWaitCase& c, std::ostream* out) {
    *out << c.name;
}

class SendAndWaitStatus : public FirmCmdQRNTest,
                          public ::testing::WithParamInterface<SendAndWaitCase> {};

// The same command is sent in every case; no case may show a message box.
TEST_P(SendAndWaitStatus, RewritesPollsOrGivesUpByTheStatus) {
    const SendAndWaitCase& c = GetParam();
    m_port.m_answer = StatusSequence(c.statuses);
    EXPECT_EQ(SendAndWait(m_cmd, "SD1;"), c.result);
    EXPECT_EQ(m_port.CountWritten("SD1;"), c.commandWrites);
    EXPECT_EQ(m_port.CountWritten(kStatusQuestion), c.questions);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

// Traced by the counts: 0x08, 0x10 and 0x20 each make SendAndWait write the command again (four
// writes for four statuses); busy 0x01, also with 0x40 or 0x80, only polls; 0x02 polls once more;
// 0x40 and 0x80 alone count as accepted; 0x04 fails, also after a rewrite on 0x20.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SendAndWaitStatus,
    ::testing::Values(
        SendAndWaitCase{"AcceptedAtOnce", {0}, TRUE, 1, 1},
        SendAndWaitCase{"ResendBitsAndReadyRewrite", {0x08, 0x10, 0x20, 0}, TRUE, 4, 4},
        SendAndWaitCase{"BusyPollsWithoutRewriting", {0x01, 0x41, 0x81, 0}, TRUE, 1, 4},
        SendAndWaitCase{"EndOfDataPollsAgain", {0x02, 0}, TRUE, 1, 2},
        SendAndWaitCase{"IgnoredBitsAloneMeanAccepted", {0xC0}, TRUE, 1, 1},
        SendAndWaitCase{"RefusedFails", {0x04}, FALSE, 1, 1},
        SendAndWaitCase{"RefusedAfterReadyRewrite", {0x20, 0x44}, FALSE, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmCmdQRNTest, SendAndWaitFailsWhenTheStatusCannotBeRead) {
    // The port fails the read after the status question, so one question ends the command with
    // FALSE and no second try.
    m_port.m_answer = [this](const std::string& text) {
        if (text == kStatusQuestion)
            m_port.m_bFailNextRead = true;
        return std::string();
    };
    EXPECT_FALSE(SendAndWait(m_cmd, "AC0;"));
    EXPECT_EQ(m_port.CountWritten(kStatusQuestion), 1);
}

// A closed port writes nothing, not even the command, and still reports success.
TEST_F(FirmCmdQRNTest, SendAndWaitOnAClosedPortEndsAtOnceWithOne) {
    m_port.m_bOpen = FALSE;
    EXPECT_TRUE(SendAndWait(m_cmd, "AC0;"));
    EXPECT_TRUE(m_port.m_written.empty());
}

TEST_F(FirmCmdQRNTest, SendAndWaitWithShiftAndCtrlHeldReadsNoStatus) {
    // Holding Shift and Ctrl skips the status read: only the command is written, so the scripted
    // 0x20 that would force a rewrite is never seen.
    HeldKeys keys{VK_SHIFT, VK_CONTROL};
    m_port.m_answer = StatusSequence({0x20});
    EXPECT_TRUE(SendAndWait(m_cmd, "AC0;"));
    EXPECT_EQ(m_port.m_written, std::vector<std::string>{"AC0;"});
}

TEST_F(FirmCmdQRNTest, SendAndWaitEndsOnTheScanAbortFlag) {
    // The abort flag refuses the command only while a scan context is set. The context is the
    // local scan, so it is cleared before the test ends, and the flag is reset after each part so
    // later tests start with it clear.
    CScanContext scan;
    SetScanContext(&scan);
    ScanAbortFlag() = TRUE;
    m_port.m_answer = StatusSequence({0x01});
    EXPECT_FALSE(SendAndWait(m_cmd, "AC0;"));
    ScanAbortFlag() = FALSE;
    SetScanContext(nullptr);
    // Outside a scan the flag left by a stop does not refuse commands.
    ScanAbortFlag() = TRUE;
    m_port.m_answer = StatusSequence({0});
    EXPECT_TRUE(SendAndWait(m_cmd, "AC0;"));
    ScanAbortFlag() = FALSE;
}

TEST_F(FirmCmdQRNTest, SendAndWaitAsksTheUserWhenTheMachineNeverTakesTheCommand) {
    // With 0x20 on every question the machine never takes the command. After the limit of 100
    // passed as the third argument the user is asked, Yes starts another round and No gives up, so
    // exactly two boxes are shown.
    m_port.m_answer = StatusSequence({0x20});
    m_boxes.QueueAnswer(IDYES);
    m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(SendAndWait(m_cmd, "PT1,1;", 100));
    ASSERT_EQ(m_boxes.Calls().size(), 2u);
    EXPECT_STREQ(m_boxes.LastText(), "Communication Error.\nTry again?");
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_GT(m_port.CountWritten("PT1,1;"), 2) << "written again on every 0x20";
}

TEST_F(FirmCmdQRNTest, SendAndWaitWithoutAReplyAsksAndNoGivesUp) {
    // Without a scripted answer no reply comes; the one box, answered No, ends the command with
    // FALSE.
    m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(SendAndWait(m_cmd, "AC0;"));
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

// --- the status word ---

TEST_F(FirmCmdQRNTest, StatusQuestionResults) {
    // GetStatus keeps every bit of the reply in status, the ones SendAndWait ignores included.
    m_port.m_answer = StatusSequence({0xE1});
    unsigned status = 7;
    EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_READ);
    EXPECT_EQ(status, 0xE1u) << "every bit, 0x40 and 0x80 included";

    // A reply with no number still counts as read and sets every bit, which the waits then see as
    // no valid status.
    m_port.m_answer = [](const std::string&) { return std::string("abc;"); };
    EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_READ);
    EXPECT_EQ(status, 0xFFFFFFFFu) << "no number reads as all bits set";

    // A failed read gives STATUS_READ_FAILED and sets status to zero.
    m_port.m_answer = [this](const std::string&) {
        m_port.m_bFailNextRead = true;
        return std::string();
    };
    EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_READ_FAILED);
    EXPECT_EQ(status, 0u);

    // A closed port writes nothing and leaves status as it was (9), unlike the other failures.
    m_port.m_bOpen = FALSE;
    status = 9;
    const size_t written = m_port.m_written.size();
    EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_PORT_CLOSED);
    EXPECT_EQ(status, 9u);
    EXPECT_EQ(m_port.m_written.size(), written);

    // Shift and Ctrl held give STATUS_READ and zero at once, again without writing.
    HeldKeys keys{VK_SHIFT, VK_CONTROL};
    m_port.m_bOpen = TRUE;
    EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_READ);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(m_port.m_written.size(), written);
}

// Numbers are read as a "%d" reader reads them: any white space before a
// number is skipped (a reply may arrive with a line end in front), but not
// between a number and the comma after it.
TEST_F(FirmCmdQRNTest, WhiteSpaceBeforeANumberIsSkipped) {
    struct StatusCase {
        std::string reply;
        unsigned status;
    };
    // The first reply uses the length constructor with 7 so the NUL byte inside stays in the
    // string; a plain literal would end there. The last two have no number after the blanks and
    // read as all bits set.
    const StatusCase statusCases[] = {
        {std::string("\n \0 64;", 7), 64}, // bytes 0a 20 00 20, then "64;"
        {"\r\n1;", 1},
        {" \t\v\f\r\n-3;", static_cast<unsigned>(-3)},
        {"\n+5;", 5},
        {"\r\n;", 0xFFFFFFFFu},
        {"\n x5;", 0xFFFFFFFFu},
    };
    for (const StatusCase& c : statusCases) {
        m_port.m_answer = [&c](const std::string&) { return c.reply; };
        unsigned status = 0;
        EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_READ) << c.reply;
        EXPECT_EQ(status, c.status) << c.reply;
    }

    std::string packetReply;
    m_port.m_answer = [&packetReply](const std::string&) { return packetReply; };
    int info[3] = {};
    // A line end or blank before each of the three numbers is skipped.
    packetReply = "\r\n0,\r\n128,\n 38400;";
    ASSERT_TRUE(m_cmd.QueryPacketInfo(info));
    EXPECT_EQ(std::vector<int>(info, info + 3), (std::vector<int>{0, 128, 38400}));
    // A blank between 0 and its comma stops the reading, so the reply fails.
    packetReply = "0 ,128,38400;";
    EXPECT_FALSE(m_cmd.QueryPacketInfo(info)) << "a blank before the comma ends the numbers";
}

TEST_F(FirmCmdQRNTest, StatusQuestionWithoutReplyEndsAtTheLimit) {
    // With no reply at all the question ends at its limit with STATUS_NO_REPLY and sets status to
    // zero, unlike a closed port.
    unsigned status = 5;
    EXPECT_EQ(m_cmd.GetStatus(status), CFirmCmdQRN::STATUS_NO_REPLY);
    EXPECT_EQ(status, 0u);
}

// --- questions ---

std::string Numbers(int count, int first) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::to_string(first + i);
    return text + ";";
}

TEST_F(FirmCmdQRNTest, ScanModeReplyNeedsTwentyFourNumbers) {
    // QueryScanModeInfo asks "OM2;" for mode 2; every other text gets an empty reply.
    int count = 23;
    m_port.m_answer = [&count](const std::string& text) {
        return text == "OM2;" ? Numbers(count, 1) : std::string();
    };
    tagSCANMODEINFO mode;
    EXPECT_FALSE(m_cmd.QueryScanModeInfo(2, mode));

    count = 24;
    ASSERT_TRUE(m_cmd.QueryScanModeInfo(2, mode));
    const int32_t head[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // The first fourteen values lie at the start of tagSCANMODEINFO as consecutive 32-bit ints, so
    // one memcmp checks them; values 15 to 18 go to named fields. MinPitch is 1 in both entries
    // rather than anything from the reply.
    EXPECT_EQ(std::memcmp(&mode, head, sizeof head), 0);
    EXPECT_EQ(mode.SensorToTargetPlaneLength, 15);
    EXPECT_EQ(mode.RotateAxis, 16);
    EXPECT_EQ(mode.AxisRotReso, 17);
    EXPECT_EQ(mode.RotMaxPitch, 18);
    EXPECT_EQ(mode.MinPitch[0], 1);
    EXPECT_EQ(mode.MinPitch[1], 1);
    for (int v : mode.ACUnit)
        EXPECT_EQ(v, 0) << "values 19 to 24 are dropped";

    count = 30;
    EXPECT_TRUE(m_cmd.QueryScanModeInfo(2, mode)) << "numbers beyond 24 are not read";
}

TEST_F(FirmCmdQRNTest, ACUnitReplyNeedsExactlyFourteenNumbers) {
    // QueryACUnitInfo asks "@MI;" and spreads 14 numbers over 18 ACUnit entries, in the order of
    // the expected table, with 107 and 108 each filling three entries.
    int count = 14;
    m_port.m_answer = [&count](const std::string& text) {
        return text == "@MI;" ? Numbers(count, 101) : std::string();
    };
    tagSCANMODEINFO mode = {};
    ASSERT_TRUE(m_cmd.QueryACUnitInfo(mode));
    const int expected[18] = {101, 103, 104, 107, 107, 107, 109, 110, 111,
                              102, 105, 106, 108, 108, 108, 112, 113, 114};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(mode.ACUnit[i], expected[i]) << "ACUnit[" << i << "]";

    // 13 or 15 numbers both fail and leave every ACUnit entry at zero.
    for (int bad : {13, 15}) {
        count = bad;
        tagSCANMODEINFO untouched = {};
        EXPECT_FALSE(m_cmd.QueryACUnitInfo(untouched)) << bad << " numbers";
        for (int v : untouched.ACUnit)
            EXPECT_EQ(v, 0);
    }
}

TEST_F(FirmCmdQRNTest, SmallQuestions) {
    // An "OB" question is answered with the character after "OB", so the result 0, 1, 2, 3 shows
    // that QueryDevCap asks OB0 to OB3 in turn.
    m_port.m_answer = [](const std::string& text) -> std::string {
        if (text.rfind("OB", 0) == 0)
            return std::string(1, text[2]) + ";";
        if (text == "OJ;")
            return "0,128,38400;";
        if (text == "ON;")
            return "3;";
        if (text == "OY;")
            return "61;";
        return "";
    };
    int caps[4];
    ASSERT_TRUE(m_cmd.QueryDevCap(caps));
    EXPECT_EQ(std::vector<int>(caps, caps + 4), (std::vector<int>{0, 1, 2, 3}));
    int info[3];
    ASSERT_TRUE(m_cmd.QueryPacketInfo(info));
    EXPECT_EQ(std::vector<int>(info, info + 3), (std::vector<int>{0, 128, 38400}));
    int count = 0;
    ASSERT_TRUE(m_cmd.QueryScanModeCount(count));
    EXPECT_EQ(count, 3);
    int seconds = 0;
    ASSERT_TRUE(m_cmd.QueryEstimatedTime(seconds));
    EXPECT_EQ(seconds, 61);

    // QueryPacketInfo needs three numbers and fails on two, while QueryEstimatedTime succeeds on
    // "x;" and sets 0.
    m_port.m_answer = [](const std::string& text) {
        return text == "OJ;" ? std::string("0,128;") : std::string("x;");
    };
    EXPECT_FALSE(m_cmd.QueryPacketInfo(info)) << "three numbers or none";
    EXPECT_TRUE(m_cmd.QueryEstimatedTime(seconds));
    EXPECT_EQ(seconds, 0) << "no number: 0";
}

// --- waits ---

struct WaitCase {
    const char* name;
    std::vector<int> statuses;
    int ready;
    int idle;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class StatusWaits : public FirmCmdQRNTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(StatusWaits, ReadyAndIdleByTheStatus) {
    // Each wait gets its own fresh status script and one queued No for a message box it may show.
    const WaitCase& c = GetParam();
    m_boxes.QueueAnswer(IDNO);
    m_port.m_answer = StatusSequence(c.statuses);
    EXPECT_EQ(WaitDeviceReady(m_cmd), c.ready);
    m_port.m_answer = StatusSequence(c.statuses);
    m_boxes.QueueAnswer(IDNO);
    EXPECT_EQ(WaitDeviceIdle(m_cmd), c.idle);
}

// For the ready wait 0x08 and 0x10 ask for another call, while 0x02, 0x04 and 0x30 give up; the
// idle wait ends with QRN_WAIT_DONE in every one of these cases.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusWaits,
    ::testing::Values(
        WaitCase{"Idle", {0}, QRN_WAIT_DONE, QRN_WAIT_DONE},
        WaitCase{"Ready", {0x20}, QRN_WAIT_DONE, QRN_WAIT_DONE},
        WaitCase{"BusyWithIgnoredBitThenIdle", {0x41, 0x41, 0xC0}, QRN_WAIT_DONE, QRN_WAIT_DONE},
        WaitCase{"Resend", {0x08}, QRN_WAIT_AGAIN, QRN_WAIT_DONE},
        WaitCase{"Resend2", {0x10}, QRN_WAIT_AGAIN, QRN_WAIT_DONE},
        WaitCase{"EndOfDataIsAnErrorForReady", {0x02}, QRN_WAIT_GIVE_UP, QRN_WAIT_DONE},
        WaitCase{"Refused", {0x04}, QRN_WAIT_GIVE_UP, QRN_WAIT_DONE},
        WaitCase{"BusyBitOfAHigherNibbleOnly", {0x30}, QRN_WAIT_GIVE_UP, QRN_WAIT_DONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmCmdQRNTest, IdleWaitPollsOnlyABusyLowNibble) {
    // 0x03 is busy with another low bit: no polling, "call again".
    m_port.m_answer = StatusSequence({0x03});
    EXPECT_EQ(WaitDeviceIdle(m_cmd), QRN_WAIT_AGAIN);
    EXPECT_EQ(m_port.CountWritten(kStatusQuestion), 1);
    m_port.m_written.clear();
    // Busy with 0x40 or 0x10 beside it is still polled; only the final 0x00 ends the wait, after
    // four questions.
    m_port.m_answer = StatusSequence({0x41, 0x01, 0x11, 0x00});
    EXPECT_EQ(WaitDeviceIdle(m_cmd), QRN_WAIT_DONE);
    EXPECT_EQ(m_port.CountWritten(kStatusQuestion), 4);
}

TEST_F(FirmCmdQRNTest, ReadyWaitReportsTheACUnitBit) {
    // The 0x80 bit beside ready 0x20 sets *ac to 1; without it *ac is set to 0.
    m_port.m_answer = StatusSequence({0xA0});
    int ac = -1;
    EXPECT_EQ(WaitDeviceReady(m_cmd, &ac), QRN_WAIT_DONE);
    EXPECT_EQ(ac, 1);
    m_port.m_answer = StatusSequence({0x20});
    EXPECT_EQ(WaitDeviceReady(m_cmd, &ac), QRN_WAIT_DONE);
    EXPECT_EQ(ac, 0);
}

TEST_F(FirmCmdQRNTest, ReadyWaitAsksOnAnUnexpectedStatusAndYesMeansAgain) {
    // An unexpected status asks the user once, and Yes returns QRN_WAIT_AGAIN so the caller calls
    // again.
    m_port.m_answer = StatusSequence({0x04});
    m_boxes.QueueAnswer(IDYES);
    EXPECT_EQ(WaitDeviceReady(m_cmd), QRN_WAIT_AGAIN);
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

TEST_F(FirmCmdQRNTest, WaitsWithShiftAndCtrlHeldSucceedAtOnce) {
    // With Shift and Ctrl held, all three waits end with QRN_WAIT_DONE without writing anything,
    // even when the scripted status is 0x04.
    HeldKeys keys{VK_SHIFT, VK_CONTROL};
    m_port.m_answer = StatusSequence({0x04});
    EXPECT_EQ(WaitDeviceReady(m_cmd), QRN_WAIT_DONE);
    EXPECT_EQ(WaitDeviceIdle(m_cmd), QRN_WAIT_DONE);
    EXPECT_EQ(WaitACUnitIdle(m_cmd), QRN_WAIT_DONE);
    EXPECT_TRUE(m_port.m_written.empty());
}

TEST_F(FirmCmdQRNTest, IdleWaitOnAClosedPortIsIdleAndGarbageEndsAtTheLimit) {
    // A closed port counts as idle; a reply with no number never becomes idle and ends with
    // QRN_WAIT_GIVE_UP at the limit 100.
    m_port.m_bOpen = FALSE;
    EXPECT_EQ(WaitUntilIdle(m_cmd, 100), QRN_WAIT_DONE);
    m_port.m_bOpen = TRUE;
    m_port.m_answer = [](const std::string&) { return std::string("?;"); };
    EXPECT_EQ(WaitUntilIdle(m_cmd, 100), QRN_WAIT_GIVE_UP);
}

TEST_F(FirmCmdQRNTest, ACUnitWaitPollsWhileTheMotorsMove) {
    int busy = 3;
    // "@MS;" is answered busy ("1;") three times and then "0;", so four questions end the wait; a
    // closed port also returns QRN_WAIT_DONE.
    m_port.m_answer = [&busy](const std::string& text) {
        return text == "@MS;" ? std::string(busy-- > 0 ? "1;" : "0;") : std::string();
    };
    EXPECT_EQ(WaitACUnitIdle(m_cmd), QRN_WAIT_DONE);
    EXPECT_EQ(m_port.CountWritten("@MS;"), 4);
    m_port.m_bOpen = FALSE;
    EXPECT_EQ(WaitACUnitIdle(m_cmd), QRN_WAIT_DONE) << "the question cannot be asked";
}

// --- one pass ---

class SetupPassTest : public FirmCmdQRNTest {
protected:
    void SetUp() override {
        // Every status is 0, so each waiting command is accepted. The area is a box over the full
        // 3600-step turn and heights 0 to 100 in a rotary mode with rotate axis 1.
        m_port.m_answer = StatusSequence({0});
        m_area.nSize = sizeof(tagSCAN_AREA);
        m_area.nPitchX = 36;
        m_area.nPitchY = 10;
        m_area.nDirection = 1;
        m_area.nSurfaceAngle = 90;
        m_area.nKind = SCAN_AREA_BOX;
        m_area.x1 = 0, m_area.y1 = 0, m_area.z1 = 0;
        m_area.x2 = 3600, m_area.y2 = 100, m_area.z2 = 5080;
        m_mode.CoordSys[0] = ROTARY;
        m_mode.Resolution[0] = 3600;
        m_mode.Resolution[1] = 1016;
        m_mode.Resolution[2] = 1016;
        m_mode.HardClip[3] = 3600;
        m_mode.HardClip[4] = 8128;
        m_mode.RotateAxis = 1;
    }
    tagSCAN_AREA m_area = {};
    tagSCANMODEINFO m_mode = {};
};

TEST_F(SetupPassTest, RealPassTurnsTheTableAndATestPassDoesNot) {
    // A real pass (last argument TRUE) ends with "RO0,90,0;", taken from nSurfaceAngle 90; a test
    // pass sends only the first four commands.
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 0, TRUE));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"AC0;", "IW2,0,0,0,3600,100,5080;", "PT36,10;",
                                                    "SD1;", "RO0,90,0;"}));
    m_port.m_written.clear();
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 0, FALSE));
    EXPECT_EQ(Commands().size(), 4u);
    EXPECT_EQ(m_port.CountWritten("RO0,90,0;"), 0);
}

TEST_F(SetupPassTest, ACUnitPassSendsTheAreaAngles) {
    m_mode.RotateAxis = ROTATE_AXIS_AC;
    // The AC record is longer than tagSCAN_AREA, so it is built in a zeroed int32 buffer of
    // SCAN_AREA_AC_SIZE bytes and the box area is copied to its front.
    std::vector<int32_t> words(SCAN_AREA_AC_SIZE / 4, 0);
    auto* area = reinterpret_cast<tagSCAN_AREA*>(words.data());
    std::memcpy(area, &m_area, sizeof m_area);
    area->nSize = SCAN_AREA_AC_SIZE;
    area->nKind = SCAN_AREA_AC_KIND;
    SetAreaACAngles(area, 30, 900);
    EXPECT_TRUE(m_cmd.SetupPass(area, &m_mode, 2, TRUE));
    EXPECT_EQ(Commands().back(), "@AA30;@AC900;");
}

TEST_F(SetupPassTest, FailingStepEndsThePass) {
    m_port.m_answer = [](const std::string& text) {
        // The static flag lives across calls of the lambda: it makes the status after the first PT
        // text a refusal (4) and clears itself, so every other status is 0.
        static bool refused = false;
        if (text.rfind("PT", 0) == 0)
            refused = true;
        if (text != "\x1bS")
            return std::string();
        bool was = refused;
        refused = false;
        return std::string(was ? "4;" : "0;");
    };
    EXPECT_FALSE(m_cmd.SetupPass(&m_area, &m_mode, 0, TRUE));
    EXPECT_EQ(Commands().back(), "PT36,10;") << "nothing after the refused pitch";
}

TEST_F(SetupPassTest, PlanarAxisIsDrivenByAngle) {
    // In a planar system the x range and x pitch are turned into angle steps, with
    // SensorToTargetPlaneLength as the distance and Resolution[0] steps per turn.
    m_mode.CoordSys[0] = PLANAR;
    m_mode.Resolution[0] = 7200;
    m_mode.SensorToTargetPlaneLength = 8000;
    m_mode.HardClip[3] = 400;
    m_mode.RotMaxPitch = 300;
    m_area.x1 = -1;
    m_area.x2 = 1;
    m_area.nPitchX = 80;
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 1, FALSE));
    // atan(1/8000) in steps is a tiny fraction: away from zero, 1 and -1.
    EXPECT_EQ(Commands()[1], "IW2,-1,0,0,1,100,5080;");
    // atan(80/8000) = 0.5729 degrees = 11.46 steps of 7200 per turn.
    EXPECT_EQ(Commands()[2], "PT11,10;");

    m_port.m_written.clear();
    m_area.x1 = 0;
    m_area.x2 = 80;     // 11.46 steps, rounded up
    m_area.nPitchX = 1; // below one step: 1
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 1, FALSE));
    EXPECT_EQ(Commands()[1], "IW2,0,0,0,12,100,5080;");
    EXPECT_EQ(Commands()[2], "PT1,10;");

    // 4000 gives 531 steps, above the axis's 400: twice the 281 steps of
    // half the pitch, then at most RotMaxPitch.
    m_area.nPitchX = 4000;
    // With RotMaxPitch 0 no cap applies and the doubled 562 is sent; 300 then caps it.
    m_mode.RotMaxPitch = 0;
    m_port.m_written.clear();
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 1, FALSE));
    EXPECT_EQ(Commands()[2], "PT562,10;");
    m_mode.RotMaxPitch = 300;
    m_port.m_written.clear();
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 1, FALSE));
    EXPECT_EQ(Commands()[2], "PT300,10;");
}

TEST_F(SetupPassTest, HelicalHeightIsAWholeNumberOfTurns) {
    // Direction 4 raises y2 to y1 plus a whole number of 320-step turns, capped at HardClip[4] =
    // 8128; a y2 already on a turn boundary, 740, stays as it is.
    m_area.nDirection = 4;
    m_area.y1 = 100;
    m_area.y2 = 500; // a turn is trunc(1016 x 8 / 25.4) = 320 steps: two turns end at 740
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 0, FALSE));
    EXPECT_EQ(Commands()[1], "IW2,0,100,0,3600,740,5080;");

    m_port.m_written.clear();
    m_area.y2 = 8110; // 26 turns would end at 8420, past the machine's top
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 0, FALSE));
    EXPECT_EQ(Commands()[1], "IW2,0,100,0,3600,8128,5080;");

    m_port.m_written.clear();
    m_area.y2 = 740;
    EXPECT_TRUE(m_cmd.SetupPass(&m_area, &m_mode, 0, FALSE));
    EXPECT_EQ(Commands()[1], "IW2,0,100,0,3600,740,5080;");
}

} // namespace
