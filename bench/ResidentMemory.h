// The resident memory of this benchmark process, read from its status file,
// and a fresh start of its peak, for benchmarks that report the memory a step
// takes.
#pragma once

#include <fstream>
#include <string>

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
