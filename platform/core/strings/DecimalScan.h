// Numbers in text that comes from outside (a machine's replies, version
// texts, settings files, scan-data streams), read as scanf's "%d" and "%x"
// read them: white space skipped, an optional sign, then the digits. Unlike
// scanf, whose result is undefined for a number its field cannot hold, the
// reader tells such a number apart, so that the caller can treat the text as
// unreadable instead of taking another number.
#pragma once

#include <cstdint>

enum class DecimalScan {
    Read,       // a number that its field holds
    Missing,    // no digit where the number should begin
    OutOfRange, // digits whose value the field cannot hold
};

// Reads the decimal number at cursor into an int. On Read the value is
// stored and cursor moves behind its last digit; otherwise neither changes.
DecimalScan ScanDecimal(const char*& cursor, int& value);

// Reads count numbers, each after the separator that follows the one before
// it (",": as "%d,%d,%d" reads them). Read when all of them were read; else
// the result for the first one that was not, and what was read before it is
// stored. On Read cursor moves behind the last digit, else it stays.
DecimalScan ScanDecimals(const char*& cursor, char separator, int* values, int count);

// Reads up to maxCount numbers as ScanDecimals does, as far as they go (as
// "%d,%d,%d,%d,%d" reads a line of fewer numbers); count tells how many were
// read. Missing when not even the first one is there; OutOfRange when the
// number after the last one read does not fit; else Read. The cursor moves
// behind the last number read, except on OutOfRange, where it stays.
DecimalScan ScanIntList(const char*& cursor, char separator, int* values, int maxCount, int& count);

// Reads the hexadecimal number at cursor ("%x": an optional "0x" or "0X"
// before the digits, either case of the letters) into a 32-bit field: 0 to
// FFFFFFFF, or with a minus sign down to -80000000, stored as its two's
// complement. Cursor and value as for ScanDecimal.
DecimalScan ScanHexadecimal(const char*& cursor, uint32_t& value);
