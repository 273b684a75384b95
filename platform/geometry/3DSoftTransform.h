// C3DSoftTransform: the transform whose matrices are computed here (software
// engine). Its look-at keeps working for an up vector parallel to the view.
#pragma once

#include "platform/geometry/3DTransform.h"

class C3DSoftTransform : public C3DTransform {
public:
    BOOL BuildViewMatrix(float out[16], const tagGLVIEW_CAMERA* camera) override;
    BOOL BuildPerspective(float out[16], const tagGLVIEW_CAMERA* camera) override;
    BOOL BuildOrthographic(float out[16], const tagGLVIEW_CAMERA* camera) override;
};
