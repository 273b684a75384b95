// The point exchange file the meshing library reads: the measured points of
// the surface scans, in world millimetres, with a weight from the facets'
// facing against the scanning direction.
#pragma once

#include "contracts/exchange/PointExchangeRecord.h"

#include <vector>

class C3DRectObject;
class CArchive;

// Writes the file (see PointExchangeRecord.h): the number of surfaces, then
// per surface in list order the count of its valid grid vertices and one
// record per such vertex, rows in order. Positions go through the surface's
// model matrix. With a zero scanning direction the flag and the weight are 0,
// otherwise the flag is 1 and the weight is the vertex's direction weight.
void WritePointExchangeFile(CArchive& ar, const std::vector<const C3DRectObject*>& surfaces);
