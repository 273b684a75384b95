// The family-QRN port and its packet reader against the simulated machine on
// a pseudo-terminal: whole passes in every packet format, bad checks (and a
// packet that stays bad past the resend limit), and a stream that stalls in
// the middle of a packet with each kind of answer to the status question.
#include "drivers/framework/IOPortException.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/IOPortQRN.h"
#include "drivers/qrn/QRNPacketReader.h"
#include "drivers/qrn/QRNPassPoints.h"
#include "platform/core/ScriptedMessageBox.h"
#include "tools/qrn-sim/QrnSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kScanInterrupted[] = "Scanning was interrupted.";

// abortCode stays 0 when the pass ends normally at the end record.
struct PassRead {
    bool header = false;
    uint32_t lines = 0;
    uint32_t scale = 0;
    std::vector<QrnSimPoint> points;
    bool ended = false;
    int abortCode = 0; // the code of the exception that ended the reading
};

class QRNPortOnSim : public ::testing::Test {
protected:
    // The port is pointed at the simulator's pseudo-terminal slave with the short read timeout.
    // The config is kept so that StartPass can use its packet size and baud rate.
    void Start(QrnSimConfig config = {}) {
        m_config = config;
        m_sim = std::make_unique<CQrnSimulator>(config);
        ASSERT_TRUE(m_sim->Start());
        tagIOPORT_SETTINGS settings;
        m_port.GetState(&settings);
        std::strncpy(settings.szPortName, m_sim->SlavePath().c_str(), IOPORT_NAME_SIZE - 1);
        settings.nReadTimeout = kReadTimeoutMs;
        ASSERT_TRUE(m_port.SetState(&settings));
    }

    // Sets the machine up for a rotary pass of mode 0 and starts it.
    void StartPass(const char* window = "IW2,0,0,0,3600,100,5080;", const char* pitch = "PT36,10;",
                   const char* direction = "SD1;") {
        ASSERT_TRUE(m_port.Open());
        // The same packet size and speed go to the command object and to the port, so both agree
        // with the simulator.
        const int info[3] = {0, m_config.packetSize, m_config.baudRate};
        m_cmd.SetCommParam(info);
        ASSERT_TRUE(m_port.SetPacketInfo(info));
        for (const char* command : {"AC0;", window, pitch, direction})
            ASSERT_TRUE(m_cmd.Send(command));
        // The reader is started before the start command is sent.
        ASSERT_TRUE(m_port.StartReader(TRUE));
        ASSERT_TRUE(m_cmd.StartScan());
    }

    // Four bytes are assembled least significant first, so 0x01, 0x02, 0x00, 0x00 gives 0x0201. A
    // timed-out ReadByte returns -1 and is simply retried until the deadline.
    uint32_t ReadWord(Clock::time_point deadline) {
        uint32_t value = 0;
        for (int shift = 0; shift < 32;) {
            // This std::runtime_error is not caught in ReadPass, so a missing record fails the
            // test with an exception.
            if (Clock::now() > deadline)
                throw std::runtime_error("no record in time");
            const int byte = m_port.ReadByte();
            if (byte < 0)
                continue;
            value |= static_cast<uint32_t>(byte) << shift;
            shift += 8;
        }
        return value;
    }

    // The records of the pass as the receiver reads them from the FIFO.
    PassRead ReadPass() {
        PassRead read;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        try {
            // Words before the header record are skipped. After it come the line count, the scale,
            // and then four words per point until the end record.
            while (ReadWord(deadline) != QRN_RECORD_PASS_HEADER) {
            }
            read.header = true;
            read.lines = ReadWord(deadline);
            read.scale = ReadWord(deadline);
            for (;;) {
                const uint32_t x = ReadWord(deadline);
                if (x == QRN_RECORD_PASS_END) {
                    read.ended = true;
                    break;
                }
                QrnSimPoint point;
                point.x = static_cast<int>(x);
                point.y = static_cast<int>(ReadWord(deadline));
                point.z = static_cast<int>(ReadWord(deadline));
                point.valid = ReadWord(deadline) != 0;
                read.points.push_back(point);
            }
        } catch (CAbortIOPortException* e) {
            // The exception arrives as a pointer and is released with Delete once its code has
            // been read.
            read.abortCode = e->GetCode();
            e->Delete();
        }
        return read;
    }

    std::vector<QrnSimPoint> Measured() const {
        std::vector<QrnSimPoint> points;
        // The simulator's lines are flattened into one list, to match the point order in the FIFO.
        for (const auto& line : m_sim->StreamedLines())
            points.insert(points.end(), line.begin(), line.end());
        return points;
    }

    void ExpectAllPoints(const PassRead& read) {
        EXPECT_TRUE(read.header);
        EXPECT_TRUE(read.ended);
        EXPECT_EQ(read.abortCode, 0);
        const std::vector<QrnSimPoint> measured = Measured();
        ASSERT_EQ(read.points.size(), measured.size());
        for (size_t i = 0; i < measured.size(); ++i) {
            const QrnSimPoint& a = read.points[i];
            const QrnSimPoint& b = measured[i];
            // The assertion stops at the first mismatched point and prints both versions of it.
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.valid == b.valid)
                << "point " << i << ": " << a.x << "," << a.y << "," << a.z << " against " << b.x
                << "," << b.y << "," << b.z;
        }
    }

    void TearDown() override {
        m_port.Close();
        // m_sim is empty when Start never ran.
        if (m_sim)
            m_sim->Stop();
    }

    static constexpr int kReadTimeoutMs = 300;
    QrnSimConfig m_config;
    std::unique_ptr<CQrnSimulator> m_sim;
    CIOPortQRN m_port;
    // m_cmd is declared after m_port, so it is constructed once the port exists.
    CFirmCmdQRN m_cmd{&m_port};
    ScriptedMessageBox m_boxes;
};

TEST_F(QRNPortOnSim, WholePassIsAcknowledgedPacketByPacket) {
    Start();
    StartPass();
    const PassRead read = ReadPass();
    ExpectAllPoints(read);
    // 11 lines of 100 points each give 1100 points.
    EXPECT_EQ(read.lines, 11u);
    EXPECT_EQ(read.scale, 1u);
    EXPECT_EQ(read.points.size(), 1100u);
    // One ESC G is expected for each packet the simulator sent, with no resend requests.
    EXPECT_TRUE(m_sim->WaitForCommand("\x1bG", m_sim->PacketsSent(), 3000));
    EXPECT_EQ(m_sim->CountCommand("\x1b"
                                  "D"),
              0);
    EXPECT_EQ(m_sim->PassesCompleted(), 1);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

struct FormatCase {
    const char* name;
    bool bigEndian;
    int width;
    int packetSize;
    int invalidEvery;
};

// Gives each case its name in gtest's output.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class QRNPortFormats : public QRNPortOnSim, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(QRNPortFormats, EveryFormatGivesTheMeasuredPoints) {
    QrnSimConfig config;
    config.bigEndian = GetParam().bigEndian;
    config.sampleWidth = GetParam().width;
    config.packetSize = GetParam().packetSize;
    config.invalidEvery = GetParam().invalidEvery;
    Start(config);
    // A narrower window (900 to 2700, y from 10 to 95) with pitch 40,20 and direction SD2 is used
    // for every format.
    StartPass("IW2,900,10,0,2700,95,5080;", "PT40,20;", "SD2;");
    ExpectAllPoints(ReadPass());
}

// The cases cover both byte orders, 2- and 4-byte samples, packet sizes from 58 to 512, and
// different spacings of invalid points.
INSTANTIATE_TEST_SUITE_P(Formats, QRNPortFormats,
                         ::testing::Values(FormatCase{"LittleTwo", false, 2, 58, 0},
                                           FormatCase{"BigTwo", true, 2, 128, 9},
                                           FormatCase{"LittleFour", false, 4, 64, 4},
                                           FormatCase{"BigFour", true, 4, 512, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QRNPortOnSim, BadChecksAreAskedAgainAndNoPointIsLost) {
    QrnSimConfig config;
    config.badCheckEvery = 3;
    Start(config);
    StartPass();
    ExpectAllPoints(ReadPass());
    EXPECT_GT(m_sim->CountCommand("\x1b"
                                  "D"),
              3);
}

TEST_F(QRNPortOnSim, APacketThatStaysBadIsGivenUpAfterTheResendLimit) {
    QrnSimConfig config;
    config.badCheckAlways = true;
    Start(config);
    StartPass();
    const PassRead read = ReadPass();
    EXPECT_FALSE(read.header) << "no bad packet is decoded";
    // The packet is never decoded: the reading ends as READ_ABORTED, and a single box with the
    // stop icon is shown.
    EXPECT_EQ(read.abortCode, CAbortIOPortException::READ_ABORTED);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), kScanInterrupted);
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, MB_ICONSTOP);
    // After the pass the reader takes the packet sent once more and answers
    // it, so that the machine can finish: every ESC D came before that ESC G.
    EXPECT_TRUE(m_sim->WaitForCommand("\x1bG", 1, 5000));
    // ESC D is sent QRN_MAX_PACKET_RESENDS + 1 times, one more than the limit, before the reader
    // gives up.
    EXPECT_EQ(m_sim->CountCommand("\x1b"
                                  "D"),
              QRN_MAX_PACKET_RESENDS + 1);
}

struct StallCase {
    const char* name;
    int continueStatus;
    bool restBeforeReply;
    bool wholeAfterReply;
    // continueStatus is the status the simulator answers to ESC S. The two flags set whether the
    // rest of the packet comes before that answer and whether the whole packet is sent again after
    // it.
    bool shown; // "Scanning was interrupted." at every stall
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class QRNPortStalls : public QRNPortOnSim, public ::testing::WithParamInterface<StallCase> {};

TEST_P(QRNPortStalls, StreamGoesOnAfterTheStatus) {
    QrnSimConfig config;
    config.stallEvery = 4;
    config.continueStatus = GetParam().continueStatus;
    config.restBeforeReply = GetParam().restBeforeReply;
    config.wholeAfterReply = GetParam().wholeAfterReply;
    Start(config);
    // A window up to y = 30 keeps the pass at 4 lines. Every 4th packet stalls.
    StartPass("IW2,0,0,0,3600,30,5080;");
    ExpectAllPoints(ReadPass());
    EXPECT_GT(m_sim->CountCommand("\x1bS"), 0);
    EXPECT_EQ(m_sim->CountCommand("\x1b"
                                  "C"),
              0);
    // Each ESC S marks one stall, so when a case shows a box, the box count must equal the stall
    // count.
    const size_t stalls = static_cast<size_t>(m_sim->CountCommand("\x1bS"));
    EXPECT_EQ(m_boxes.Calls().size(), GetParam().shown ? stalls : 0u);
    if (GetParam().shown) {
        EXPECT_STREQ(m_boxes.LastText(), kScanInterrupted);
    }
}

// Statuses 2 and 1 let the stream go on silently. Status 4 shows the interruption box at each
// stall, but the pass still completes.
INSTANTIATE_TEST_SUITE_P(
    Replies, QRNPortStalls,
    ::testing::Values(StallCase{"EndOfDataThenRest", 2, false, false, false},
                      StallCase{"RestThenEndOfData", 2, true, false, false},
                      StallCase{"BusyThenRest", 1, false, false, false},
                      StallCase{"BusyThenWholePacketAgain", 1, false, true, false},
                      StallCase{"RefusedIsShownAndTheStreamGoesOn", 4, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QRNPortOnSim, ResendAnswerRepeatsTheLastAnswerEitherWayTheMachineGoesOn) {
    // Start replaces the simulator, so each round closes the port and stops the simulator itself,
    // and TearDown covers only the last round.
    for (bool askAgain : {false, true}) {
        SCOPED_TRACE(askAgain ? "asked again" : "packet at once");
        QrnSimConfig config;
        config.stallEvery = 5;
        config.stallReply = QrnSimStallReply::RESEND;
        config.askAgainAfterResend = askAgain;
        Start(config);
        StartPass("IW2,0,0,0,3600,30,5080;");
        ExpectAllPoints(ReadPass());
        EXPECT_GT(m_sim->CountCommand("\x1bS"), 0);
        EXPECT_TRUE(m_boxes.Calls().empty());
        m_port.Close();
        m_sim->Stop();
    }
}

TEST_F(QRNPortOnSim, ReadyStatusInTheStreamEndsThePass) {
    // Either ready status arriving in the stream ends the reading as READ_ABORTED, without the end
    // record and without a box.
    for (int status : {32, 33}) {
        QrnSimConfig config;
        config.stallEvery = 3;
        config.stallReply = QrnSimStallReply::END;
        config.endStatus = status;
        Start(config);
        StartPass();
        const PassRead read = ReadPass();
        EXPECT_FALSE(read.ended) << status;
        EXPECT_EQ(read.abortCode, CAbortIOPortException::READ_ABORTED) << status;
        EXPECT_TRUE(m_boxes.Calls().empty());
        m_port.Close();
        m_sim->Stop();
    }
}

TEST_F(QRNPortOnSim, SilentMachineIsAUserAbortShownOnce) {
    QrnSimConfig config;
    config.stallEvery = 2;
    config.stallReply = QrnSimStallReply::SILENT;
    Start(config);
    StartPass();
    const PassRead read = ReadPass();
    EXPECT_FALSE(read.ended);
    // Silence is reported as a user abort: the reader sends ESC C and shows one box with the stop
    // icon.
    EXPECT_EQ(read.abortCode, CAbortIOPortException::USER_ABORT);
    EXPECT_TRUE(m_sim->WaitForCommand("\x1b"
                                      "C",
                                      1, 2000))
        << "the reader stops the machine";
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), kScanInterrupted);
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, MB_ICONSTOP);
    // The flag is used up: a further read only reports the ended reading.
    try {
        // Once the abort has been reported, the next read throws READ_ABORTED instead, and no
        // second box appears.
        m_port.ReadByte();
        ADD_FAILURE() << "the reading stays ended";
    } catch (CAbortIOPortException* e) {
        EXPECT_EQ(e->GetCode(), CAbortIOPortException::READ_ABORTED);
        e->Delete();
    }
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

TEST_F(QRNPortOnSim, PacketSizeTooSmallForTheHeaderIsRefused) {
    QrnSimConfig config;
    // A packet size of 50 leads to one box and a READ_ABORTED reading before any header is read.
    config.packetSize = 50;
    Start(config);
    StartPass();
    const PassRead read = ReadPass();
    EXPECT_FALSE(read.header);
    EXPECT_EQ(read.abortCode, CAbortIOPortException::READ_ABORTED);
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

TEST_F(QRNPortOnSim, PlainReadTimesOutWithMinusOneAndAClosedPortThrows) {
    Start();
    ASSERT_TRUE(m_port.Open());
    const auto start = Clock::now();
    // An open port with no data returns -1 after about the read timeout; 20 ms of slack allow for
    // timer granularity.
    EXPECT_EQ(m_port.ReadByte(), -1);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kReadTimeoutMs - 20));
    m_port.Close();
    try {
        m_port.ReadByte();
        ADD_FAILURE() << "a closed port cannot be read";
    } catch (CAbortIOPortException* e) {
        // Reading a closed port throws instead of returning -1.
        EXPECT_EQ(e->GetCode(), CAbortIOPortException::PORT_CLOSED);
        e->Delete();
    }
}

TEST_F(QRNPortOnSim, PacketInfoGoesBackToThePlainValues) {
    Start();
    const int info[3] = {0, 128, 38400};
    ASSERT_TRUE(m_port.SetPacketInfo(info));
    // ResetPacketInfo restores packet size 50 and 9600 baud in the packet info and in the port's
    // own settings.
    ASSERT_TRUE(m_port.ResetPacketInfo());
    EXPECT_EQ(m_port.GetPacketInfo()[1], 50);
    EXPECT_EQ(m_port.GetPacketInfo()[2], 9600);
    tagIOPORT_SETTINGS settings;
    m_port.GetState(&settings);
    EXPECT_EQ(settings.nBaudRate, 9600);
}

} // namespace
