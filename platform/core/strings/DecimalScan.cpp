#include "platform/core/strings/DecimalScan.h"

#include <climits>

namespace {

// scanf's white space: blank, tab, line feed, vertical tab, form feed, return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of c as a digit of base 10 or 16, or -1.
int DigitValue(char c, int base) {
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// A number of the base at p after white space and an optional sign: its
// magnitude, which must not exceed the limit of its sign.
struct Magnitude {
    DecimalScan result = DecimalScan::Missing;
    bool negative = false;
    uint64_t value = 0;
    const char* end = nullptr; // behind the last digit, when read
};

Magnitude ScanMagnitude(const char* p, int base, uint64_t positiveLimit, uint64_t negativeLimit) {
    Magnitude m;
    if (p == nullptr)
        return m;
    while (IsSpace(*p))
        ++p;
    m.negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16) >= 0)
        p += 2;
    if (DigitValue(*p, base) < 0)
        return m;
    // The magnitude is gathered up to one past its limit; every digit after
    // that keeps it out of range.
    const uint64_t limit = m.negative ? negativeLimit : positiveLimit;
    bool inRange = true;
    for (int digit; (digit = DigitValue(*p, base)) >= 0; ++p) {
        if (inRange)
            m.value = m.value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        inRange = inRange && m.value <= limit;
    }
    m.result = inRange ? DecimalScan::Read : DecimalScan::OutOfRange;
    m.end = p;
    return m;
}

} // namespace

DecimalScan ScanDecimal(const char*& cursor, int& value) {
    const Magnitude m = ScanMagnitude(cursor, 10, INT_MAX, uint64_t{INT_MAX} + 1);
    if (m.result != DecimalScan::Read)
        return m.result;
    const auto magnitude = static_cast<int64_t>(m.value);
    value = static_cast<int>(m.negative ? -magnitude : magnitude);
    cursor = m.end;
    return DecimalScan::Read;
}

DecimalScan ScanHexadecimal(const char*& cursor, uint32_t& value) {
    const Magnitude m = ScanMagnitude(cursor, 16, UINT32_MAX, uint64_t{1} << 31);
    if (m.result != DecimalScan::Read)
        return m.result;
    const auto magnitude = static_cast<uint32_t>(m.value);
    value = m.negative ? 0u - magnitude : magnitude;
    cursor = m.end;
    return DecimalScan::Read;
}

DecimalScan ScanDecimals(const char*& cursor, char separator, int* values, int count) {
    const char* p = cursor;
    int read = 0;
    const DecimalScan result = ScanIntList(p, separator, values, count, read);
    if (result != DecimalScan::Read)
        return result;
    if (read < count)
        return DecimalScan::Missing;
    cursor = p;
    return DecimalScan::Read;
}

DecimalScan ScanIntList(const char*& cursor, char separator, int* values, int maxCount,
                        int& count) {
    const char* p = cursor;
    count = 0;
    while (count < maxCount) {
        const char* next = p;
        if (count > 0) {
            if (next == nullptr || *next != separator)
                break;
            ++next;
        }
        const DecimalScan result = ScanDecimal(next, values[count]);
        if (result == DecimalScan::OutOfRange)
            return result;
        if (result == DecimalScan::Missing)
            break;
        p = next;
        ++count;
    }
    if (count == 0)
        return DecimalScan::Missing;
    cursor = p;
    return DecimalScan::Read;
}
