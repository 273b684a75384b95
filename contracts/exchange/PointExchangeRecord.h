// One point of the point exchange file that the program writes and the
// meshing library reads: the file is an int32 block count, then per block an
// int32 point count and that many records, little-endian, packed, no header.
// The one reader and the one writer of a record are below.
#pragma once

#include "platform/core/files/Archive.h"

#include <cstdint>

// x, y, z (float64), weighted flag (int32), weight (float64).
struct tagPOINT_EXCHANGE_RECORD {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::int32_t bWeighted = 0; // non-zero when dWeight is meaningful
    double dWeight = 0.0;
};

// Size of one record in the file.
constexpr int POINT_EXCHANGE_RECORD_SIZE = 36;

inline void WritePointExchangeRecord(CArchive& ar, const tagPOINT_EXCHANGE_RECORD& record) {
    ar << record.x << record.y << record.z << record.bWeighted << record.dWeight;
}

inline void ReadPointExchangeRecord(CArchive& ar, tagPOINT_EXCHANGE_RECORD& record) {
    ar >> record.x >> record.y >> record.z >> record.bWeighted >> record.dWeight;
}
