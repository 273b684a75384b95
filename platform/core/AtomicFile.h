// Whole-file reading and crash-safe replacement of a file: the new contents go
// to a temporary file beside the target, are flushed to the disk and then
// renamed over the target, so the target holds either the old or the new
// contents, never a mixture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's contents (creating it with the given mode when absent).
// On any failure the target is unchanged, the temporary file is removed and
// the result is false.
bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode = 0600);

// Creates the folder and its missing parents with the given mode; true when
// it exists afterwards.
bool CreateFolders(const std::string& path, unsigned mode = 0700);
