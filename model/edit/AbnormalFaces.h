// Options of the Delete Abnormal Faces command, as the view's dialog fills them.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagDEL_ABNORMAL_OPT {
    int32_t bAngle;        // test the angle between facet and scanning direction
    int32_t nAngle;        // angle limit in degrees
    int32_t bEdge;         // test the edge lengths
    int32_t nEdgeFactor;   // edge limit as a multiple of the scan pitch
    int32_t bExcludeEmpty; // also delete facets lying on the area's bottom z1
};
static_assert(sizeof(tagDEL_ABNORMAL_OPT) == 20);
static_assert(offsetof(tagDEL_ABNORMAL_OPT, nEdgeFactor) == 12);
static_assert(offsetof(tagDEL_ABNORMAL_OPT, bExcludeEmpty) == 16);
