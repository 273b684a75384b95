// Serial port over termios, exercised on pseudo-terminal pairs: the test plays
// the device on the master side.
#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/system/SerialPort.h"

#include "BlockedThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class SerialPortOnPty : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so each test runs only with a fresh
    // pseudo-terminal and the port open on its slave side.
    void SetUp() override {
        ASSERT_TRUE(m_pty.Create());
        ASSERT_TRUE(m_port.Open(m_pty.SlavePath().c_str()));
    }

    // Reads in chunks of at most 64 bytes until n bytes arrive or a Read returns 0 or less. The
    // result can therefore be shorter than n, and the timeout applies to each Read, not to the
    // whole loop.
    std::string ReadFromPort(int n, DWORD timeoutMs) {
        std::string text;
        char chunk[64];
        while (static_cast<int>(text.size()) < n) {
            const int wanted = std::min<int>(n - static_cast<int>(text.size()), sizeof chunk);
            int got = m_port.Read(chunk, wanted, timeoutMs);
            if (got <= 0)
                break;
            text.append(chunk, static_cast<size_t>(got));
        }
        return text;
    }

    CPseudoTerminal m_pty;
    CSerialPort m_port;
};

TEST_F(SerialPortOnPty, BytesTravelBothWaysUnchanged) {
    // Raw mode: CR, LF, NUL, XON/XOFF and bytes with the high bit pass as they are.
    const std::string binary("A\r\n\0\x11\x13\xff;", 8);
    // The 8 bytes are A, CR, LF, NUL, 0x11, 0x13, 0xFF and ';'; the explicit length keeps the NUL.
    ASSERT_EQ(m_port.Write(binary.data(), 8, 1000), 8);
    EXPECT_EQ(m_pty.ReadUpTo(8, 1000), binary);

    ASSERT_TRUE(m_pty.Write(binary));
    EXPECT_EQ(ReadFromPort(8, 1000), binary);
}

TEST_F(SerialPortOnPty, BytesWaitingCountsUnreadInput) {
    EXPECT_EQ(m_port.BytesWaiting(), 0);
    ASSERT_TRUE(m_pty.Write("hello"));
    // Bytes written on the master are not at once readable on the slave; waiting first keeps
    // BytesWaiting from racing the write.
    ASSERT_TRUE(m_pty.WaitUntilProgramCanRead(60000));
    EXPECT_EQ(m_port.BytesWaiting(), 5);
    EXPECT_EQ(ReadFromPort(5, 100), "hello");
    EXPECT_EQ(m_port.BytesWaiting(), 0);
}

TEST_F(SerialPortOnPty, ReadReturnsZeroAfterTimeout) {
    char c;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_port.Read(&c, 1, 80), 0);
    // 70 ms leaves some clock slack below the 80 ms timeout; no upper bound is checked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 70ms);
}

TEST_F(SerialPortOnPty, AbortUnblocksAWaitingReadUntilReset) {
    // result starts at 1, a value the read does not return here, so an unchanged value would show
    // the reader never finished.
    int result = 1;
    BlockedThread reader([&] {
        char c;
        result = m_port.Read(&c, 1, 60000);
    });
    // Waiting until the thread blocks makes the Abort hit a read already in progress rather than
    // one not yet started.
    EXPECT_TRUE(reader.WaitUntilBlocked()) << "the read waits for input";
    auto start = std::chrono::steady_clock::now();
    m_port.Abort();
    reader.Join();
    EXPECT_EQ(result, SERIAL_READ_ABORTED);
    // 30 s is far below the read's 60000 ms timeout, so passing shows the abort ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the read waited on";

    // The abort stays pending for later reads until it is reset.
    char c;
    // Even a 10 ms read with no input reports the abort instead of returning 0.
    EXPECT_EQ(m_port.Read(&c, 1, 10), SERIAL_READ_ABORTED);
    m_port.ResetAbort();
    ASSERT_TRUE(m_pty.Write("x"));
    EXPECT_EQ(m_port.Read(&c, 1, 1000), 1);
    EXPECT_EQ(c, 'x');
}

TEST_F(SerialPortOnPty, PurgeInputDropsOnlyUnreadInput) {
    ASSERT_TRUE(m_pty.Write("stale"));
    ASSERT_TRUE(m_pty.WaitUntilProgramCanRead(60000));
    EXPECT_EQ(m_port.BytesWaiting(), 5);
    EXPECT_TRUE(m_port.PurgeInput());
    EXPECT_EQ(m_port.BytesWaiting(), 0);
    ASSERT_TRUE(m_pty.Write("fresh"));
    EXPECT_EQ(ReadFromPort(5, 1000), "fresh");
}

// A purge right after a write must not lose any byte of the write: on a
// pseudo-terminal an output purge drops a large part of a command written
// just before it.
TEST_F(SerialPortOnPty, PurgeAfterWriteNeverLosesWrittenBytes) {
    // The command is 32 bytes, so 300 rounds send 9600 bytes; the device thread reads all of them
    // at the same time so output does not back up.
    const std::string command = "S0,0,400,12192,8128,5200;P40,40;";
    const int rounds = 300;
    std::string received;
    std::thread device(
        [&] { received = m_pty.ReadUpTo(static_cast<int>(command.size()) * rounds, 2000); });
    for (int i = 0; i < rounds; ++i) {
        ASSERT_EQ(m_port.Write(command.data(), static_cast<int>(command.size()), 1000),
                  static_cast<int>(command.size()));
        // Only the input is purged, each time right after a write, which is the case in which the
        // written bytes must all arrive.
        ASSERT_TRUE(m_port.PurgeInput());
    }
    device.join();
    ASSERT_EQ(received.size(), command.size() * rounds);
    for (int i = 0; i < rounds; ++i)
        ASSERT_EQ(received.compare(i * command.size(), command.size(), command), 0)
            << "round " << i;
}

TEST_F(SerialPortOnPty, LineSettingsRefuseBadValuesAndKeepWorking) {
    struct Case {
        SERIAL_LINE_SETTINGS line;
        BOOL accepted;
    };
    // The refused cases are baud rate 0, the unsupported rate 12345, 9 data bits, parity value 5
    // and stop-bit value 3; mark parity and 1.5 stop bits are accepted.
    const Case cases[] = {
        {{9600, 8, SERIAL_NOPARITY, SERIAL_ONESTOPBIT, FALSE, TRUE}, TRUE},
        {{115200, 7, SERIAL_EVENPARITY, SERIAL_TWOSTOPBITS, TRUE, FALSE}, TRUE},
        {{19200, 8, SERIAL_MARKPARITY, SERIAL_ONE5STOPBITS, FALSE, FALSE}, TRUE},
        {{0, 8, SERIAL_NOPARITY, SERIAL_ONESTOPBIT, FALSE, FALSE}, FALSE},
        {{12345, 8, SERIAL_NOPARITY, SERIAL_ONESTOPBIT, FALSE, FALSE}, FALSE},
        {{9600, 9, SERIAL_NOPARITY, SERIAL_ONESTOPBIT, FALSE, FALSE}, FALSE},
        {{9600, 8, 5, SERIAL_ONESTOPBIT, FALSE, FALSE}, FALSE},
        {{9600, 8, SERIAL_NOPARITY, 3, FALSE, FALSE}, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_port.SetLine(c.line), c.accepted) << c.line.nBaudRate;
    EXPECT_FALSE(CSerialPort::IsSupportedBaudRate(0));
    EXPECT_TRUE(CSerialPort::IsSupportedBaudRate(38400));

    // Pseudo-terminals have no modem lines; asking for them must not harm the line.
    m_port.SetDtr(TRUE);
    m_port.SetRts(FALSE);
    m_port.SetLine({9600, 8, SERIAL_NOPARITY, SERIAL_ONESTOPBIT, FALSE, FALSE});
    ASSERT_EQ(m_port.Write("ok", 2, 1000), 2);
    EXPECT_EQ(m_pty.ReadUpTo(2, 1000), "ok");
}

TEST_F(SerialPortOnPty, ReopenAfterCloseWorksAndSecondOpenIsRefused) {
    // Opening an already open port is refused.
    EXPECT_FALSE(m_port.Open(m_pty.SlavePath().c_str()));
    EXPECT_TRUE(m_port.Close());
    EXPECT_FALSE(m_port.IsOpen());
    char c;
    // On a closed port, Read reports SERIAL_READ_ERROR and Write reports 0 bytes.
    EXPECT_EQ(m_port.Read(&c, 1, 10), SERIAL_READ_ERROR);
    EXPECT_EQ(m_port.Write("x", 1, 10), 0);
    ASSERT_TRUE(m_port.Open(m_pty.SlavePath().c_str()));
    ASSERT_TRUE(m_pty.Write("again"));
    EXPECT_EQ(ReadFromPort(5, 1000), "again");
}

TEST_F(SerialPortOnPty, AHungUpLineFailsAndItsPathIsNotGivenToAnotherTerminal) {
    const std::string path = m_pty.SlavePath();
    // After the master hangs up, writes on the still open port send nothing.
    m_pty.HangUp();
    EXPECT_EQ(m_port.Write("x", 1, 100), 0) << "the open port fails";
    EXPECT_TRUE(m_port.Close());
    EXPECT_FALSE(m_port.Open(path.c_str())) << "the path cannot be opened again";
    CPseudoTerminal other;
    ASSERT_TRUE(other.Create());
    // m_pty is destroyed only after this check, so the new pseudo-terminal is created while the
    // hung-up one is still held.
    EXPECT_NE(other.SlavePath(), path);
    m_pty.Destroy();
}

TEST(SerialPort, OpenRefusesMissingDevicesAndNonTerminals) {
    CSerialPort port;
    EXPECT_FALSE(port.Open("/nonexistent/ttyX"));
    EXPECT_FALSE(port.Open(""));
    EXPECT_FALSE(port.Open(nullptr));
    // /dev/null exists but is no terminal, so it is refused like missing paths, "" and nullptr.
    EXPECT_FALSE(port.Open("/dev/null"));
    EXPECT_FALSE(port.IsOpen());
}

// "COM<n>" names the n-th built-in port only with n written plainly; any
// other name is a device path of its own.
TEST(SerialPort, ComStyleNamesMapToBuiltInPorts) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"COM1", 1},
        {"COM10", 10},
        {"COM2147483647", 2147483647},
        // Numbers an int cannot hold name no port: "COM4294967297" is not COM1.
        {"COM2147483648", 0},
        {"COM4294967297", 0},
        {"COM0", 0},
        {"COM-3", 0},
        {"COM+1", 0},
        {"COM 1", 0},
        {"COM01", 0},
        {"COM1x", 0},
        {"COM3:", 0},
        {"COM", 0},
        {"com1", 0},
        {"LPT1", 0},
        {"/dev/ttyUSB0", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComPortNumber(c.name), c.number) << c.name;
        // A COM name with number n maps to /dev/ttyS(n-1), so COM1 gives /dev/ttyS0 and COM10
        // gives /dev/ttyS9. Every other name is returned unchanged as the path.
        const std::string path =
            c.number > 0 ? "/dev/ttyS" + std::to_string(c.number - 1) : std::string(c.name);
        EXPECT_EQ(CSerialPort::DevicePath(c.name), path) << c.name;
    }
    EXPECT_EQ(ComPortNumber(nullptr), 0);
}

TEST(SerialPortNames, NaturalOrder) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Digit runs compare by value (COM2 before COM10), text compares by characters (ttyACM before
    // ttyS before ttyUSB), and a name that is a prefix of another comes first.
    const Case ordered[] = {
        {"COM1", "COM2"},
        {"COM2", "COM10"},
        {"COM9", "COM10"},
        {"/dev/ttyS2", "/dev/ttyS10"},
        {"/dev/ttyACM0", "/dev/ttyS0"},
        {"/dev/ttyS0", "/dev/ttyUSB0"},
        {"/dev/ttyUSB1", "/dev/ttyUSB10"},
        {"COM", "COM1"},
    };
    for (const Case& c : ordered) {
        EXPECT_TRUE(SerialPortNameLess(c.a, c.b)) << c.a << " < " << c.b;
        EXPECT_FALSE(SerialPortNameLess(c.b, c.a)) << c.b << " !< " << c.a;
    }
    // Equal names are not less than each other, as sorting requires.
    EXPECT_FALSE(SerialPortNameLess("COM3", "COM3"));
}

// Builds a small tty class tree the way sysfs lays it out.
class FakeSysfs : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep separate runs and tests apart; remove_all first clears
        // a tree left by an earlier run.
        m_root = std::filesystem::temp_directory_path() /
                 ("skavo-sysfs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "class/tty");
        std::filesystem::create_directories(m_root / "bus/drivers");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // Each file ends in a newline, so the reader must accept a trailing newline after the
        // value.
        std::ofstream(file) << text << "\n";
    }
    // A tty whose device folder is devicePath, bound to driver.
    void AddTty(const std::string& name, const std::filesystem::path& devicePath,
                const std::string& driver) {
        std::filesystem::path entry = m_root / "class/tty" / name;
        std::filesystem::create_directories(entry);
        std::filesystem::create_directories(devicePath);
        // The class entry reaches its device folder through a "device" link, and that folder
        // reaches its driver through a "driver" link.
        std::filesystem::create_directory_symlink(devicePath, entry / "device");
        std::filesystem::create_directories(m_root / "bus/drivers" / driver);
        std::filesystem::create_directory_symlink(m_root / "bus/drivers" / driver,
                                                  devicePath / "driver");
    }

    std::filesystem::path m_root;
};

TEST_F(FakeSysfs, ListsRealPortsInNaturalOrderWithUsbProducts) {
    std::filesystem::path usb = m_root / "devices/usb1/1-2";
    Write(usb / "idVendor", "0403");
    Write(usb / "product", "FT232R USB UART");
    // Both USB ttys sit in interface folders below the one USB device folder that holds product,
    // and both expect its text as their description.
    AddTty("ttyUSB10", usb / "1-2:1.0/ttyUSB10", "ftdi_sio");
    AddTty("ttyUSB2", usb / "1-2:1.1/ttyUSB2", "ftdi_sio");
    // A ttyS with type 4 is listed, ttyS3 with type 0 is not, and ttyS0 has no type file at all
    // yet is listed.
    AddTty("ttyS1", m_root / "devices/platform/serial8250/tty/ttyS1", "serial8250");
    Write(m_root / "class/tty/ttyS1/type", "4");
    AddTty("ttyS0", m_root / "devices/pnp0/00:01", "serial");
    // An absent built-in UART, a virtual terminal and the console are left out.
    AddTty("ttyS3", m_root / "devices/platform/serial8250/tty/ttyS3", "serial8250");
    Write(m_root / "class/tty/ttyS3/type", "0");
    std::filesystem::create_directories(m_root / "class/tty/tty1");
    std::filesystem::create_directories(m_root / "class/tty/console");

    std::vector<SERIAL_PORT_INFO> ports =
        EnumerateSerialPorts((m_root / "class/tty").string().c_str());
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].strName, "/dev/ttyS0");
    EXPECT_EQ(ports[0].strDescription, "");
    EXPECT_EQ(ports[1].strName, "/dev/ttyS1");
    EXPECT_EQ(ports[2].strName, "/dev/ttyUSB2");
    EXPECT_EQ(ports[2].strDescription, "FT232R USB UART");
    EXPECT_EQ(ports[3].strName, "/dev/ttyUSB10");
    EXPECT_EQ(ports[3].strDescription, "FT232R USB UART");
}

TEST_F(FakeSysfs, MissingFolderGivesEmptyList) {
    // A missing class folder gives an empty list rather than a failure.
    EXPECT_TRUE(EnumerateSerialPorts((m_root / "nothing").string().c_str()).empty());
}

} // namespace
