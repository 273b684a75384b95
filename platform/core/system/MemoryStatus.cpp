/*
 * Reads /proc/meminfo whole and takes the available-memory and free-swap lines from it. When a
 * test has installed a query, the query supplies the figures instead.
 */
#include "platform/core/system/MemoryStatus.h"

#include "platform/core/strings/CLocale.h"

#include <cinttypes>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr uint64_t KILOBYTE = 1024;

// Null means the running system is read.
MemoryStatusQuery g_query = nullptr;

// The value of "key:" in kilobytes as bytes; false when the line is not there.
bool FindKilobytes(const char* text, const char* key, uint64_t* pBytes) {
    const size_t keyLength = std::strlen(key);
    // Walks the text line by line. A key matches only at the start of a line with ':' right after
    // it, so "MemFree" never matches a "MemFreeX:" line.
    for (const char* line = text; line != nullptr && *line != '\0';) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            uintmax_t kilobytes = 0;
            // Parsed in the C locale. A matching line whose value does not parse ends the search
            // with false rather than trying later lines.
            if (ScanTextCLocale(line + keyLength + 1, "%" SCNuMAX, &kilobytes) != 1)
                return false;
            // Clamped so that multiplying by 1024 cannot wrap.
            if (kilobytes > UINT64_MAX / KILOBYTE)
                kilobytes = UINT64_MAX / KILOBYTE;
            *pBytes = static_cast<uint64_t>(kilobytes) * KILOBYTE;
            return true;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr)
            ++line;
    }
    return false;
}

} // namespace

BOOL ParseMemoryReport(const char* text, MemoryStatus* pStatus) {
    MemoryStatus status;
    const bool phys = FindKilobytes(text, "MemAvailable", &status.availPhys) ||
                      FindKilobytes(text, "MemFree", &status.availPhys);
    // Swap is optional: without a SwapFree line it stays 0.
    FindKilobytes(text, "SwapFree", &status.availPageFile);
    *pStatus = phys ? status : MemoryStatus{};
    return phys ? TRUE : FALSE;
}

MemoryStatusQuery SetMemoryStatusQuery(MemoryStatusQuery query) {
    const MemoryStatusQuery before = g_query;
    g_query = query;
    return before;
}

BOOL GetMemoryStatus(MemoryStatus* pStatus) {
    if (g_query != nullptr) {
        *pStatus = MemoryStatus{};
        return g_query(pStatus);
    }
    // A file that cannot be read gives an empty report, and parsing it returns FALSE with zeros.
    std::ifstream in("/proc/meminfo");
    std::ostringstream report;
    report << in.rdbuf();
    return ParseMemoryReport(report.str().c_str(), pStatus);
}
