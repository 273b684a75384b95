// The pixel at which a world position appears on a screen.
#pragma once

#include "platform/core/Types.h"

class C3DTransform;

// World to normalised device coordinates to pixel, through the transform.
void WorldToPixel(const C3DTransform* transform, const float world[3], POINT* pt);
