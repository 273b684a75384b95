// The 26 cells around a grid cell, in the order every neighbourhood walk of
// the library uses: the 6 face neighbours (-x, +x, -y, +y, -z, +z), then the
// 12 edge neighbours, then the 8 corner neighbours.
#pragma once

struct tagCELL_OFFSET {
    signed char dx;
    signed char dy;
    signed char dz;
};

inline constexpr tagCELL_OFFSET g_aNeighbourOffsets26[26] = {
    // faces
    {-1, 0, 0},
    {1, 0, 0},
    {0, -1, 0},
    {0, 1, 0},
    {0, 0, -1},
    {0, 0, 1},
    // edges: xy, xz, yz
    {-1, -1, 0},
    {1, -1, 0},
    {-1, 1, 0},
    {1, 1, 0},
    {-1, 0, -1},
    {1, 0, -1},
    {-1, 0, 1},
    {1, 0, 1},
    {0, -1, -1},
    {0, 1, -1},
    {0, -1, 1},
    {0, 1, 1},
    // corners
    {-1, -1, -1},
    {1, -1, -1},
    {-1, 1, -1},
    {1, 1, -1},
    {-1, -1, 1},
    {1, -1, 1},
    {-1, 1, 1},
    {1, 1, 1},
};

// Direction numbers of the six face neighbours.
enum eNEIGHBOUR_DIR { DIR_MINUS_X, DIR_PLUS_X, DIR_MINUS_Y, DIR_PLUS_Y, DIR_MINUS_Z, DIR_PLUS_Z };
