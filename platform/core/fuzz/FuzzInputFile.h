// The input of a fuzz target as a file, for readers that take a path: written
// into a private folder made once per process and removed at its end.
#pragma once

#include "platform/core/tests/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

// The private folder of this process.
inline const TempFolder& FuzzFolder() {
    static const TempFolder folder;
    return folder;
}

// Writes the bytes as the file of that name in the private folder (its
// sub-folders must exist); returns its path.
inline std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FuzzFolder().Path(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
