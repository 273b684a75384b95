// World positions to screen pixels.
#include "app/selection/WorldToPixel.h"

#include "platform/geometry/3DTransform.h"

void WorldToPixel(const C3DTransform* transform, const float world[3], POINT* pt) {
    float ndc[3];
    float w = 1.0f;
    transform->WorldToNDC(world, ndc, &w);
    // pt is set only by the second call, from the normalised coordinates the first call wrote.
    transform->NDCToPixel(ndc, pt);
}
