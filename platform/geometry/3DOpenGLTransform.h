// C3DOpenGLTransform: the transform of the OpenGL engine. Its view matrix is the
// look-at as OpenGL's utility library builds it (no fallback for an up vector
// parallel to the view direction: such a camera gives a singular matrix and the
// update stops); the projections are the same as the software ones.
#pragma once

#include "platform/geometry/3DSoftTransform.h"

class C3DOpenGLTransform : public C3DSoftTransform {
public:
    BOOL BuildViewMatrix(float out[16], const tagGLVIEW_CAMERA* camera) override;
};
