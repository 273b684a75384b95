// Whether a file is mapped into this process, read from the kernel's own list
// of the process's mappings: a library that is truly unloaded is no longer
// there, whatever the loader's bookkeeping says.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

inline bool IsFileMapped(const std::string& path) {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, error);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // "start-end perms offset dev inode" and, for a file, its path.
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos && std::filesystem::path(line.substr(slash)) == wanted)
            return true;
    }
    return false;
}
