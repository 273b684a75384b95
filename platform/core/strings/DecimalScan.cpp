#include "platform/core/strings/DecimalScan.h"

#include <climits>
#include <cstdint>

namespace {

// scanf's white space: blank, tab, line feed, vertical tab, form feed, return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

DecimalScan ScanDecimal(const char*& cursor, int& value) {
    const char* p = cursor;
    if (p == nullptr)
        return DecimalScan::Missing;
    while (IsSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (!IsDigit(*p))
        return DecimalScan::Missing;
    // The magnitude is gathered up to one past INT_MAX's, where INT_MIN lies;
    // every digit after that keeps it out of range.
    const int64_t limit = static_cast<int64_t>(INT_MAX) + (negative ? 1 : 0);
    int64_t magnitude = 0;
    bool inRange = true;
    for (; IsDigit(*p); ++p) {
        if (inRange)
            magnitude = magnitude * 10 + (*p - '0');
        inRange = inRange && magnitude <= limit;
    }
    if (!inRange)
        return DecimalScan::OutOfRange;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    cursor = p;
    return DecimalScan::Read;
}

DecimalScan ScanDecimals(const char*& cursor, char separator, int* values, int count) {
    const char* p = cursor;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (p == nullptr || *p != separator)
                return DecimalScan::Missing;
            ++p;
        }
        const DecimalScan result = ScanDecimal(p, values[i]);
        if (result != DecimalScan::Read)
            return result;
    }
    cursor = p;
    return DecimalScan::Read;
}
