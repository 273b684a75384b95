// Parsing of the scan-data stream's text lines. Numbers are read with the
// layer's range-checked scanners, the way the C library's "%d" and "%x"
// read them (blanks before each number, an optional sign, the digits, a
// comma between the numbers), independent of the process locale. A number
// that does not fit its 32-bit field makes the stream malformed: it throws
// the archive exception of a malformed stream and is never taken as another
// number.
#pragma once

#include "platform/core/strings/DecimalScan.h"

#include <cstdint>

// Whether a scan read its numbers: true when it did, false when they are
// missing; a number out of range throws the malformed-stream exception.
bool NumbersRead(DecimalScan result);

// The numbers of a line "<key><numbers>", as the scan format "<key>%d,%x,..."
// reads them: shape holds one letter per number, 'd' for a decimal int, 'x'
// for a hexadecimal 32-bit field (stored as its bit pattern); in the text a
// comma stands between them and anything may follow the last. True when the
// line has the key and every number; false when it has another form (values
// may then hold some numbers); a number that does not fit throws.
bool ScanKeyNumbers(const char* line, const char* key, const char* shape, int32_t* values);

// A point line: "x,y,z", or a word, a blank and "x,y,z" (word then points at
// the word, else it is null). False when the line is neither; a coordinate
// that does not fit throws.
bool ScanPointLine(const char* line, int32_t (&xyz)[3], const char*& word);

// The line's key "Name=" form: text after prefix when the line starts with
// it, else null.
const char* AfterPrefix(const char* line, const char* prefix);
