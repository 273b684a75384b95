// Where the data of a stream ends inside a vertex block (a scan log left by a
// program that died, a file copied in part), whether the row it ends in
// holds a whole scan line of its object. Nothing in a stream marks the end
// of a row: the next row marker or the block's end does, and a cut leaves
// neither.
//
// A surface (plane or rotary) takes one row per scan line, each across its
// area. The row at the cut is whole when it holds at least as many points as
// the longest row before it in the same block; in the block's first row, as
// many as a line across the object's area holds (its span over the pitch,
// plus one, along the axis the row's first two points run on; a full turn
// on a circumferential axis when the area wraps).
//
// A line or point scan keeps every point of its scan in one row that each of
// its scan lines extends: no row ends where a scan line does, and scan lines
// may differ in length. Every whole point in such a row is a point the
// scanner measured, so the row is always kept as far as it was read.
#pragma once

#include "platform/core/Types.h"

class C3DObject;
class CVertex;

// Whether the row at the cut (its points, in reading order) is a whole scan
// line of the object; longestEarlierRow is the longest row read before it in
// the block (0 when it is the first, or every earlier row is empty).
bool IsWholeScanLineAtCut(const C3DObject& object, const CVertex* points, INT_PTR count,
                          INT_PTR longestEarlierRow);

// The points of one line across the object's area along x (alongX) or y: the
// span over the pitch, plus one; a circumferential axis whose area ends at or
// before its start spans the full turn past its end. 0 when the area tells
// none (no area, or a pitch that is not positive).
INT_PTR AreaPointsPerLine(const C3DObject& object, bool alongX);
