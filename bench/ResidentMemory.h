// The resident memory of this benchmark process, read from its status file,
// and a fresh start of its peak, for benchmarks that report the memory a step
// takes.
#pragma once

#include "platform/core/system/PrefaultedBlocks.h"

#include <fstream>
#include <string>

#include <malloc.h>

// Resident-set figures of this process in kB ("VmRSS:" or "VmHWM:", the peak).
inline long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    }
    return 0;
}

// Starts a new peak at the current resident size.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Gives the memory freed by earlier steps back to the system (the C heap's
// free pages, the prefaulted blocks given back), so that the resident size
// counts what is in use: a step that reuses freed memory would otherwise
// seem to take none.
inline void ReleaseFreedMemory() {
    prefaulted::WaitIdle();
    malloc_trim(0);
}
