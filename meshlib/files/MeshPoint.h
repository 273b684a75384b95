// One scan point of the meshing library's point store.
#pragma once

#include <cstdint>

struct tagMESH_POINT {
    std::int32_t nBlock = -1; // 0-based point block of the point exchange file
    float x = 0.0f;           // position in millimetres
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t bWeighted = 0; // non-zero when dWeight is meaningful
    double dWeight = 0.0;       // decides between blocks sharing a voxel
};
