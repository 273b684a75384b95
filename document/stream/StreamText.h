// Parsing of the scan-data stream's text lines. Number lists are read the way
// the C library's "%d,%d,..." scan reads them (blanks before each number,
// optional sign, decimal digits, a comma between the numbers), independent of
// the process locale; values outside int32 are clamped.
#pragma once

#include <cstdint>

// Reads up to maxCount comma-separated decimal ints from text; returns how
// many were read (reading stops at the first that is missing).
int ScanIntList(const char* text, int32_t* values, int maxCount);

// The line's key "Name=" form: text after prefix when the line starts with
// it, else null.
const char* AfterPrefix(const char* line, const char* prefix);

// Scans a line with a C scan format in the C locale; returns the number of
// values assigned (0 when the input ends before the first).
int ScanLineCLocale(const char* line, const char* format, ...) __attribute__((format(scanf, 2, 3)));
