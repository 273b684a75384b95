// Hollows of closed objects among the inside cells of the ray vote.
//
// A closed object with a hole towards the sensor (a rotary scan missing its
// top) is crossed once by the columns through the hole, like an open sheet,
// but the ray vote has rightly taken its hollow for inside. A region of the
// vote's inside cells (joined across faces) is such a hollow when it holds
// cells covered by sheet cells above and below in columns crossed an even
// number of times, at least a sixteenth as many as it holds in front of a
// sheet in columns crossed an odd number of times. The air the vote fills
// over a valley of a plane scan lies in front of the sheet almost everywhere,
// even with an outlier above it.
#pragma once

#include <cstdint>
#include <vector>

class CSheetColumns;
class CVoxelGrid;

// Work bit FindVoteHollows leaves on the cells of the hollows.
constexpr std::uint8_t HOLLOW_CELL_BIT = 0x10;

// Sets aClosed on every column holding a cell of a hollow and
// HOLLOW_CELL_BIT on the cells of the hollows; needs the grid's work bits
// clear and leaves no other set.
void FindVoteHollows(CVoxelGrid& grid, const CSheetColumns& columns,
                     std::vector<std::uint8_t>& aClosed);
