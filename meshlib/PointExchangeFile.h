// Reader of the point exchange file that the program hands to the meshing
// library: int32 block count, then per block an int32 point count and that
// many 36-byte records (double x, y, z; int32 bWeighted; double dWeight),
// little-endian, packed, no header.
#pragma once

#include "meshlib/MeshPoint.h"
#include "platform/core/Types.h"

#include <vector>

// Size of one point record in the file.
constexpr int POINT_RECORD_SIZE = 36;

// Appends the file's points to the store, numbered by block from 0. A missing
// or unreadable file raises the file exception; a count that the file's
// length cannot hold, or a short file, raises the archive exception
// (endOfFile). The points of a failed read are taken out again, so a bad
// file changes nothing.
void ReadPointExchangeFile(LPCTSTR pszPath, std::vector<tagMESH_POINT>& aStore);
