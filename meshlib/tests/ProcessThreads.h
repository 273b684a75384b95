// The threads of the test process, for tests that a component ends the
// threads it started.
#pragma once

#include <dirent.h>

#include <thread>

// The number of threads of this process.
inline int ProcessThreadCount() {
    int nThreads = 0;
    if (DIR* pDir = opendir("/proc/self/task")) {
        while (const dirent* pEntry = readdir(pDir))
            nThreads += pEntry->d_name[0] != '.';
        closedir(pDir);
    }
    return nThreads;
}

// Waits until the process has at most nThreads threads. A joined thread
// leaves the kernel's list a moment after the join returns; a thread that
// is never ended keeps the test waiting until the test runner's time-out.
inline void WaitForThreadCountAtMost(int nThreads) {
    while (ProcessThreadCount() > nThreads)
        std::this_thread::yield();
}
