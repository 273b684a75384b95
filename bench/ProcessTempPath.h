// A path in the temporary folder that belongs to this benchmark process
// alone: the process number is part of the name, so that benchmarks run side
// by side (two builds compared, or a benchmark beside a test run) never write,
// read or remove each other's files.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

inline std::filesystem::path ProcessTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("skavo_bench_" + std::to_string(::getpid()) + "_" + name);
}
