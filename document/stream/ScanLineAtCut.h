// Where the data of a stream ends inside a vertex block (a scan log left by a
// program that died, a file copied in part), whether the row it ends in
// holds a whole scan line of its object. Nothing in a stream marks the end
// of a row: the next row marker or the block's end does, and a cut leaves
// neither.
//
// A surface (plane or rotary) takes one row per scan line, each across its
// area. The row at the cut is whole when it holds at least as many points as
// the longest row before it in the same block; in the block's first row, as
// many as a line across the object's area holds along the axis the row's
// first two points run on (AreaPointsPerLine).
//
// A line or point scan keeps every point of its scan in one row that each of
// its scan lines extends: no row ends where a scan line does, and scan lines
// may differ in length. Every whole point in such a row is a point the
// scanner measured, so the row is always kept as far as it was read.
//
// A sub-scan surface's block holds, after its grid rows, its four border
// rows: copies of its parent's points along the edges of its area, the
// first along the far edge from its end back to its start, the second along
// the near edge, the last two across. At a cut they cannot be taken as
// border rows (the sub-scan is not under its parent then, and the parent
// holds those points itself), nor as scan lines: they are told from the grid
// rows by their order (GridRowsBeforeBorder) and left out.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class C3DObject;
class CVertex;

// The points of one row read, in reading order.
struct ReadRow {
    const CVertex* points;
    INT_PTR count;
};

// Whether the row at the cut (its points, in reading order) is a whole scan
// line of the object; longestEarlierRow is the longest row read before it in
// the block (0 when it is the first, or every earlier row is empty).
bool IsWholeScanLineAtCut(const C3DObject& object, const CVertex* points, INT_PTR count,
                          INT_PTR longestEarlierRow);

// The points of one line across the object's area along x (alongX) or y:
// the span over the pitch, plus one, which the scanners of both families
// deliver at least (a family-QRN line adds one on the far edge of a span
// that is no whole number of pitches). On a circumferential axis (a turn of
// Resolution steps) an area that ends before its start runs on past the end
// of the turn; one that ends one turn from its start (the whole turn, 0 to
// the turn's steps, say) holds each position once: the turn over the pitch;
// one that ends where it starts is one angle, one point. 0 when the area
// tells none (no area, or a pitch that is not positive).
INT_PTR AreaPointsPerLine(const C3DObject& object, bool alongX);

// Of the rows read into a sub-scan's block (in order; empty rows count as
// nothing), how many from the first are its grid rows. Grid rows run one way
// (the way the first row's first two points do) and follow each other one
// way (the way the second row's first point follows the first row's); the
// rows from the first that runs another way, or lies back at or behind the
// row before it, are border rows. The border's first row runs along the far
// edge back to the start, its second lies at the near edge. All the rows
// when nothing breaks that order.
size_t GridRowsBeforeBorder(const std::vector<ReadRow>& rows);
