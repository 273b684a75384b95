/*
 * Drives a serial line. Open configures the line from the stored settings and starts a reader
 * thread that appends received bytes to a FIFO. The Read methods wait on that FIFO and throw a
 * CAbortIOPortException when the port is closed or the wait is aborted. Writers take turns through
 * m_WriteMutex and the m_bWriteBusy flag, and each write goes out in parts of at most 4096 bytes
 * with a timeout derived from the baud rate and part size. A stop written while a packet reader
 * runs holds back later answers until the next reader starts. Close stops the reader, purges input
 * and closes the line.
 */
#include "drivers/framework/SerialIOPort.h"

#include "drivers/framework/IOPortException.h"
#include "platform/core/system/SerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Bytes the plain reader asks for per read.
constexpr int kReaderChunk = 256;
constexpr int kWritePart = 4096;
// How long a writer waits for a running write to finish before giving up and returning 0.
constexpr auto kWriteLockWait = std::chrono::milliseconds(1000);

} // namespace

CSerialIOPort::CSerialIOPort() {
    // GetState fills the settings first, so only the line fields below are overwritten and the
    // others keep their current values.
    tagIOPORT_SETTINGS settings;
    GetState(&settings);
    settings.nBaudRate = 9600;
    settings.nDataBits = 8;
    settings.nParity = 0;
    settings.nStopBits = 0;
    settings.bXonXoff = 0;
    settings.bHardwareFlow = 1;
    SetState(&settings);
}

CSerialIOPort::~CSerialIOPort() {
    Close();
}

std::vector<std::string> CSerialIOPort::ListSystemPorts() {
    std::vector<std::string> names;
    for (const SERIAL_PORT_INFO& port : EnumerateSerialPorts())
        names.push_back(port.strName);
    return names;
}

BOOL CSerialIOPort::NormalizePortName(std::string& name) {
    // A path under /dev/ is accepted unchanged, provided something follows the prefix.
    if (name.rfind("/dev/", 0) == 0)
        return name.size() > 5;
    if (name.rfind("COM", 0) != 0)
        return FALSE;
    // Everything from the last colon on is cut, so "COM3:" becomes "COM3".
    size_t colon = name.rfind(':');
    if (colon != std::string::npos)
        name.erase(colon);
    // Only names the serial line can open: the same rule as its own.
    return ComPortNumber(name.c_str()) > 0;
}

int CSerialIOPort::GetPortNames(char* buffer, int len, int* count) {
    std::vector<std::string> names;
    for (std::string name : ListSystemPorts()) {
        // A name is kept once even when several enumerated entries normalize to it; stable_sort
        // keeps the enumeration order of names the comparison treats as equal.
        if (NormalizePortName(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return SerialPortNameLess(a.c_str(), b.c_str());
    });
    return CopyPortNames(names, buffer, len, count);
}

BOOL CSerialIOPort::Open() {
    return OpenWithReader(&CSerialIOPort::PlainReaderProc);
}

BOOL CSerialIOPort::OpenWithReader(COMMWATCHPROC proc) {
    if (IsOpen())
        return FALSE;
    tagIOPORT_SETTINGS settings = GetSettings();
    CSerialPort& line = m_State.line;
    if (!line.Open(settings.szPortName))
        return FALSE;
    SERIAL_LINE_SETTINGS lineSettings;
    // A negative baud rate becomes 0, and each byte field keeps only its low byte.
    lineSettings.nBaudRate = settings.nBaudRate > 0 ? static_cast<DWORD>(settings.nBaudRate) : 0;
    lineSettings.nDataBits = static_cast<BYTE>(settings.nDataBits & 0xFF);
    lineSettings.nParity = static_cast<BYTE>(settings.nParity & 0xFF);
    lineSettings.nStopBits = static_cast<BYTE>(settings.nStopBits & 0xFF);
    lineSettings.bXonXoff = settings.bXonXoff != 0;
    lineSettings.bHardwareFlow = settings.bHardwareFlow != 0;
    if (!line.SetLine(lineSettings)) {
        line.Close();
        return FALSE;
    }
    // Input that arrived before the open is discarded.
    line.PurgeInput();
    // Modem lines are absent on pseudo-terminals; the port works without them.
    line.SetRts(TRUE);
    m_State.bRunning = TRUE;
    // On failure FailOpen clears the running flag again and closes the line.
    if (!StartReaderThread(proc)) {
        FailOpen();
        return FALSE;
    }
    // DTR is raised only once the reader runs; Purge then empties both the FIFO and the line's
    // input.
    line.SetDtr(TRUE);
    Purge();
    return TRUE;
}

void CSerialIOPort::FailOpen() {
    m_State.bRunning = FALSE;
    m_State.line.Close();
}

BOOL CSerialIOPort::StartReaderThread(COMMWATCHPROC proc) {
    // Start, stop and the running check all hold m_ReaderMutex, so they never interleave.
    std::lock_guard<std::mutex> lock(m_ReaderMutex);
    m_pWatchParam.reset(CreateCommWatchParam());
    InitCommWatchParam(m_pWatchParam.get());
    // These reset the stop, line-abort and FIFO-abort states left by a previous StopReaderThread,
    // so the new reader can run.
    m_State.bStop = false;
    m_State.line.ResetAbort();
    m_State.fifo.SetAborted(false);
    {
        // Only a packet reader's stream is answered; the plain reader's is not.
        std::lock_guard<std::mutex> writers(m_WriteMutex);
        // These flags are set under m_WriteMutex because WriteInTurn reads them under the same
        // mutex.
        m_bPacketReader = proc != &CSerialIOPort::PlainReaderProc;
        m_bAnswersHeld = false;
    }
    try {
        m_Reader = std::thread(proc, m_pWatchParam.get());
    } catch (const std::system_error&) {
        return FALSE;
    }
    return TRUE;
}

CCommWatchParam* CSerialIOPort::CreateCommWatchParam() {
    return new CCommWatchParam;
}

void CSerialIOPort::InitCommWatchParam(CCommWatchParam* param) {
    param->m_pState = &m_State;
    param->m_pPort = this;
    int timeout = GetSettings().nReadTimeout;
    // A negative timeout is stored as 0.
    param->m_nReadTimeout = timeout > 0 ? static_cast<DWORD>(timeout) : 0;
}

BOOL CSerialIOPort::IsReaderRunning() {
    std::lock_guard<std::mutex> lock(m_ReaderMutex);
    // A stopped reader stays joinable until it is joined, so bStop is what marks it as no longer
    // running.
    return m_Reader.joinable() && !m_State.bStop;
}

void CSerialIOPort::StopReaderThread() {
    std::lock_guard<std::mutex> lock(m_ReaderMutex);
    // Aborting the FIFO and the line before joining lets a reader blocked in either return, so the
    // join can complete. Waiters in WaitForInput get READ_ABORTED.
    m_State.bStop = true;
    m_State.fifo.SetAborted(true);
    m_State.line.Abort();
    if (m_Reader.joinable())
        m_Reader.join();
}

BOOL CSerialIOPort::Abort() {
    StopReaderThread();
    return TRUE;
}

BOOL CSerialIOPort::Close() {
    // Closing a port that is already closed succeeds and does nothing.
    if (!IsOpen())
        return TRUE;
    Abort();
    m_State.bRunning = FALSE;
    Purge();
    return m_State.line.Close();
}

BOOL CSerialIOPort::Purge() {
    m_State.fifo.Clear();
    if (!m_State.line.IsOpen())
        return FALSE;
    // Only input is discarded: what the driver wrote must still reach the
    // machine, and an output purge would cut a command just written.
    m_State.line.PurgeInput();
    return TRUE;
}

void CSerialIOPort::PlainReaderProc(CCommWatchParam* param) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    BYTE chunk[kReaderChunk];
    while (param->ShouldRun()) {
        int got = ReadCommAvailable(param, chunk, kReaderChunk);
        // The reader ends when the FIFO refuses an append.
        if (got > 0 && !param->m_pState->fifo.Append(chunk, got))
            break;
    }
}

int CSerialIOPort::WaitForInput() {
    int timeout = GetSettings().nReadTimeout;
    return WaitForInput(timeout > 0 ? static_cast<DWORD>(timeout) : 0);
}

int CSerialIOPort::WaitForInput(DWORD timeoutMs) {
    if (!IsOpen())
        throw new CAbortIOPortException(CAbortIOPortException::PORT_CLOSED);
    int result = m_State.fifo.WaitForData(timeoutMs);
    // An aborted wait becomes an exception; any other result, including a timeout, is returned to
    // the caller.
    if (result == CFIFOBuf::WAIT_ABORTED)
        throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
    return result;
}

int CSerialIOPort::ReadByte() {
    WaitForInput();
    return m_State.fifo.TakeByte();
}

int CSerialIOPort::ReadByteWithin(DWORD timeoutMs) {
    WaitForInput(timeoutMs);
    return m_State.fifo.TakeByte();
}

int CSerialIOPort::Read(void* buffer, int n) {
    WaitForInput();
    return m_State.fifo.Take(buffer, n);
}

int CSerialIOPort::ReadLine(char* buffer, int len) {
    if (buffer == nullptr || len <= 0)
        return 0;
    int count = 0;
    for (;;) {
        int c = ReadByte();
        // A negative byte is skipped and the read repeated, so the loop ends only at a line end or
        // when a wait throws.
        if (c < 0)
            continue;
        if (c == '\r') {
            // The byte after a CR is read and dropped, whatever it is.
            ReadByte();
            break;
        }
        if (c == '\n' || c == 0)
            break;
        // Characters beyond len - 1 are read but dropped, so the buffer is always terminated and
        // the whole line is consumed.
        if (count < len - 1)
            buffer[count++] = static_cast<char>(c);
    }
    buffer[count] = 0;
    return count;
}

DWORD CSerialIOPort::WriteTimeout(int n) const {
    tagIOPORT_SETTINGS settings = GetSettings();
    // At 9600 baud each byte allows 19200 / 9600 = 2; above 19200 baud integer division gives 0,
    // leaving only the constant. A full 4096-byte part at 9600 baud allows 8192 plus the constant.
    DWORD perByte = settings.nBaudRate > 0 ? 19200u / static_cast<DWORD>(settings.nBaudRate) : 0;
    DWORD constant = settings.nWriteTimeoutConst > 0 ? settings.nWriteTimeoutConst : 0;
    return static_cast<DWORD>(std::clamp(n, 0, kWritePart)) * perByte + constant;
}

int CSerialIOPort::Write(const char* text) {
    if (text == nullptr)
        return 0;
    return WriteData(text, static_cast<int>(std::strlen(text)));
}

int CSerialIOPort::WriteStop(const char* text) {
    if (text == nullptr)
        return 0;
    return WriteInTurn(text, static_cast<int>(std::strlen(text)), WriteKind::STOP);
}

int CSerialIOPort::WriteAnswer(const char* text) {
    if (text == nullptr)
        return 0;
    return WriteInTurn(text, static_cast<int>(std::strlen(text)), WriteKind::ANSWER);
}

int CSerialIOPort::WriteData(const void* data, int n) {
    return WriteInTurn(data, n, WriteKind::PLAIN);
}

int CSerialIOPort::WriteInTurn(const void* data, int n, WriteKind kind) {
    if (data == nullptr || n <= 0)
        return 0;
    {
        std::unique_lock<std::mutex> lock(m_WriteMutex);
        // Only the busy flag is held during the transfer itself, which keeps the mutex free for
        // other writers to check it. A writer still waiting after kWriteLockWait writes nothing.
        if (!m_WriteDone.wait_for(lock, kWriteLockWait, [&] { return !m_bWriteBusy; }))
            return 0;
        // Answers are dropped once a stop went out while a packet reader runs; StartReaderThread
        // clears the hold.
        if (kind == WriteKind::ANSWER && m_bAnswersHeld)
            return 0;
        if (kind == WriteKind::STOP && m_bPacketReader)
            m_bAnswersHeld = true;
        m_bWriteBusy = true;
    }
    const char* bytes = static_cast<const char*>(data);
    int written = 0;
    while (written < n && IsOpen()) {
        int part = std::min(n - written, kWritePart);
        int put = m_State.line.Write(bytes + written, part, WriteTimeout(part));
        written += put;
        // A short write ends the transfer, and the bytes written so far are returned.
        if (put < part)
            break;
    }
    {
        std::lock_guard<std::mutex> lock(m_WriteMutex);
        m_bWriteBusy = false;
    }
    // Wakes one writer waiting for the busy flag to clear.
    m_WriteDone.notify_one();
    return written;
}
