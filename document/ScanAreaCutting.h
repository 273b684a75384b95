// Cutting picked boxes around other boxes: a box that overlaps another is cut
// into pieces that lie outside it, so that no part is scanned twice. Boxes
// are the x-y extents (x1, y1, x2, y2) of box areas, normalised; boxes that
// only touch do not overlap.
#pragma once

#include "document/ScanAreaParamArray.h"
#include "platform/ui/Geometry.h"

#include <vector>

class C3DObject;

// The normalised x-y box of an area; an empty box for a single-point area.
CRect AreaBox(const tagSCAN_AREA& area);
// Writes the box into the area's x1, y1, x2, y2.
void SetAreaBox(tagSCAN_AREA& area, const RECT& box);
// A copy of the param (all the area's bytes, same source) with the box written.
tagRESCAN_PARAM CopyWithBox(const tagRESCAN_PARAM& param, const RECT& box);

// One cut of the box against the other: while they overlap, the part of the
// box on one side of the overlap (above, below, left, right, in that order of
// preference) stays in the box and the rest, unless it is the overlap itself,
// goes to the pending pieces. False (the box unchanged) when the box lies
// within the other, where no cut can take the overlap away.
bool CutAround(CRect& box, const RECT& other, std::vector<CRect>& pending);

// The boxes of the child scans of a plane source, in their order, normalised;
// nothing for other objects or no source.
void CollectChildRects(std::vector<RECT>& out, const C3DObject* pSource);

// Appends to out the pieces of the area that lie outside every rectangle. A
// piece lying wholly within a rectangle yields nothing.
void SplitAroundRects(std::vector<tagRESCAN_PARAM>& out, const std::vector<RECT>& rects,
                      const tagRESCAN_PARAM& param);
