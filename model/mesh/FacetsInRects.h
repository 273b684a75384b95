// Which facets lie wholly inside one of a set of rectangles of raw x and y:
// the facets a surface gives up to the areas of its sub-scans.
//
// The rectangles are placed once in a grid of buckets about their own size,
// and each facet asks only the few rectangles of the bucket its lowest
// corner falls in: the work grows with the facets plus the rectangles, not
// with the facets times the rectangles.
#pragma once

#include "model/mesh/Facet.h"
#include "model/scan/LRect.h"

#include <vector>

// One flag per facet: true when every corner lies inside one of the
// rectangles (left <= x <= right, top <= y <= bottom). A facet with a null
// corner is never inside; a facet without corners is inside as soon as any
// rectangle is given.
std::vector<bool> FacetsWithinRects(const CFacetArray& facets, const std::vector<CLRect>& rects);
