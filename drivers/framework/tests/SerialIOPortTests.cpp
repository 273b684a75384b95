// The framework's serial port with its reader thread, played against a
// pseudo-terminal whose master side acts as the machine.
#include "drivers/framework/IOPortException.h"
#include "drivers/framework/IOPortSkavoBase.h"
#include "drivers/framework/SerialIOPort.h"
#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/system/SerialPort.h"
#include "platform/core/tests/BlockedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs fn and returns the code of the CAbortIOPortException it throws, or 0.
template <class Fn> int AbortCode(Fn fn) {
    try {
        fn();
    } catch (CAbortIOPortException* e) {
        int code = e->GetCode();
        // The exception arrives as a pointer, so the handler takes its code and then frees it with
        // Delete. Other exception types pass through.
        e->Delete();
        return code;
    }
    return 0;
}

// Starts from the port's current settings and changes only the name, read timeout, baud and write
// constant, so every other field keeps its value. An ASSERT failure here returns from this helper
// only.
void Configure(IIOPort& port, const std::string& path, int readTimeout, int baud = 9600,
               int writeConst = 1000) {
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(port.GetState(&settings));
    // Copies at most IOPORT_NAME_SIZE - 1 bytes, so the last byte of the name field stays as
    // GetState left it.
    std::strncpy(settings.szPortName, path.c_str(), IOPORT_NAME_SIZE - 1);
    settings.nReadTimeout = readTimeout;
    settings.nBaudRate = baud;
    settings.nWriteTimeoutConst = writeConst;
    ASSERT_TRUE(port.SetState(&settings));
}

// The serial port with its receive FIFO in view, to wait for its reader.
class CWatchedSerialIOPort : public CSerialIOPort {
public:
    using CSerialIOPort::GetFifo;
};

class SerialIOPortOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        // The 150 ms read timeout is the one the timeout test measures.
        Configure(m_port, m_device.SlavePath(), 150);
        ASSERT_TRUE(m_port.Open());
    }

    std::string ReadText(int n) {
        std::string text;
        // Stops early when ReadByte gives -1 after a read timeout, so the text can be shorter than
        // n.
        while (static_cast<int>(text.size()) < n) {
            int c = m_port.ReadByte();
            if (c < 0)
                break;
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

    CPseudoTerminal m_device;
    CWatchedSerialIOPort m_port;
};

TEST_F(SerialIOPortOnPty, CommandAndAnswerTravelThroughTheReader) {
    EXPECT_TRUE(m_port.IsOpen());
    EXPECT_EQ(m_port.Write("F;"), 2);
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "F;");
    ASSERT_TRUE(m_device.Write("V105 VEK-8;"));
    EXPECT_EQ(ReadText(11), "V105 VEK-8;");
}

TEST_F(SerialIOPortOnPty, ReadByteGivesMinusOneAfterTheReadTimeout) {
    auto start = Clock::now();
    EXPECT_EQ(m_port.ReadByte(), -1);
    // The bound sits 10 ms below the 150 ms timeout from SetUp. After the timeout, Read gives 0
    // rather than throwing.
    EXPECT_GE(Clock::now() - start, 140ms);
    char buffer[4];
    EXPECT_EQ(m_port.Read(buffer, 4), 0);
}

TEST_F(SerialIOPortOnPty, AbortMakesAWaitingReaderThrow) {
    // A 60 s read timeout means only Abort can end the reader's wait within the test.
    Configure(m_port, m_device.SlavePath(), 60000);
    int code = 0;
    BlockedThread consumer([&] { code = AbortCode([&] { m_port.ReadByte(); }); });
    EXPECT_TRUE(consumer.WaitUntilBlocked()) << "the reader waits for input";
    auto start = Clock::now();
    EXPECT_TRUE(m_port.Abort());
    consumer.Join();
    EXPECT_EQ(code, CAbortIOPortException::READ_ABORTED);
    // Shows that Abort, not the 60 s timeout, woke the reader.
    EXPECT_LT(Clock::now() - start, 30s) << "the reader waited on";
    // The port stays open without a reader; reading keeps failing until it
    // is closed or reopened.
    EXPECT_TRUE(m_port.IsOpen());
    // While the port is open after an abort, reads throw READ_ABORTED. After Close, ReadByte and
    // Read both throw PORT_CLOSED.
    EXPECT_EQ(AbortCode([&] { m_port.ReadByte(); }), CAbortIOPortException::READ_ABORTED);
    EXPECT_TRUE(m_port.Close());
    EXPECT_EQ(AbortCode([&] { m_port.ReadByte(); }), CAbortIOPortException::PORT_CLOSED);
    char buffer[2];
    EXPECT_EQ(AbortCode([&] { m_port.Read(buffer, 2); }), CAbortIOPortException::PORT_CLOSED);
}

TEST_F(SerialIOPortOnPty, ReadLineSplitsAtCrLfLfAndNul) {
    // The explicit length of 32 makes the embedded NUL and the text after it get written. A string
    // built from the bare literal would stop at the NUL.
    ASSERT_TRUE(m_device.Write(std::string("first\r\nsecond\nthird\0toolongline\n", 32)));
    char line[8];
    EXPECT_EQ(m_port.ReadLine(line, sizeof line), 5);
    EXPECT_STREQ(line, "first");
    EXPECT_EQ(m_port.ReadLine(line, sizeof line), 6);
    EXPECT_STREQ(line, "second");
    EXPECT_EQ(m_port.ReadLine(line, sizeof line), 5);
    EXPECT_STREQ(line, "third");
    // The 8-byte buffer holds 7 characters plus the terminator, so "toolongline" comes back cut to
    // "toolong" with a return of 7.
    EXPECT_EQ(m_port.ReadLine(line, sizeof line), 7);
    EXPECT_STREQ(line, "toolong");
}

// Purges and closes right after a write must not cut the command.
TEST_F(SerialIOPortOnPty, PurgeAndCloseAfterWriteKeepEveryWrittenByte) {
    // The command goes out 201 times: 200 times with a Purge after each, then once right before
    // Close. The device thread reads up to 201 command lengths within 2000 ms, so every copy must
    // arrive for the strings to match.
    const std::string command = "W0,0,12192,8128;Z0;X40;Y40;D1;";
    const int rounds = 200;
    std::string received;
    // The device side reads while the port writes, so output drains and the writes do not stall.
    std::thread device([&] {
        received = m_device.ReadUpTo(static_cast<int>(command.size()) * (rounds + 1), 2000);
    });
    for (int i = 0; i < rounds; ++i) {
        ASSERT_EQ(m_port.Write(command.c_str()), static_cast<int>(command.size()));
        ASSERT_TRUE(m_port.Purge());
    }
    ASSERT_EQ(m_port.Write(command.c_str()), static_cast<int>(command.size()));
    ASSERT_TRUE(m_port.Close());
    device.join();
    std::string expected;
    for (int i = 0; i <= rounds; ++i)
        expected += command;
    EXPECT_EQ(received, expected);
}

TEST_F(SerialIOPortOnPty, PurgeDropsUnreadInput) {
    ASSERT_TRUE(m_device.Write("old"));
    // WaitForData returning 1 shows the reader thread has moved the input into the FIFO. A count
    // of 3 shows all of "old" is there before Purge runs.
    ASSERT_EQ(m_port.GetFifo().WaitForData(60000), 1) << "the reader took the input";
    EXPECT_EQ(m_port.GetFifo().GetCount(), 3);
    EXPECT_TRUE(m_port.Purge());
    ASSERT_TRUE(m_device.Write("new"));
    // Only "new" comes back, so Purge dropped the three buffered bytes.
    EXPECT_EQ(ReadText(3), "new");
}

TEST_F(SerialIOPortOnPty, SecondOpenIsRefusedAndReopenWorks) {
    // SetUp already opened the port, so a second Open fails. Close also succeeds when the port is
    // already closed. A closed port writes 0 bytes and refuses Purge.
    EXPECT_FALSE(m_port.Open());
    EXPECT_TRUE(m_port.Close());
    EXPECT_TRUE(m_port.Close());
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(m_port.Write("x"), 0);
    EXPECT_FALSE(m_port.Purge());
    ASSERT_TRUE(m_port.Open());
    ASSERT_TRUE(m_device.Write("ok"));
    EXPECT_EQ(ReadText(2), "ok");
}

// A write that cannot leave (nobody reads the device side) ends after its
// time-out with the bytes written so far; a second writer waits at most
// 1000 ms for the first and then gives up with 0.
TEST(SerialIOPortWrite, StalledWriteTimesOutAndBlocksOtherWritersOneSecond) {
    CPseudoTerminal device;
    ASSERT_TRUE(device.Create());
    CSerialIOPort port;
    // A 1 MiB write at 115200 baud with a 1500 ms write constant, to a device side that nobody
    // reads.
    Configure(port, device.SlavePath(), 100, 115200, 1500);
    ASSERT_TRUE(port.Open());
    std::vector<char> big(1 << 20, 'x');
    int written = -1;
    std::atomic<bool> firstEnded{false};
    auto start = Clock::now();
    BlockedThread first([&] {
        written = port.WriteData(big.data(), static_cast<int>(big.size()));
        firstEnded = true;
    });
    ASSERT_TRUE(first.WaitUntilBlocked()) << "the first write stalls";
    auto secondStart = Clock::now();
    EXPECT_EQ(port.Write("C;"), 0);
    auto secondWait = Clock::now() - secondStart;
    // The 900 ms bound sits just under the 1000 ms that the second writer waits for the first.
    EXPECT_GE(secondWait, 900ms);
    EXPECT_FALSE(firstEnded) << "the second writer gave up while the first still wrote";
    first.Join();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(big.size()));
    // The whole run lasts at least 1400 ms, close to the 1500 ms write constant of the stalled
    // write.
    EXPECT_GE(Clock::now() - start, 1400ms);
}

TEST(SerialIOPortWrite, TimeoutPerPendingPart) {
    CSerialIOPort port;
    struct Case {
        int baud;
        int writeConst;
        int bytes;
        DWORD expected;
    };
    // At 9600 baud each pending byte adds 2 ms: 2 bytes give 1004 and 4096 give 9192. 100000 bytes
    // also give 9192, so only 4096 bytes count. At 4800 a byte adds 4 ms and at 19200 it adds 1
    // ms. At 115200 the per-byte part rounds to 0, and 0 bytes give just the constant.
    const Case cases[] = {
        {9600, 1000, 2, 1004},  {9600, 1000, 4096, 9192}, {9600, 1000, 100000, 9192},
        {4800, 1000, 10, 1040}, {19200, 500, 100, 600},   {115200, 1000, 4096, 1000},
        {9600, 1000, 0, 1000},
    };
    for (const Case& c : cases) {
        // WriteTimeout works from the settings alone, so the name needs no device and the port
        // stays closed.
        Configure(port, "COM1", 100, c.baud, c.writeConst);
        EXPECT_EQ(port.WriteTimeout(c.bytes), c.expected) << c.baud << " " << c.bytes;
    }
}

TEST(SerialIOPortOpen, RefusesZeroOrUnsupportedBaudAndMissingDevices) {
    CPseudoTerminal device;
    ASSERT_TRUE(device.Create());
    CSerialIOPort port;
    // A zero, negative or unsupported baud makes Open fail and leaves the port closed. A missing
    // device path fails too, and the same device with 9600 baud then opens.
    for (int baud : {0, -9600, 12345}) {
        Configure(port, device.SlavePath(), 100, baud);
        EXPECT_FALSE(port.Open()) << baud;
        EXPECT_FALSE(port.IsOpen());
    }
    Configure(port, "/nonexistent/tty", 100);
    EXPECT_FALSE(port.Open());
    Configure(port, device.SlavePath(), 100, 9600);
    EXPECT_TRUE(port.Open());
}

TEST(SerialIOPortSettings, DefaultsAndPortName) {
    CSerialIOPort port;
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(port.GetState(&settings));
    EXPECT_EQ(settings.nSize, 304);
    EXPECT_STREQ(settings.szPortName, "COM1");
    EXPECT_EQ(settings.nReadTimeout, 10000);
    EXPECT_EQ(settings.nWriteTimeoutConst, 1000);
    EXPECT_EQ(settings.nReserved[0], 1);
    EXPECT_EQ(settings.nReserved[1], 1);
    EXPECT_EQ(settings.nBaudRate, 9600);
    EXPECT_EQ(settings.nDataBits, 8);
    EXPECT_EQ(settings.nParity, 0);
    EXPECT_EQ(settings.nStopBits, 0);
    EXPECT_EQ(settings.bXonXoff, 0);
    EXPECT_EQ(settings.bHardwareFlow, 1);

    std::string longName(400, 'a');
    // A 400-character name is accepted but stored cut to IOPORT_NAME_SIZE - 1 characters.
    EXPECT_TRUE(port.SetPortName(longName.c_str()));
    ASSERT_TRUE(port.GetState(&settings));
    EXPECT_EQ(std::strlen(settings.szPortName), static_cast<size_t>(IOPORT_NAME_SIZE - 1));
    EXPECT_TRUE(port.SetPortName("/dev/ttyUSB0"));
    ASSERT_TRUE(port.GetState(&settings));
    EXPECT_STREQ(settings.szPortName, "/dev/ttyUSB0");
}

class ListedPorts : public CSerialIOPort {
public:
    explicit ListedPorts(std::vector<std::string> names) : m_names(std::move(names)) {}

protected:
    // Replaces the system port list with a fixed one, so GetPortNames sees only the test's names.
    std::vector<std::string> ListSystemPorts() override { return m_names; }

private:
    std::vector<std::string> m_names;
};

TEST(SerialIOPortNames, SortedByNumberWithSizeAndCount) {
    ListedPorts port({"COM10", "COM2", "COM1"});
    int count = -7;
    // With a null buffer the call returns the size needed and leaves count alone: 16 bytes is
    // "COM1", "COM2" and "COM10", each with its NUL (5 + 5 + 6).
    EXPECT_EQ(port.GetPortNames(nullptr, 0, &count), 16);
    EXPECT_EQ(count, -7);
    char buffer[32];
    // The names are sorted by number, so COM2 comes before COM10.
    EXPECT_EQ(port.GetPortNames(buffer, sizeof buffer, &count), 16);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer, 16), std::string("COM1\0COM2\0COM10\0", 16));
    // A short buffer gets the first bytes only.
    EXPECT_EQ(port.GetPortNames(buffer, 7, &count), 7);
    EXPECT_EQ(std::string(buffer, 7), std::string("COM1\0CO", 7));
}

TEST(SerialIOPortNames, NormalisedDeduplicatedAndOthersDropped) {
    // "COM3:" and "COM3" merge into one "COM3". LPT1, COMX, the bare "/dev/" and the COM numbers
    // past the int range are dropped. The tty names are also sorted by number, and they come
    // before the COM name: 13 + 14 + 5 = 32 bytes.
    ListedPorts port({"COM3:", "LPT1", "COM3", "/dev/ttyUSB10", "/dev/ttyUSB2", "COMX", "/dev/",
                      "COM4294967299", "COM99999999999:"});
    char buffer[64];
    int count = 0;
    int size = port.GetPortNames(buffer, sizeof buffer, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer, size), std::string("/dev/ttyUSB2\0/dev/ttyUSB10\0COM3\0", 32));
}

// The port list keeps a COM-style name exactly when the serial line opens
// it as a built-in port: the two follow one rule.
TEST(SerialIOPortNames, KeptComNamesAreThoseTheSerialLineOpens) {
    const struct {
        const char* name;
        const char* kept; // null when the name is dropped
    } cases[] = {
        {"COM1", "COM1"},
        {"COM3:", "COM3"},
        {"COM12:x", "COM12"},
        {"COM2147483647", "COM2147483647"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"COM1x", nullptr},
        {"COM0", nullptr},
        {"COM-3", nullptr},
        {"COM+1", nullptr},
        {"COM 1", nullptr},
        {"COM01", nullptr},
        {"COM:", nullptr},
        {"COM2147483648", nullptr},
        {"LPT1", nullptr},
        {"/dev/", nullptr},
    };
    CSerialIOPort port;
    for (const auto& c : cases) {
        std::string name = c.name;
        // Rewrites the name in place and returns whether it is kept. A dropped name is not
        // compared after the call.
        const BOOL kept = port.NormalizePortName(name);
        EXPECT_EQ(kept, c.kept != nullptr) << c.name;
        if (c.kept == nullptr) {
            continue;
        }
        EXPECT_EQ(name, c.kept) << c.name;
        // A kept COM name is one the serial line takes for a built-in port.
        if (name.rfind("COM", 0) == 0) {
            // DevicePath must map every kept COM name to a /dev/ttyS path.
            EXPECT_EQ(CSerialPort::DevicePath(name.c_str()).rfind("/dev/ttyS", 0), 0U) << c.name;
        }
    }
}

// A family port whose packet watcher turns every received byte b into the
// word b * 0x01010101 and acknowledges it.
class FakeAck : public CFirmCmdBase {
public:
    BOOL SetupArea(const tagSCAN_AREA*, const tagSCANMODEINFO*, const char*, int) override {
        return TRUE;
    }
    BOOL StartScan() override { return TRUE; }
    BOOL Cancel() override { return TRUE; }
    BOOL SetViewStat(int) override { return TRUE; }
    BOOL MoveSensor(const int*, BOOL) override { return TRUE; }
    // Acknowledges by writing "O;" to the port, and returns true when both bytes left.
    BOOL AckPacket() override { return m_pPort->Write("O;") == 2; }
    BOOL NakPacket() override { return TRUE; }
    BOOL SetScanWindow(int, const int*, const tagSCANMODEINFO*, const char*) override {
        return TRUE;
    }
    BOOL SetPitch(const int*) override { return TRUE; }
    BOOL SetScanDirection(int) override { return TRUE; }
    IIOPort* m_pPort = nullptr;
};

class WordPort : public CIOPortSkavoBase {
public:
    // Each call makes a new FakeAck bound to this port and counts it, so the test can see that
    // restarting the reader reuses one object.
    CFirmCmdBase* CreateFirmCmd() override {
        auto* ack = new FakeAck;
        ack->m_pPort = this;
        ++m_nAckObjects;
        return ack;
    }
    COMMWATCHPROC GetWatchThreadProc() override { return &Watch; }
    int m_nAckObjects = 0;

private:
    static void Watch(CCommWatchParam* param) {
        auto* skavo = static_cast<CCommWatchParamSkavo*>(param);
        BYTE byte;
        while (param->ShouldRun()) {
            // A read that does not give exactly one byte is retried while the watcher should run.
            if (ReadCommAvailable(param, &byte, 1) != 1)
                continue;
            skavo->m_pAckNak->AckPacket();
            BYTE word[4] = {byte, byte, byte, byte};
            // The watcher ends if the FIFO refuses the word.
            if (!param->m_pState->fifo.Append(word, 4))
                break;
        }
    }
};

TEST(IOPortSkavoBase, PacketReaderAcknowledgesAndReadDwordIsLittleEndian) {
    CPseudoTerminal device;
    ASSERT_TRUE(device.Create());
    WordPort port;
    // A closed port has no reader to start, so StartReader fails.
    EXPECT_FALSE(port.StartReader(TRUE)) << "a closed port has no reader to start";
    Configure(port, device.SlavePath(), 200);
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.StartReader(TRUE));
    ASSERT_TRUE(device.Write("\x01\x7f"));
    // A byte repeated four times reads the same in any byte order. The two bytes also produce two
    // acknowledges, "O;O;".
    EXPECT_EQ(port.ReadDword(), 0x01010101u);
    EXPECT_EQ(port.ReadDword(), 0x7f7f7f7fu);
    EXPECT_EQ(device.ReadUpTo(4, 1000), "O;O;");
    // Restarting keeps the one acknowledge object; the plain reader passes
    // bytes through: 0x04 0x03 0x02 0x01 is 0x01020304.
    ASSERT_TRUE(port.StartReader(TRUE));
    ASSERT_TRUE(port.StartReader(FALSE));
    EXPECT_EQ(port.m_nAckObjects, 1);
    ASSERT_TRUE(device.Write("\x04\x03\x02\x01"));
    EXPECT_EQ(port.ReadDword(), 0x01020304u);
}

TEST(IOPortSkavoBase, SetPacketInfoSetsTheBaudAndReopensAnOpenPort) {
    CPseudoTerminal device;
    ASSERT_TRUE(device.Create());
    WordPort port;
    Configure(port, device.SlavePath(), 200);
    // The third element is the baud rate and the second is read back by GetPacketInfo. On a closed
    // port the call changes the settings and does not open the port.
    const int info[3] = {0, 50, 19200};
    EXPECT_TRUE(port.SetPacketInfo(info));
    EXPECT_FALSE(port.IsOpen());
    tagIOPORT_SETTINGS settings;
    port.GetState(&settings);
    EXPECT_EQ(settings.nBaudRate, 19200);
    EXPECT_EQ(port.GetPacketInfo()[1], 50);

    ASSERT_TRUE(port.Open());
    const int fast[3] = {0, 50, 115200};
    // On an open port the new baud is applied by reopening the port, which stays open.
    EXPECT_TRUE(port.SetPacketInfo(fast));
    EXPECT_TRUE(port.IsOpen());
    port.GetState(&settings);
    EXPECT_EQ(settings.nBaudRate, 115200);

    // A zero baud rate cannot be set on the line: the reopening fails.
    const int none[3] = {0, 50, 0};
    EXPECT_FALSE(port.SetPacketInfo(none));
    // The failed reopen leaves the port closed.
    EXPECT_FALSE(port.IsOpen());
}

} // namespace
