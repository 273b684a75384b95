// Waits for a file that another process makes (created, or written aside and
// renamed into place) to appear at its path, on the kernel's notifications of
// its folder: the test goes on as soon as the file is there. Gives up after a
// long limit, so that a program that never writes it fails the test instead
// of stopping it.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <poll.h>

// True once a file exists at path; false after limitMs.
inline bool WaitForFile(const std::filesystem::path& path, int limitMs = 60000) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) {
        return false;
    }
    const bool watched =
        inotify_add_watch(watch, path.parent_path().c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // Looked for after the watch is set, so that a file made in between is
    // not missed.
    bool found = std::filesystem::exists(path);
    while (watched && !found) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            break;
        }
        pollfd changed{watch, POLLIN, 0};
        const int polled = poll(&changed, 1, static_cast<int>(left));
        if (polled < 0 && errno != EINTR) {
            break;
        }
        alignas(inotify_event) char events[4096];
        while (read(watch, events, sizeof events) > 0) {
        }
        found = std::filesystem::exists(path);
    }
    close(watch);
    return found;
}
