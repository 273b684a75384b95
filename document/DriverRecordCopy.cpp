// Allocation and copying of owned driver records.
#include "document/DriverRecordCopy.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cassert>
#include <cstring>

void* AllocDriverRecordBytes(int nBytes, int nMinimum) {
    const size_t bytes = static_cast<size_t>(std::max(nBytes, nMinimum));
    void* p = std::calloc(1, bytes);
    if (p == nullptr) {
        AfxThrowMemoryException();
    }
    return p;
}

ScanAreaPtr CopyScanArea(const tagSCAN_AREA& area) {
    // Areas reach the program checked (ScanParamAreaAt) or made by it.
    assert(area.nSize >= SCAN_AREA_POINT_SIZE);
    ScanAreaPtr copy = AllocDriverRecord<tagSCAN_AREA>(area.nSize);
    std::memcpy(copy.get(), &area, static_cast<size_t>(area.nSize));
    return copy;
}
