// The camera record of a transform: the form in which a screen hands a camera
// over, and the last 22 dwords of a transform's saved state.
#pragma once

#include "platform/core/Types.h"

struct tagGLVIEW_CAMERA {
    float eye[3];
    float target[3];
    float up[3]; // need not be normalised or orthogonal
    float zNear;
    float zFar;
    RECT viewport;      // client pixels, inclusive
    int32_t projection; // 1 perspective, 0 orthographic
    float fovy;         // vertical field of view, radians
    float aspect;       // width / height
    float orthoLeft;
    float orthoRight;
    float orthoTop; // orthoTop > orthoBottom
    float orthoBottom;
};
static_assert(sizeof(tagGLVIEW_CAMERA) == 22 * 4);
