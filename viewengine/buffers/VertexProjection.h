// CGLViewVertexProjection: a screen transform's world-to-NDC and NDC-to-pixel
// conversions made ready for a pass over many vertices. The matrix elements
// and viewport sizes are turned into doubles once instead of at every
// vertex, and the object is private to the pass, so the compiler need not
// read them again after each cache the pass writes. The operations are those
// of C3DTransform::WorldToNDC and NDCToPixel, in the same order and
// precision, so the results are the same bit for bit (the view engine's
// tests compare them over grids, random clouds and NaN and infinite points).
// A pass on several threads shares one object, which it only reads.
#pragma once

#include "platform/core/Types.h"
#include "platform/geometry/3DTransform.h"

class CGLViewVertexProjection {
public:
    explicit CGLViewVertexProjection(C3DTransform* t) {
        const float* view = t->GetViewMatrix();
        const float* projection = t->GetProjectionMatrix();
        for (int i = 0; i < 16; ++i) {
            m_view[i] = view[i];
            m_projection[i] = projection[i];
        }
        const RECT& vp = t->GetCamera()->viewport;
        m_width = static_cast<double>(vp.right - vp.left + 1);
        m_height = static_cast<double>(vp.bottom - vp.top + 1);
        m_left = vp.left;
        m_top = vp.top;
    }

    // As C3DTransform::WorldToNDC: the point (w = 1) through the view and
    // the projection matrix, each product summed in double and rounded to
    // float, then divided by its w.
    void ToNDC(const float in[3], float out[3]) const {
        const double x = in[0], y = in[1], z = in[2];
        float e[4];
        for (int row = 0; row < 4; ++row) {
            // The w term: the element times 1.0, which is the element exactly.
            e[row] = static_cast<float>(m_view[row] * x + m_view[4 + row] * y +
                                        m_view[8 + row] * z + m_view[12 + row]);
        }
        const double ex = e[0], ey = e[1], ez = e[2], ew = e[3];
        float c[4];
        for (int row = 0; row < 4; ++row) {
            c[row] = static_cast<float>(m_projection[row] * ex + m_projection[4 + row] * ey +
                                        m_projection[8 + row] * ez + m_projection[12 + row] * ew);
        }
        for (int i = 0; i < 3; ++i) {
            out[i] = c[i] / c[3];
        }
    }

    // As C3DTransform::NDCToPixel.
    void ToPixel(const float ndc[3], POINT* out) const {
        out->x = ToPixelCoordinate(m_width * (ndc[0] + 1.0) * 0.5 + m_left);
        out->y = ToPixelCoordinate((1.0 - ndc[1]) * m_height * 0.5 + m_top);
    }

private:
    double m_view[16];
    double m_projection[16];
    double m_width;
    double m_height;
    double m_left;
    double m_top;
};
