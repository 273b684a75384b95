// Decimal numbers in text that comes from outside (a machine's replies,
// version texts, settings files), read as scanf's "%d" reads them: white
// space skipped, an optional sign, then decimal digits. Unlike scanf, whose
// result is undefined for a number an int cannot hold, the reader tells such
// a number apart, so that the caller can treat the text as unreadable.
#pragma once

enum class DecimalScan {
    Read,       // a number that an int holds
    Missing,    // no digit where the number should begin
    OutOfRange, // digits whose value no int holds
};

// Reads the number at cursor. On Read the value is stored and cursor moves
// behind its last digit; otherwise neither changes.
DecimalScan ScanDecimal(const char*& cursor, int& value);

// Reads count numbers, each after the separator that follows the one before
// it (",": as "%d,%d,%d" reads them). Read when all of them were read; else
// the result for the first one that was not, and what was read before it is
// stored. On Read cursor moves behind the last digit, else it stays.
DecimalScan ScanDecimals(const char*& cursor, char separator, int* values, int count);
