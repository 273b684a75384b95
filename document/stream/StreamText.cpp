/*
 * Reads the numbers of the stream's text lines by chaining the range-checked scanners. NumbersRead
 * turns each scanner result into a yes or no, so a missing number only makes a line fail to match,
 * while a number out of range ends the read with an exception.
 */
#include "document/stream/StreamText.h"

#include "document/stream/StreamFacetReader.h"

#include <cstring>

bool NumbersRead(DecimalScan result) {
    if (result == DecimalScan::OutOfRange)
        ThrowMalformedStream();
    return result == DecimalScan::Read;
}

bool ScanKeyNumbers(const char* line, const char* key, const char* shape, int32_t* values) {
    const char* p = AfterPrefix(line, key);
    if (p == nullptr)
        return false;
    // Example: key "K=", shape "dx", line "K=12,ff": p starts at "12,ff", the 'd' reads 12, the
    // comma is skipped, and the 'x' reads ff as 255.
    for (int i = 0; shape[i] != '\0'; ++i) {
        if (i > 0) {
            if (*p != ',')
                return false;
            ++p;
        }
        if (shape[i] == 'x') {
            uint32_t bits = 0;
            if (!NumbersRead(ScanHexadecimal(p, bits)))
                return false;
            values[i] = static_cast<int32_t>(bits);
        } else if (!NumbersRead(ScanDecimal(p, values[i]))) {
            return false;
        }
    }
    return true;
}

bool ScanPointLine(const char* line, int32_t (&xyz)[3], const char*& word) {
    word = nullptr;
    const char* p = line;
    if (NumbersRead(ScanDecimals(p, ',', xyz, 3)))
        return true;
    while (*p == ' ')
        ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ')
        ++p;
    // An empty word fails, and so does a word that ends the line.
    if (p == start || *p == '\0' || !NumbersRead(ScanDecimals(p, ',', xyz, 3)))
        return false;
    word = start;
    return true;
}

const char* AfterPrefix(const char* line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return std::strncmp(line, prefix, n) == 0 ? line + n : nullptr;
}
