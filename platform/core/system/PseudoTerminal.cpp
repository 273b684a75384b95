/*
 * Opens a pseudo-terminal pair, keeps both descriptors and the slave's path, and lets a simulated
 * device talk through the master. Create must run before the other calls, since both descriptors
 * start at -1. Create sets the slave raw at once. Destroy closes both ends and clears the path;
 * HangUp closes only the master. Write loops until every byte is taken. Read polls the master once
 * and then reads. ReadUpTo chains Reads in 256-byte chunks, and WaitUntilProgramCanRead polls the
 * slave.
 */
#include "platform/core/system/PseudoTerminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

CPseudoTerminal::~CPseudoTerminal() {
    Destroy();
}

BOOL CPseudoTerminal::Create() {
    // Releases any earlier pair first, so a second Create does not keep the old descriptors open.
    Destroy();
    // O_NOCTTY keeps the pair from becoming this process's controlling terminal; O_CLOEXEC keeps
    // it out of programs started with exec.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return FALSE;
    char name[128];
    // The slave can be opened only after grantpt and unlockpt succeed; ptsname_r writes its path
    // into the 128-byte buffer.
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return FALSE;
    }
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return FALSE;
    }
    // Raw from the start, so that nothing the device sends is echoed back.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    // The members are set only after every step has succeeded, so a failed Create leaves the
    // object empty, as Destroy left it.
    m_master = master;
    m_slave = slave;
    m_strSlavePath = name;
    return TRUE;
}

void CPseudoTerminal::Destroy() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    m_strSlavePath.clear();
}

void CPseudoTerminal::HangUp() {
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

BOOL CPseudoTerminal::Write(const void* data, int n) {
    const char* bytes = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t put = ::write(m_master, bytes, static_cast<size_t>(n));
        if (put < 0 && errno == EINTR)
            continue;
        // A zero count or any error other than EINTR ends the loop with FALSE, even when some
        // bytes had already gone out.
        if (put <= 0)
            return FALSE;
        bytes += put;
        n -= static_cast<int>(put);
    }
    return TRUE;
}

int CPseudoTerminal::Read(void* buffer, int n, DWORD timeoutMs) {
    pollfd fd = {m_master, POLLIN, 0};
    int ready = ::poll(&fd, 1, static_cast<int>(timeoutMs));
    if (ready <= 0)
        return ready == 0 ? 0 : -1;
    ssize_t got = ::read(m_master, buffer, static_cast<size_t>(n));
    return got < 0 ? -1 : static_cast<int>(got);
}

std::string CPseudoTerminal::ReadUpTo(int n, DWORD timeoutMs) {
    std::string text;
    char chunk[256];
    while (static_cast<int>(text.size()) < n) {
        // For example, n = 600 asks for 256, 256 and then 88 bytes. Each Read waits the full
        // timeoutMs again, so bytes that keep trickling in can stretch the total wait.
        int want = std::min<int>(n - static_cast<int>(text.size()), sizeof chunk);
        int got = Read(chunk, want, timeoutMs);
        if (got <= 0)
            break;
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}

BOOL CPseudoTerminal::WaitUntilProgramCanRead(DWORD timeoutMs) {
    pollfd fd = {m_slave, POLLIN, 0};
    int ready;
    // An interrupted poll starts over with the whole timeout.
    while ((ready = ::poll(&fd, 1, static_cast<int>(timeoutMs))) < 0 && errno == EINTR) {
    }
    // POLLIN must be set: a hang-up reported alone gives FALSE.
    return ready > 0 && (fd.revents & POLLIN) != 0 ? TRUE : FALSE;
}
