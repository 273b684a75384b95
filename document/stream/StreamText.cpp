#include "document/stream/StreamText.h"

#include "platform/core/strings/CLocale.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// One "%d": blanks, an optional sign, at least one digit. Advances p past it.
bool ScanInt(const char*& p, int32_t& value) {
    const char* s = p;
    while (IsBlank(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    if (*s < '0' || *s > '9')
        return false;
    int64_t magnitude = 0;
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (*s >= '0' && *s <= '9') {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*s - '0');
        ++s;
    }
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        signedValue = std::numeric_limits<int32_t>::max();
    if (signedValue < std::numeric_limits<int32_t>::min())
        signedValue = std::numeric_limits<int32_t>::min();
    value = static_cast<int32_t>(signedValue);
    p = s;
    return true;
}

} // namespace

int ScanIntList(const char* text, int32_t* values, int maxCount) {
    const char* p = text;
    int count = 0;
    while (count < maxCount) {
        if (count > 0) {
            if (*p != ',')
                break;
            ++p;
        }
        if (!ScanInt(p, values[count]))
            break;
        ++count;
    }
    return count;
}

const char* AfterPrefix(const char* line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return std::strncmp(line, prefix, n) == 0 ? line + n : nullptr;
}

int ScanLineCLocale(const char* line, const char* format, ...) {
    CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    const int assigned = std::vsscanf(line, format, args);
    va_end(args);
    return assigned < 0 ? 0 : assigned;
}
