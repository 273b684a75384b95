// Cell counts along one axis of a box and the size limits of the voxel grid.
#pragma once

#include <cstdint>

// Most cells along one axis; cell keys pack three such indices into 64 bits.
inline constexpr std::int64_t MAX_CELLS_PER_AXIS = std::int64_t{1} << 21;

// Cells of size fCellSize across an extent: trunc(extent / size), plus one
// when the rest exceeds the tolerance; at least one, so that a box flat along
// an axis still gets a layer of cells. -1 when the count exceeds
// MAX_CELLS_PER_AXIS or the size is not positive.
std::int64_t CellsAcross(float fExtent, float fCellSize);

// Most cells a grid may have; cell numbers are int32.
inline constexpr std::int64_t MAX_GRID_CELLS = 0x7FFFFFFF;

// Cells of the grid over the box (one spare layer per side), or -1 when the
// grid would exceed MAX_GRID_CELLS.
std::int64_t GridCellCount(const float boxMin[3], const float boxMax[3], float fCellSize);

// Raises the memory exception for a grid that cannot be held.
[[noreturn]] void ThrowGridTooLarge();
