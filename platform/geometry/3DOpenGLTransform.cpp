/*
 * Builds the OpenGL engine's view matrix in the form of the utility library's look-at, with the
 * model translation added to its translation column. Unlike the software engine, it has no
 * fallback when up is parallel to the view direction.
 */
#include "platform/geometry/3DOpenGLTransform.h"

#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"

namespace {

// Normalises like the utility library: a zero vector stays as it is.
void NormalizeIfNonZero(float v[3]) {
    const double len = Length3(v);
    if (len != 0.0) {
        for (int i = 0; i < 3; ++i) {
            v[i] = static_cast<float>(v[i] / len);
        }
    }
}

} // namespace

// translate(translation) * lookAt(eye, target, up).
BOOL C3DOpenGLTransform::BuildViewMatrix(float out[16], const tagGLVIEW_CAMERA* camera) {
    float forward[3];
    for (int i = 0; i < 3; ++i) {
        forward[i] = camera->target[i] - camera->eye[i];
    }
    // Eye and target at one point give no view direction, so FALSE is returned with out unwritten.
    if (!PassesZeroTest(Length3(forward))) {
        return FALSE;
    }
    NormalizeIfNonZero(forward);
    float side[3], up[3];
    Cross3(forward, camera->up, side);
    NormalizeIfNonZero(side);
    Cross3(side, forward, up);

    MakeIdentity(out);
    for (int c = 0; c < 3; ++c) {
        out[4 * c + 0] = side[c];
        out[4 * c + 1] = up[c];
        out[4 * c + 2] = -forward[c];
    }
    for (int r = 0; r < 3; ++r) {
        // Column 3 gets minus the rotation rows just written dotted with the eye, plus
        // m_translation, so the translation acts in eye space; the sums run in double.
        const double moved = -(static_cast<double>(out[r]) * camera->eye[0] +
                               static_cast<double>(out[4 + r]) * camera->eye[1] +
                               static_cast<double>(out[8 + r]) * camera->eye[2]);
        out[12 + r] = static_cast<float>(moved + m_translation[r]);
    }
    return TRUE;
}
