// Shape descriptions from which a vertex buffer builds an arc, a sphere or arrows.
#pragma once

#include "platform/core/Types.h"

// Angles in degrees.
struct tagGLVIEW_ARC {
    float centre[3];
    float start[3];
    float axis[3];
    float sweep;
    float step;
};

struct tagGLVIEW_SPHERE {
    float centre[3];
    float radius;
    float axis[3]; // direction of the poles
    float longitudeStep;
    float latitudeStep;
};

// Arrow flags.
constexpr int32_t GLVIEW_ARROW_HEAD_START = 1;
constexpr int32_t GLVIEW_ARROW_HEAD_END = 2;

struct tagGLVIEW_ARROW {
    int32_t flags;
    float start[3];
    float end[3];
    float headAxis[3]; // unit vector about which the head lines are turned
    float headAngle;   // full angle between the two head lines
    float headLength;
};
static_assert(sizeof(tagGLVIEW_ARROW) == 48);

// Arrow block: its byte size (4 + 48 x arrows), then the arrows.
struct tagGLVIEW_ARROWS {
    int32_t size;
    tagGLVIEW_ARROW arrows[1]; // (size - 4) / 48 of them
};
static_assert(offsetof(tagGLVIEW_ARROWS, arrows) == 4);
