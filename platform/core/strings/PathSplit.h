// Splitting a path into drive, folder, base name and extension. Paths here
// have no drive: the drive part is always empty. The folder keeps its
// trailing '/', the extension its leading '.'.
#pragma once

constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;

// Each output may be null; the parts are cut to the buffer sizes above.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
