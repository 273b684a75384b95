// How much memory the system can still give: the physical memory available
// without swapping and the free swap space, in bytes (64-bit, so large
// machines do not wrap).
#pragma once

#include "platform/core/Types.h"

#include <cstdint>

struct MemoryStatus {
    uint64_t availPhys = 0;     // bytes available without swapping
    uint64_t availPageFile = 0; // bytes of free swap space
};

// The figures of the running system (or of the installed query); FALSE when
// they cannot be read (the status is then all zero).
BOOL GetMemoryStatus(MemoryStatus* pStatus);

// A source of the figures in place of the running system, for tests that
// need a given amount of memory. Null puts the system back. Returns the
// query installed before.
using MemoryStatusQuery = BOOL (*)(MemoryStatus* pStatus);
MemoryStatusQuery SetMemoryStatusQuery(MemoryStatusQuery query);
// The figures of a memory report in the kernel's "Key:   value kB" form:
// MemAvailable (MemFree when the kernel gives no estimate) and SwapFree.
// FALSE when neither physical figure is there.
BOOL ParseMemoryReport(const char* text, MemoryStatus* pStatus);
