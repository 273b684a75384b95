// A stand-in for the desktop's opener that keeps running until the test lets
// it end, as an opener does while its browser stays open: a shell waiting
// for a line from a named pipe in the test's folder. Release opens the pipe
// for writing (which waits until the shell has opened it for reading) and
// closes it, so the shell reads the end and exits. One never released is
// killed when the test ends, so that a failed test leaves no process behind.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

class HeldOpener {
public:
    explicit HeldOpener(const std::string& pipePath) : m_pipe(pipePath) {
        m_bMade = mkfifo(m_pipe.c_str(), 0600) == 0;
    }
    ~HeldOpener() {
        if (pid > 0 && !m_bReleased) {
            kill(pid, SIGKILL);
        }
    }
    HeldOpener(const HeldOpener&) = delete;
    HeldOpener& operator=(const HeldOpener&) = delete;

    bool IsReady() const { return m_bMade; }
    // The program to start and its arguments.
    static std::string Program() { return "/bin/sh"; }
    std::vector<std::string> Arguments() const { return {"-c", "read line < \"$0\"", m_pipe}; }
    // Lets the opener (started with process id pid) end.
    void Release() {
        const int writer = open(m_pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (writer >= 0) {
            close(writer);
            m_bReleased = true;
        }
    }

    // The started opener's process id, set by the test.
    int pid = -1;

private:
    std::string m_pipe;
    bool m_bMade = false;
    bool m_bReleased = false;
};
