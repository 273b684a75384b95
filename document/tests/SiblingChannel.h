// The test's side of the stand-in sibling's channel (helpers/
// SiblingStandIn.cpp): three named pipes in a folder of their own, "go",
// "report" and "pass", all held open here for reading and writing, so that
// no side ever waits to open them and the stand-in sees their end when the
// test ends. The stand-in waits for a byte on "go" and answers one line on
// "report"; a stand-in already running when another is handed a file
// receives the file's path from that one on "pass".
#pragma once

#include "platform/core/tests/TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class SiblingChannel {
public:
    // How long the wait for a report gives up after.
    static constexpr int kWaitLimitMs = 60000;

    SiblingChannel() : m_go(Made("go")), m_report(Made("report")), m_pass(Made("pass")) {}
    ~SiblingChannel() {
        for (const int fd : {m_go, m_report, m_pass}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    SiblingChannel(const SiblingChannel&) = delete;
    SiblingChannel& operator=(const SiblingChannel&) = delete;

    // The folder to name in SKAVO_SIBLING_CHANNEL.
    std::string Folder() const { return m_folder.Root(); }
    // The pipe to name in SKAVO_SIBLING_PASS_ON, for a stand-in that hands
    // its file on to the one of this channel.
    std::string PassPipe() const { return m_folder.Path("pass"); }
    // Lets the stand-in go on and waits for its line (without its '\n');
    // "no answer" after the wait limit.
    std::string Release() {
        if (m_go < 0 || m_report < 0 || m_pass < 0 || write(m_go, "g", 1) != 1) {
            return "no answer";
        }
        std::string line;
        for (char byte = 0; byte != '\n';) {
            pollfd ready{m_report, POLLIN, 0};
            int polled;
            while ((polled = poll(&ready, 1, kWaitLimitMs)) < 0 && errno == EINTR) {
            }
            if (polled <= 0 || read(m_report, &byte, 1) != 1) {
                return "no answer";
            }
            line += byte;
        }
        line.pop_back();
        return line;
    }

private:
    int Made(const char* name) const {
        const std::string path = m_folder.Path(name);
        return mkfifo(path.c_str(), 0600) == 0 ? open(path.c_str(), O_RDWR | O_CLOEXEC) : -1;
    }

    TempFolder m_folder; // made first
    int m_go;
    int m_report;
    int m_pass;
};
