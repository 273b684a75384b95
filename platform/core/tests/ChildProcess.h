// A program a test starts with pipes to its standard input and output, to
// talk with it line by line: the test writes a line and waits for the
// program's answer on the pipe (no sleeps). Every wait gives up after a
// long limit, so that a program that hangs fails the test instead of
// stopping it. The program inherits the environment (TMPDIR among it) and
// standard error. A line written to a program that has ended fails instead
// of ending the test program (SIGPIPE is ignored from the first start on).
#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    // How long a wait for the program gives up after.
    static constexpr int kWaitLimitMs = 60000;

    explicit ChildProcess(const std::string& program, std::vector<std::string> arguments = {}) {
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0) {
            return;
        }
        if (pipe2(fromChild, O_CLOEXEC) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        std::signal(SIGPIPE, SIG_IGN);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), environ) !=
            0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(toChild[0]);
        close(fromChild[1]);
        m_toChild = toChild[1];
        m_fromChild = fromChild[0];
    }
    ~ChildProcess() {
        CloseInput();
        if (m_pid > 0 && !m_exitStatus) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_fromChild >= 0) {
            close(m_fromChild);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsStarted() const { return m_pid > 0; }
    int Pid() const { return m_pid; }

    bool WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        return m_toChild >= 0 &&
               write(m_toChild, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The program's next line (without its '\n'); none at the end of its
    // output or after the wait limit.
    std::optional<std::string> ReadLine() {
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            if (!ReadMore()) {
                return std::nullopt;
            }
        }
    }
    // Closes the program's input, waits for the end of its output and for
    // the program: its exit code, or minus the signal that ended it; none
    // after the wait limit.
    std::optional<int> Wait() {
        CloseInput();
        while (ReadMore()) {
        }
        if (!m_bOutputEnded || m_pid <= 0) {
            return std::nullopt;
        }
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid) {
            return std::nullopt;
        }
        m_exitStatus = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
        return m_exitStatus;
    }

private:
    void CloseInput() {
        if (m_toChild >= 0) {
            close(m_toChild);
            m_toChild = -1;
        }
    }
    // FALSE at the end of the output or after the wait limit.
    bool ReadMore() {
        if (m_fromChild < 0 || m_bOutputEnded) {
            return false;
        }
        pollfd ready{m_fromChild, POLLIN, 0};
        int polled;
        while ((polled = poll(&ready, 1, kWaitLimitMs)) < 0 && errno == EINTR) {
        }
        if (polled <= 0) {
            return false;
        }
        char bytes[512];
        const ssize_t got = read(m_fromChild, bytes, sizeof bytes);
        if (got <= 0) {
            m_bOutputEnded = true;
            return false;
        }
        m_buffer.append(bytes, static_cast<size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_buffer;
    bool m_bOutputEnded = false;
    std::optional<int> m_exitStatus;
};
