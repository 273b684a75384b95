// Inside marking behind an open sheet: the volume under a plane scan.
//
// The ray vote and the enclosure walk mark the volume of closed surfaces. A
// surface that encloses nothing (a plane scan, a dome, any scan seen from one
// side) is crossed at most once by a row of cells, so they mark nothing
// behind it, and the cube polygonizer then wraps its layer of surface cells
// on both sides: every triangle twice, with opposite normals.
//
// Scanners look along z, so with a z side open the material lies towards it
// (towards the low side when both are open, as the program asks for a plane
// scan). Every column of cells along z counts its runs of surface and bridge
// cells; in a column with an odd number of runs, the empty cells with an even
// number of runs between them and the material side lie behind the sheet and
// become inside, and inside cells of the ray vote in front of it (the air
// over a valley between two hills) become empty again. A closed surface is
// crossed an even number of times and keeps what the other steps decide, and
// so do the columns through the hollow of a closed object with a hole towards
// the sensor (VoteHollows.h) and the odd columns in the band around a closed
// object's silhouette (SilhouetteColumns.h).
//
// In those columns, inside cells of the ray vote that lie beyond every
// crossing (below the first or above the last sheet cell of the column),
// outside a hollow, become empty again: outside a closed object. The rays
// take such cells for inside where a noisy cap of the object lies in one
// layer of cells in patches, which a row crosses an odd number of times.
//
// A column that grazes a closed surface at its silhouette meets it once,
// too; what it finds behind is a curtain only one or two cells thick. So in
// every layer a cell found behind the sheet becomes inside only within a
// 3 x 3 square of such cells and inside cells centred on one of them (an
// opening of the layer). Pockets that this leaves under a sheet are closed in
// by the enclosure walk that follows.
//
// The outermost layer on the material side, which no ray walks, lies behind
// every run of its column. It is marked only where the first inner cell is
// not inside: under a sheet lying in the first inner layer (a scan without
// any extent along z has all its cells there), with a margin of two cells
// that the clean-up's trimming of thin inside cells cannot take. Elsewhere
// the inner cells carry the material, and a solid is closed over them by the
// cubes between the two layers.
#pragma once

class CParallelRanges;
class CVoxelGrid;

// Needs the grid's work bits clear; leaves them clear. pPool (may be null)
// walks the columns and opens the layers in ranges; the marks are the same.
void MarkBehindOpenSheet(CVoxelGrid& grid, int nOpenSides, CParallelRanges* pPool = nullptr);
