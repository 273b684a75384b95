// Ranges of a box of transformed positions in eye, NDC and pixel coordinates.
//
// The per-vertex conversions round: TransformPoint and TransformVector4 sum in
// double and round each result to float, the NDC is a float division. Each
// rounding is at most 2^-24 of the magnitude of what it rounds, so a margin of
// 1e-6 (about 16 roundings) of the sum of the absolute terms covers them all.
#include "viewengine/screen/BoxProjection.h"

#include "platform/geometry/3DTransform.h"
#include "viewengine/buffers/VertexBoxTree.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ROUNDING = 1e-6;
// Covers the rounding of results near the smallest normal float.
constexpr double TINY = 1e-37;

const GLViewRange NO_RANGE = {0.0, 0.0, false};

GLViewRange RangeOf(double lo, double hi) {
    const bool known = std::isfinite(lo) && std::isfinite(hi);
    return GLViewRange{lo, hi, known};
}

// The largest magnitude of each coordinate in the box.
void Magnitudes(const GLViewVertexBox& box, double a[3]) {
    for (int i = 0; i < 3; ++i) {
        a[i] = std::max(std::fabs(static_cast<double>(box.min[i])),
                        std::fabs(static_cast<double>(box.max[i])));
    }
}

// Sum over the columns of |m[row][i]| * a[i], plus |m[row][3]|.
double AbsoluteTerms(const double m[4][4], int row, const double a[3]) {
    return m[row][0] * a[0] + m[row][1] * a[1] + m[row][2] * a[2] + m[row][3];
}

float FloatAtOrBelow(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) {
        f = std::nextafter(f, -INFINITY);
    }
    return f;
}

float FloatAtOrAbove(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) {
        f = std::nextafter(f, INFINITY);
    }
    return f;
}

} // namespace

CGLViewBoxProjection::CGLViewBoxProjection(C3DTransform* t) : m_pTransform(t) {
    const float* view = t->GetViewMatrix();
    const float* proj = t->GetProjectionMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_view[r][c] = view[4 * c + r];
            m_absView[r][c] = std::fabs(m_view[r][c]);
            m_absProj[r][c] = std::fabs(static_cast<double>(proj[4 * c + r]));
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<double>(proj[4 * k + r]) * m_view[k][c];
            }
            m_clip[r][c] = sum;
        }
    }
}

void CGLViewBoxProjection::Eye(const GLViewVertexBox& box, GLViewRange out[3]) const {
    if (!box.finite) {
        std::fill(out, out + 3, NO_RANGE);
        return;
    }
    double a[3], centre[3], half[3];
    Magnitudes(box, a);
    for (int i = 0; i < 3; ++i) {
        centre[i] = (static_cast<double>(box.min[i]) + box.max[i]) * 0.5;
        half[i] = (static_cast<double>(box.max[i]) - box.min[i]) * 0.5;
    }
    for (int j = 0; j < 3; ++j) {
        double mid = m_view[j][3], reach = 0.0;
        for (int i = 0; i < 3; ++i) {
            mid += m_view[j][i] * centre[i];
            reach += m_absView[j][i] * half[i];
        }
        reach += ROUNDING * AbsoluteTerms(m_absView, j, a) + TINY;
        out[j] = RangeOf(mid - reach, mid + reach);
    }
}

// Clip coordinates are affine in the position, so over the box each NDC
// coordinate (clip / w, w of one sign and not near 0) takes its extremes at
// the box's corners; |w| is at least wLow for every vertex.
void CGLViewBoxProjection::NDC(const GLViewVertexBox& box, GLViewRange out[3]) const {
    std::fill(out, out + 3, NO_RANGE);
    if (!box.finite) {
        return;
    }
    double a[3], eyeTerms[4], error[4];
    Magnitudes(box, a);
    for (int j = 0; j < 4; ++j) {
        eyeTerms[j] = AbsoluteTerms(m_absView, j, a);
    }
    for (int k = 0; k < 4; ++k) {
        double sum = 0.0;
        for (int j = 0; j < 4; ++j) {
            sum += m_absProj[k][j] * eyeTerms[j];
        }
        error[k] = ROUNDING * sum + TINY;
    }
    double lo[3], hi[3], wMin = INFINITY, wMax = -INFINITY;
    double ratio[8][3];
    for (int c = 0; c < 8; ++c) {
        const double p[3] = {(c & 1) ? box.max[0] : box.min[0], (c & 2) ? box.max[1] : box.min[1],
                             (c & 4) ? box.max[2] : box.min[2]};
        double clip[4];
        for (int k = 0; k < 4; ++k) {
            clip[k] =
                m_clip[k][0] * p[0] + m_clip[k][1] * p[1] + m_clip[k][2] * p[2] + m_clip[k][3];
        }
        wMin = std::min(wMin, clip[3]);
        wMax = std::max(wMax, clip[3]);
        for (int k = 0; k < 3; ++k) {
            ratio[c][k] = clip[k] / clip[3];
        }
    }
    // w keeps one sign over the box (in front of the eye or wholly behind it).
    const double wLow = std::max(wMin, -wMax) - error[3];
    if (!(wLow > 0.0)) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        lo[k] = hi[k] = ratio[0][k];
        for (int c = 1; c < 8; ++c) {
            lo[k] = std::min(lo[k], ratio[c][k]);
            hi[k] = std::max(hi[k], ratio[c][k]);
        }
        const double m = std::max(std::fabs(lo[k]), std::fabs(hi[k]));
        const double drift = (error[k] + m * error[3]) / wLow;
        const double reach = drift * (1.0 + ROUNDING) + ROUNDING * m + TINY;
        out[k] = RangeOf(lo[k] - reach, hi[k] + reach);
    }
}

// NDCToPixel is monotonic in each coordinate, so the pixels of the range's
// ends bound the pixels of every NDC inside it.
void CGLViewBoxProjection::Pixel(const GLViewVertexBox& box, GLViewRange out[2]) const {
    GLViewRange ndc[3];
    NDC(box, ndc);
    if (!ndc[0].known || !ndc[1].known) {
        out[0] = out[1] = NO_RANGE;
        return;
    }
    const float low[3] = {FloatAtOrBelow(ndc[0].lo), FloatAtOrBelow(ndc[1].lo), 0.0f};
    const float high[3] = {FloatAtOrAbove(ndc[0].hi), FloatAtOrAbove(ndc[1].hi), 0.0f};
    POINT p, q;
    m_pTransform->NDCToPixel(low, &p);
    m_pTransform->NDCToPixel(high, &q);
    out[0] = GLViewRange{static_cast<double>(std::min(p.x, q.x)),
                         static_cast<double>(std::max(p.x, q.x)), true};
    out[1] = GLViewRange{static_cast<double>(std::min(p.y, q.y)),
                         static_cast<double>(std::max(p.y, q.y)), true};
}
