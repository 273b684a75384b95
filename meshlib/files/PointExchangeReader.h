// Reader of the point exchange file that the program hands to the meshing
// library (its layout: contracts/exchange/PointExchangeRecord.h).
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "platform/core/Types.h"

#include <vector>

// Appends the file's points to the store, numbered by block from 0. A missing
// or unreadable file raises the file exception; a count that the file's
// length cannot hold, or a short file, raises the archive exception
// (endOfFile). The points of a failed read are taken out again, so a bad
// file changes nothing.
void ReadPointExchangeFile(LPCTSTR pszPath, std::vector<tagMESH_POINT>& aStore);
