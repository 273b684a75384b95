// A serial line on a terminal device: the stand-in for a COM port handle with
// its comm state, time-outs and purges. Any terminal device path works
// ("/dev/ttyUSB0", "/dev/ttyS0", a pseudo-terminal's slave path); the COM-style
// name "COMn" stands for "/dev/ttyS<n-1>".
#pragma once

#include "platform/core/Types.h"

#include <atomic>
#include <string>
#include <vector>

// Parity codes of the line settings.
constexpr BYTE SERIAL_NOPARITY = 0;
constexpr BYTE SERIAL_ODDPARITY = 1;
constexpr BYTE SERIAL_EVENPARITY = 2;
constexpr BYTE SERIAL_MARKPARITY = 3;
constexpr BYTE SERIAL_SPACEPARITY = 4;

// Stop-bit codes of the line settings.
constexpr BYTE SERIAL_ONESTOPBIT = 0;
constexpr BYTE SERIAL_ONE5STOPBITS = 1; // no such setting on Linux: two stop bits are used
constexpr BYTE SERIAL_TWOSTOPBITS = 2;

// Results of CSerialPort::Read besides a byte count.
constexpr int SERIAL_READ_ERROR = -1;
constexpr int SERIAL_READ_ABORTED = -2;

struct SERIAL_LINE_SETTINGS {
    DWORD nBaudRate = 9600;
    BYTE nDataBits = 8; // 5 to 8
    BYTE nParity = SERIAL_NOPARITY;
    BYTE nStopBits = SERIAL_ONESTOPBIT;
    BOOL bXonXoff = FALSE;
    BOOL bHardwareFlow = FALSE; // RTS/CTS handshake
};

class CSerialPort {
public:
    CSerialPort();
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the device for reading and writing, not shared with other openers,
    // in raw mode with 9600 8N1 and no flow control. FALSE when it is already
    // open, the device cannot be opened or is no terminal.
    BOOL Open(const char* name);
    BOOL IsOpen() const { return m_fd >= 0; }
    // Waits (up to 1000 ms) for written bytes to leave, drops DTR and closes.
    BOOL Close();

    // Applies the line settings. An unsupported or zero baud rate, a data bit
    // count outside 5..8 or an unknown parity code is refused and changes nothing.
    BOOL SetLine(const SERIAL_LINE_SETTINGS& line);
    static BOOL IsSupportedBaudRate(DWORD baud);

    // Modem-control lines. Pseudo-terminals have none: the result is then FALSE
    // and the caller may go on.
    BOOL SetDtr(BOOL on);
    BOOL SetRts(BOOL on);

    // Bytes received and not yet read; -1 when closed.
    int BytesWaiting() const;

    // Waits up to timeoutMs for input, then reads at most n bytes of what is
    // there. Returns the count, 0 after the time-out, SERIAL_READ_ABORTED when
    // Abort was called (before or during the wait, until ResetAbort) and
    // SERIAL_READ_ERROR when the port is closed or the line hung up.
    int Read(void* buffer, int n, DWORD timeoutMs);
    // Writes n bytes, waiting up to timeoutMs in all for room in the output
    // queue. Returns the number of bytes handed to the device.
    int Write(const void* data, int n, DWORD timeoutMs);

    // Waits up to timeoutMs until the bytes written have left the output queue.
    BOOL Drain(DWORD timeoutMs);
    // Discards received bytes that were not read. Bytes already written are
    // never discarded.
    BOOL PurgeInput();

    // Makes every present and future Read return SERIAL_READ_ABORTED until
    // ResetAbort. Safe to call from any thread.
    void Abort();
    void ResetAbort();

    // The device path a port name stands for ("COM3" -> "/dev/ttyS2").
    static std::string DevicePath(const char* name);

private:
    BOOL SetModemLine(int bit, BOOL on);

    int m_fd = -1;
    int m_abortFd = -1; // eventfd, readable while an abort is pending
};

// One serial port found on the system.
struct SERIAL_PORT_INFO {
    std::string strName;        // device path, "/dev/ttyUSB0"
    std::string strDescription; // USB product text, empty for other ports
};

// The serial ports of the system, from the tty class of sysfs (sysClassTty,
// default "/sys/class/tty"), in natural order. No device is opened: ports
// without a device behind them, virtual terminals and built-in UARTs whose
// type is unknown are left out. USB-serial adapters carry their product text.
std::vector<SERIAL_PORT_INFO> EnumerateSerialPorts(const char* sysClassTty = nullptr);

// The number n of a COM-style port name "COMn": "COM" followed by the digits
// of a number from 1 to the largest int, with no sign, space or leading zero,
// and nothing after them. 0 for any other name. The one rule for such names:
// what it refuses stands for no port anywhere.
int ComPortNumber(const char* name);

// Natural order of port names: digit runs compare by value, so COM2 < COM10
// and /dev/ttyS2 < /dev/ttyS10.
bool SerialPortNameLess(const char* a, const char* b);
