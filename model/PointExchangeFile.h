// The point exchange file the meshing library reads: the measured points of
// the surface scans, in world millimetres, with a weight from the facets'
// facing against the scanning direction.
#pragma once

#include <vector>

class C3DRectObject;
class CArchive;

// Size of one point record: x, y, z (float64), weighted flag (int32), weight (float64).
constexpr int POINT_EXCHANGE_RECORD_SIZE = 36;

// Writes, little-endian and without a header: int32 number of surfaces, then
// per surface in list order an int32 count of its valid grid vertices and one
// record per such vertex, rows in order. Positions go through the surface's
// model matrix. With a zero scanning direction the flag and the weight are 0,
// otherwise the flag is 1 and the weight is the vertex's direction weight.
void WritePointExchangeFile(CArchive& ar, const std::vector<const C3DRectObject*>& surfaces);
