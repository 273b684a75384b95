// Owned heap copies of the variable-length driver records (scan areas and
// scan-parameter blocks): zeroed blocks freed with the owner, whose failed
// allocation raises the framework's memory exception.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <cstdlib>
#include <memory>

struct FreeDriverRecord {
    void operator()(void* p) const { std::free(p); }
};

template <typename T> using DriverRecordPtr = std::unique_ptr<T, FreeDriverRecord>;

// A zeroed block of nBytes for a record of type T, never smaller than T
// itself, so that every field of T can be read whatever the record's own size
// word says. CMemoryException when the block cannot be had.
void* AllocDriverRecordBytes(int nBytes, int nMinimum);

template <typename T> DriverRecordPtr<T> AllocDriverRecord(int nBytes) {
    return DriverRecordPtr<T>(
        static_cast<T*>(AllocDriverRecordBytes(nBytes, static_cast<int>(sizeof(T)))));
}

using ScanAreaPtr = DriverRecordPtr<tagSCAN_AREA>;
using ScanParamPtr = DriverRecordPtr<tagSCAN_PARAM>;

// A copy of the area's nSize bytes (at least those of a point area).
ScanAreaPtr CopyScanArea(const tagSCAN_AREA& area);
