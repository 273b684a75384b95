// Case table of the cube polygonizer.
//
// For every corner mask that is odd and has at most four set bits (the form
// the polygonizer brings every cube into), the polygons that separate the set
// corners from the unset ones, each given as the cube edges it crosses in
// order. Corners are numbered 0-3 on the low z layer (counter-clockwise from
// the lowest x and y) and 4-7 above them; edges 0-3 join 0-1, 1-2, 2-3, 3-0,
// edges 4-7 join 4-5, 5-6, 6-7, 7-4 and edges 8-11 join 0-4, 1-5, 2-6, 3-7.
#pragma once

#include <cstdint>

namespace CubeCaseTable {
constexpr int MAX_POLYGONS = 4;
constexpr int MAX_POLYGON_EDGES = 6;

struct tagCASE_POLYGON {
    int nEdges;
    std::int8_t aEdges[MAX_POLYGON_EDGES];
};

struct tagCASE {
    int nPolygons;
    tagCASE_POLYGON aPolygons[MAX_POLYGONS];
};

// The two corners of each cube edge.
inline constexpr int EDGE_CORNERS[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The entry of a mask; NULL for a mask the table does not hold.
const tagCASE* Find(int nMask);
// The masks the table holds, in ascending order (64 of them).
int MaskCount();
int MaskAt(int nIndex);
} // namespace CubeCaseTable
