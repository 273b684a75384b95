// CGLViewBoxProjection: the ranges a box of transformed positions can take in
// eye, NDC and pixel coordinates under one camera. Each range holds every
// value the per-vertex conversions of the transform yield for a position in
// the box, float rounding included: it is widened by a margin larger than the
// rounding of those conversions. A box whose NDC cannot be bounded (a corner
// in the eye plane, or corners on both sides of it, or coordinates that are
// not finite) has no range.
#pragma once

#include "platform/core/Types.h"

class C3DTransform;
struct GLViewVertexBox;

// A closed range of one coordinate; known false: no bound (any value, NaN too).
struct GLViewRange {
    double lo;
    double hi;
    bool known;
};

class CGLViewBoxProjection {
public:
    explicit CGLViewBoxProjection(C3DTransform* t);

    // Ranges of the eye coordinates (TransformPoint by the view matrix).
    void Eye(const GLViewVertexBox& box, GLViewRange out[3]) const;
    // Ranges of the NDC coordinates (WorldToNDC).
    void NDC(const GLViewVertexBox& box, GLViewRange out[3]) const;
    // Ranges of the pixel x and y (NDCToPixel of the NDC).
    void Pixel(const GLViewVertexBox& box, GLViewRange out[2]) const;

private:
    const C3DTransform* m_pTransform;
    double m_view[4][4];    // [row][column]
    double m_clip[4][4];    // projection x view, [row][column]
    double m_absView[4][4]; // |view|
    double m_absProj[4][4]; // |projection|
};
