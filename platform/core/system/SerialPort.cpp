/*
 * Drives a terminal device as a serial port. Open opens it non-blocking and sets it raw at 9600
 * 8N1. SetLine rebuilds the termios flags from SERIAL_LINE_SETTINGS through the baud table, and
 * Read, Write and Drain wait against one steady-clock deadline each. An eventfd made in the
 * constructor lives as long as the object: Abort signals it from any thread to wake Read, and
 * ResetAbort empties it. The free functions turn COMn names into numbers, order names naturally,
 * and list ports from sysfs sorted in that order.
 */
#include "platform/core/system/SerialPort.h"

#include "platform/core/strings/DecimalScan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

struct BaudSpeed {
    DWORD baud;
    speed_t speed;
};

// Only these exact rates are accepted: 14400 or 0 finds no entry, so SetLine refuses it.
constexpr BaudSpeed kBaudSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool FindSpeed(DWORD baud, speed_t* speed) {
    for (const BaudSpeed& entry : kBaudSpeeds) {
        if (entry.baud == baud) {
            *speed = entry.speed;
            return true;
        }
    }
    return false;
}

// Any count other than 5, 6 or 7 gives CS8; SetLine refuses counts outside 5..8 before calling
// this.
tcflag_t DataBitsFlag(BYTE bits) {
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

using Clock = std::chrono::steady_clock;

// Clamps to 0 so that poll never gets a negative time-out, which would make it wait without end. A
// deadline that passed 3 ms ago gives 0, and poll returns at once.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Returns an empty string when the file cannot be opened; trailing whitespace, such as the
// newline, is stripped.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in)
        std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

} // namespace

CSerialPort::CSerialPort() {
    // Non-blocking so that ResetAbort's read returns at once when no abort is pending. If eventfd
    // fails, m_abortFd stays -1, Abort and ResetAbort do nothing, and poll ignores the negative
    // descriptor.
    m_abortFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CSerialPort::~CSerialPort() {
    // The port is closed first; the abort descriptor lives until the object goes.
    Close();
    if (m_abortFd >= 0)
        ::close(m_abortFd);
}

std::string CSerialPort::DevicePath(const char* name) {
    if (name == nullptr)
        return std::string();
    // "COM<n>" stands for the n-th serial port.
    const int number = ComPortNumber(name);
    // COM1 gives /dev/ttyS0 and COM10 gives /dev/ttyS9; names that ComPortNumber refuses, such as
    // "COM0", are used as paths unchanged.
    if (number > 0)
        return "/dev/ttyS" + std::to_string(number - 1);
    return name;
}

BOOL CSerialPort::Open(const char* name) {
    if (IsOpen() || name == nullptr || *name == 0)
        return FALSE;
    std::string path = DevicePath(name);
    // O_NONBLOCK lets open return without waiting for carrier and makes reads and writes return
    // EAGAIN instead of blocking; all waiting is done with poll. O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    termios tio{};
    // tcgetattr fails on a file that is no terminal, so such a path is refused here.
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return FALSE;
    }
    // Not shared: a second opener is refused (root may still open it).
    ::ioctl(fd, TIOCEXCL);
    cfmakeraw(&tio);
    // CLOCAL ignores the modem status lines, so no carrier is needed; CREAD turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // VMIN and VTIME of 0 make read return at once with whatever is queued.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return FALSE;
    }
    // m_fd is set only after configuration succeeded, so a failed Open leaves the port closed.
    m_fd = fd;
    return TRUE;
}

BOOL CSerialPort::Close() {
    if (!IsOpen())
        return TRUE;
    // Queued bytes get up to a second to leave before DTR drops; a drain that runs out of time
    // does not stop the close.
    Drain(1000);
    SetDtr(FALSE);
    ::ioctl(m_fd, TIOCNXCL);
    int result = ::close(m_fd);
    // The port counts as closed even when close fails; only the result reports the failure.
    m_fd = -1;
    return result == 0;
}

BOOL CSerialPort::IsSupportedBaudRate(DWORD baud) {
    speed_t speed;
    return FindSpeed(baud, &speed);
}

BOOL CSerialPort::SetLine(const SERIAL_LINE_SETTINGS& line) {
    speed_t speed;
    if (!IsOpen() || !FindSpeed(line.nBaudRate, &speed))
        return FALSE;
    if (line.nDataBits < 5 || line.nDataBits > 8 || line.nParity > SERIAL_SPACEPARITY ||
        line.nStopBits > SERIAL_TWOSTOPBITS)
        return FALSE;
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return FALSE;
    // Every bit these settings control is cleared first, so an earlier choice such as odd parity
    // or RTS/CTS does not linger.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= DataBitsFlag(line.nDataBits) | CLOCAL | CREAD;
    switch (line.nParity) {
    case SERIAL_ODDPARITY:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case SERIAL_EVENPARITY:
        tio.c_cflag |= PARENB;
        break;
    case SERIAL_MARKPARITY:
        // With CMSPAR the parity bit is fixed: PARODD makes it always 1 (mark), and without PARODD
        // it is always 0 (space).
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SERIAL_SPACEPARITY:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // SERIAL_ONE5STOPBITS falls here too and gets two stop bits.
    if (line.nStopBits != SERIAL_ONESTOPBIT)
        tio.c_cflag |= CSTOPB;
    if (line.bHardwareFlow)
        tio.c_cflag |= CRTSCTS;
    // IXANY is always cleared; XON/XOFF, when chosen, governs both directions.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (line.bXonXoff)
        tio.c_iflag |= IXON | IXOFF;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

BOOL CSerialPort::SetModemLine(int bit, BOOL on) {
    if (!IsOpen())
        return FALSE;
    // TIOCMBIS raises the given line and TIOCMBIC drops it; a device without modem lines fails the
    // ioctl, giving FALSE.
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

BOOL CSerialPort::SetDtr(BOOL on) {
    return SetModemLine(TIOCM_DTR, on);
}

BOOL CSerialPort::SetRts(BOOL on) {
    return SetModemLine(TIOCM_RTS, on);
}

int CSerialPort::BytesWaiting() const {
    if (!IsOpen())
        return -1;
    int count = 0;
    if (::ioctl(m_fd, FIONREAD, &count) != 0)
        return -1;
    return count;
}

int CSerialPort::Read(void* buffer, int n, DWORD timeoutMs) {
    if (!IsOpen() || n < 0)
        return SERIAL_READ_ERROR;
    // The deadline is fixed once, so a retry after EINTR or EAGAIN waits only for the time left:
    // with 500 ms, an interruption at 200 ms leaves about 300.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_abortFd, POLLIN, 0}};
        int ready = ::poll(fds, 2, RemainingMs(deadline));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return SERIAL_READ_ERROR;
        }
        // The abort is checked before data, so a pending abort wins even when bytes are waiting.
        if (fds[1].revents & POLLIN)
            return SERIAL_READ_ABORTED;
        if (ready == 0)
            return 0;
        if (fds[0].revents & POLLIN) {
            // The non-blocking read takes only what is queued, at most n bytes; a count of 0 is
            // reported as an error.
            ssize_t got = ::read(m_fd, buffer, static_cast<size_t>(n));
            if (got > 0)
                return static_cast<int>(got);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            return SERIAL_READ_ERROR;
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // The other end went away; wait out the time-out instead of
            // spinning, so that a caller sees a silent line.
            if (RemainingMs(deadline) == 0)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

int CSerialPort::Write(const void* data, int n, DWORD timeoutMs) {
    if (!IsOpen() || data == nullptr || n <= 0)
        return 0;
    // One deadline covers the whole write. Partial writes continue at once, and poll waits for
    // room only when the queue is full: if 60 of 100 bytes are taken and time runs out, the result
    // is 60.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const char* bytes = static_cast<const char*>(data);
    int written = 0;
    while (written < n) {
        ssize_t put = ::write(m_fd, bytes + written, static_cast<size_t>(n - written));
        if (put > 0) {
            written += static_cast<int>(put);
            continue;
        }
        // Any other error stops the loop, and the bytes written so far are returned.
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            break;
        pollfd fd = {m_fd, POLLOUT, 0};
        int left = RemainingMs(deadline);
        if (left == 0 || ::poll(&fd, 1, left) == 0)
            break;
    }
    return written;
}

BOOL CSerialPort::Drain(DWORD timeoutMs) {
    if (!IsOpen())
        return FALSE;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int pending = 0;
        // TIOCOUTQ counts the bytes still in the output queue; an ioctl failure also counts as
        // drained.
        if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0 || pending <= 0)
            return TRUE;
        if (RemainingMs(deadline) == 0)
            return FALSE;
        // Checks the queue once per millisecond until it is empty or the deadline passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

BOOL CSerialPort::PurgeInput() {
    if (!IsOpen())
        return FALSE;
    return ::tcflush(m_fd, TCIFLUSH) == 0;
}

void CSerialPort::Abort() {
    if (m_abortFd >= 0) {
        // Adds 1 to the eventfd counter. Repeated Aborts add up, and one read in ResetAbort
        // returns the total and sets the counter back to zero.
        uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(m_abortFd, &one, sizeof one);
    }
}

void CSerialPort::ResetAbort() {
    if (m_abortFd >= 0) {
        uint64_t value = 0;
        // When no abort is pending, the non-blocking read fails with EAGAIN, which is ignored.
        [[maybe_unused]] ssize_t ignored = ::read(m_abortFd, &value, sizeof value);
    }
}

int ComPortNumber(const char* name) {
    // Requiring '1' to '9' right after "COM" refuses "COM", "COM0", "COM01" and any sign or space
    // before the digits.
    if (name == nullptr || std::strncmp(name, "COM", 3) != 0 || name[3] < '1' || name[3] > '9')
        return 0;
    // Only digits follow, so the scan reads them all or finds them too many.
    const char* digits = name + 3;
    int number = 0;
    if (ScanDecimal(digits, number) != DecimalScan::Read || *digits != '\0')
        return 0;
    return number;
}

bool SerialPortNameLess(const char* a, const char* b) {
    // Example: in "COM2" against "COM10" the letters match, then the digit run "2" (length 1) is
    // shorter than "10" (length 2), so the result is true.
    while (*a && *b) {
        if (std::isdigit(static_cast<unsigned char>(*a)) &&
            std::isdigit(static_cast<unsigned char>(*b))) {
            // Leading zeros are skipped but a run's last digit is kept, so "007" and "7" compare
            // as equal values and "0" keeps length 1.
            while (*a == '0' && std::isdigit(static_cast<unsigned char>(a[1])))
                ++a;
            while (*b == '0' && std::isdigit(static_cast<unsigned char>(b[1])))
                ++b;
            size_t lenA = 0, lenB = 0;
            while (std::isdigit(static_cast<unsigned char>(a[lenA])))
                ++lenA;
            while (std::isdigit(static_cast<unsigned char>(b[lenB])))
                ++lenB;
            if (lenA != lenB)
                return lenA < lenB;
            // For runs of equal length with no leading zeros, byte order is the same as numeric
            // order.
            int order = std::strncmp(a, b, lenA);
            if (order != 0)
                return order < 0;
            a += lenA;
            b += lenB;
            continue;
        }
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
        ++a;
        ++b;
    }
    // When one name is a prefix of the other, the shorter comes first; equal names give false,
    // keeping the strict ordering std::sort needs.
    return *a == 0 && *b != 0;
}

namespace {

// The USB device (the folder with idVendor) above a tty's device folder.
std::filesystem::path FindUsbDevice(std::filesystem::path folder) {
    // Climbs at most 8 levels and stops at the root or an empty path; returns an empty path when
    // no folder with idVendor is found.
    for (int depth = 0; depth < 8 && !folder.empty() && folder != folder.root_path(); ++depth) {
        std::error_code ec;
        // The error_code form makes an unreadable folder count as having no idVendor instead of
        // throwing.
        if (std::filesystem::exists(folder / "idVendor", ec))
            return folder;
        folder = folder.parent_path();
    }
    return std::filesystem::path();
}

bool IsPresentPort(const std::filesystem::path& entry, const std::string& driver) {
    // Built-in UARTs are registered whether or not the hardware exists; their
    // type is 0 (unknown) when it does not.
    if (driver == "serial8250") {
        std::string type = ReadFirstLine(entry / "type");
        // A missing "type" file reads as empty, and such a port is left out just as one of type
        // "0" is.
        return !type.empty() && type != "0";
    }
    return true;
}

} // namespace

std::vector<SERIAL_PORT_INFO> EnumerateSerialPorts(const char* sysClassTty) {
    namespace fs = std::filesystem;
    std::vector<SERIAL_PORT_INFO> ports;
    // A null argument reads the system's tty class; a caller may point it at another tree with the
    // same layout.
    fs::path root = sysClassTty ? sysClassTty : "/sys/class/tty";
    std::error_code ec;
    // The error_code forms keep filesystem errors from throwing; the loop ends once ec holds an
    // error.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path entry = it->path();
        fs::path device = entry / "device";
        // Entries with no device link, such as virtual consoles, are skipped.
        if (!fs::exists(device, ec))
            continue;
        std::string driver;
        if (fs::exists(device / "driver", ec))
            driver = fs::read_symlink(device / "driver", ec).filename().string();
        if (!IsPresentPort(entry, driver))
            continue;
        SERIAL_PORT_INFO info;
        info.strName = "/dev/" + entry.filename().string();
        // canonical resolves the device link into the real device tree, so the upward walk passes
        // through a USB-serial adapter's parent folders.
        fs::path usb = FindUsbDevice(fs::canonical(device, ec));
        if (!usb.empty())
            info.strDescription = ReadFirstLine(usb / "product");
        ports.push_back(std::move(info));
    }
    // Directory order is unspecified, so the list is sorted naturally: /dev/ttyS2 comes before
    // /dev/ttyS10.
    std::sort(ports.begin(), ports.end(), [](const SERIAL_PORT_INFO& a, const SERIAL_PORT_INFO& b) {
        return SerialPortNameLess(a.strName.c_str(), b.strName.c_str());
    });
    return ports;
}
