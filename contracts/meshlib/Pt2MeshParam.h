/* Option record of the meshing library's GetPolyMesh export (16 bytes). */
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef struct tagPT2MESH_PARAM {
    int32_t nOpenSides; /* one bit per open side of the point box: -x, +x, -y, +y, -z, +z */
    int32_t bMakeSolid; /* non-zero: close the surface */
    int32_t nGapSize;   /* target mean number of points per occupied voxel */
    int32_t nDetail;    /* detail tolerance in thousandths of a square millimetre */
} tagPT2MESH_PARAM;

#ifdef __cplusplus
static_assert(sizeof(tagPT2MESH_PARAM) == 16, "tagPT2MESH_PARAM is 16 bytes");
static_assert(offsetof(tagPT2MESH_PARAM, nOpenSides) == 0);
static_assert(offsetof(tagPT2MESH_PARAM, bMakeSolid) == 4);
static_assert(offsetof(tagPT2MESH_PARAM, nGapSize) == 8);
static_assert(offsetof(tagPT2MESH_PARAM, nDetail) == 12);
#endif
