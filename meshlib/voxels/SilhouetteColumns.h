// Columns at the silhouette of a closed object, among the odd columns that
// the marking behind an open sheet would take for a sheet's.
//
// A closed object is crossed twice by most columns along z. Near its
// silhouette the two crossings merge into one run of sheet cells, and a
// crossing with a gap in it (a cell the scan left empty, or one the ray vote
// took for inside) counts as two runs: such columns are crossed an odd number
// of times, like a sheet's, in a band around the silhouette a few columns
// wide. Where the band is as wide as the opening of a layer, the volume under
// it would be marked inside: a pillar of inside cells under the object that
// touches it from outside and keeps its surface open there.
//
// A sheet's own columns are crossed once nearly everywhere (an outlier above
// it makes a lone column crossed twice), while the band at a silhouette has
// columns crossed twice all along its inner side. So an odd column is left
// to the other steps when, in the square of columns around it reaching
// SILHOUETTE_RADIUS columns each way, the columns crossed that are not sheet
// columns (crossed an even number of times, or through a hollow) are more
// than half as many as the sheet columns. Around the odd columns of noisy
// scans of a sphere, a box and a cylinder there are at least 1.5 times as
// many (at the corners of the box); around those of a dome, a sheet with a
// steep rim, at most 0.14 times as many.
#pragma once

#include <cstdint>
#include <vector>

class CSheetColumns;

// Columns each way that the test of a column looks at. With a band three
// columns wide, the square around a band column at a right-angled corner of
// the silhouette, the least favourable place, holds 36 columns within the
// band's inner edge against 45 in the band.
constexpr int SILHOUETTE_RADIUS = 8;

// Clears aSheet (one flag per column of an nX x nY layer, set for the odd
// columns outside hollows) where the column lies at a closed object's
// silhouette.
void DropSilhouetteColumns(const CSheetColumns& columns, int nX, int nY,
                           std::vector<std::uint8_t>& aSheet);
