/*
 * Computes the software engine's view, perspective and orthographic matrices. The element of row
 * r, column c is stored at index 4c + r. Each method returns FALSE, with out unwritten, when a
 * camera value it divides by or normalises fails the zero test.
 */
#include "platform/geometry/3DSoftTransform.h"

#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"

#include <cmath>
#include <cstring>

namespace {

// u = up - (up . f) f; false when it fails the zero test.
bool OrthogonalUp(const float up[3], const float f[3], float u[3]) {
    const double d = Dot3(up, f);
    for (int i = 0; i < 3; ++i) {
        u[i] = static_cast<float>(up[i] - d * f[i]);
    }
    return PassesZeroTest(Length3(u));
}

} // namespace

BOOL C3DSoftTransform::BuildViewMatrix(float out[16], const tagGLVIEW_CAMERA* camera) {
    float f[3];
    for (int i = 0; i < 3; ++i) {
        f[i] = camera->eye[i] - camera->target[i];
    }
    if (!PassesZeroTest(Normalize3(f))) {
        return FALSE;
    }
    static const float FALLBACK_Y[3] = {0.0f, 1.0f, 0.0f};
    static const float FALLBACK_Z[3] = {0.0f, 0.0f, 1.0f};
    // The first candidate whose part orthogonal to f passes the zero test becomes up. For example,
    // eye (0,5,0), target at the origin and up (0,1,0) give f = (0,1,0); up and Y then both
    // vanish, and Z gives u = (0,0,1).
    float u[3];
    if (!OrthogonalUp(camera->up, f, u) && !OrthogonalUp(FALLBACK_Y, f, u) &&
        !OrthogonalUp(FALLBACK_Z, f, u)) {
        return FALSE;
    }
    Normalize3(u);
    float s[3];
    Cross3(u, f, s);

    MakeIdentity(out);
    const float* rows[3] = {s, u, f};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out[4 * c + r] = rows[r][c];
        }
        // The model translation acts in eye space, after the look-at.
        out[12 + r] = static_cast<float>(-Dot3(rows[r], camera->eye) + m_translation[r]);
    }
    return TRUE;
}

BOOL C3DSoftTransform::BuildPerspective(float out[16], const tagGLVIEW_CAMERA* camera) {
    const double n = camera->zNear, f = camera->zFar;
    const double t = std::tan(camera->fovy * 0.5);
    // A zero aspect or a flat field of view would divide by zero.
    if (!PassesZeroTest(n - f) || !PassesZeroTest(camera->aspect) || !PassesZeroTest(t)) {
        return FALSE;
    }
    // Example: fovy π/2 gives t = 1 and F = 1, and aspect 2 gives out[0] = 0.5. Near 1 and far 3
    // give out[10] = 4 / -2 = -2 and out[14] = 6 / -2 = -3.
    const double F = 1.0 / t;
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = static_cast<float>(F / camera->aspect);
    out[5] = static_cast<float>(F);
    out[10] = static_cast<float>((f + n) / (n - f));
    out[11] = -1.0f;
    out[14] = static_cast<float>(2.0 * f * n / (n - f));
    return TRUE;
}

BOOL C3DSoftTransform::BuildOrthographic(float out[16], const tagGLVIEW_CAMERA* camera) {
    const double l = camera->orthoLeft, r = camera->orthoRight;
    const double t = camera->orthoTop, b = camera->orthoBottom;
    const double n = camera->zNear, f = camera->zFar;
    if (!PassesZeroTest(l - r) || !PassesZeroTest(t - b) || !PassesZeroTest(n - f)) {
        return FALSE;
    }
    MakeIdentity(out);
    // Left -2 and right 2 give out[0] = 0.5 and out[12] = 0, mapping the box's width onto -1..1.
    out[0] = static_cast<float>(2.0 / (r - l));
    out[5] = static_cast<float>(2.0 / (t - b));
    out[10] = static_cast<float>(-2.0 / (f - n));
    out[12] = static_cast<float>(-(r + l) / (r - l));
    out[13] = static_cast<float>(-(t + b) / (t - b));
    out[14] = static_cast<float>(-(f + n) / (f - n));
    return TRUE;
}
