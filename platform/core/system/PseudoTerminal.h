// A pseudo-terminal pair for device simulators and tests: the program opens
// the slave path as its serial port, the simulator plays the device on the
// master side.
#pragma once

#include "platform/core/Types.h"

#include <string>

class CPseudoTerminal {
public:
    CPseudoTerminal() = default;
    ~CPseudoTerminal();
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    // Creates the pair. The slave side is held open as well, so that the master
    // keeps working while the program closes and reopens its port.
    BOOL Create();
    void Destroy();
    // The device side closes, as a line that goes dead: the program's reads
    // and writes on the port fail and the path can no longer be opened. The
    // slave side stays held until Destroy, so that the path is not given to
    // another terminal made meanwhile (by another test, say).
    void HangUp();
    const std::string& SlavePath() const { return m_strSlavePath; }

    // Device side: writes all n bytes (TRUE when they all went out).
    BOOL Write(const void* data, int n);
    BOOL Write(const std::string& text) {
        return Write(text.data(), static_cast<int>(text.size()));
    }
    // Device side: waits up to timeoutMs for bytes and reads at most n of them;
    // 0 after the time-out, -1 on error.
    int Read(void* buffer, int n, DWORD timeoutMs);
    // Reads until n bytes arrived or nothing came for timeoutMs.
    std::string ReadUpTo(int n, DWORD timeoutMs);
    // Waits up to timeoutMs until the program's side has bytes to read: the
    // terminal hands what the device side wrote on a moment after the write.
    // FALSE after the time-out.
    BOOL WaitUntilProgramCanRead(DWORD timeoutMs);

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_strSlavePath;
};
