/*
 * Keeps the camera of a 3D view and derives the view and projection matrices and their inverses
 * from it, through the Build methods that the software and OpenGL transforms override. Eye and up
 * come from base values plus a pan offset, turned about the target by three angles in degrees and
 * an accumulated extra rotation. Mouse gestures map pixels to NDC through the viewport and back to
 * eye or world space at the target's depth. They then change the pan, the translation, the field
 * of view or the orthographic box and rebuild the matrices. The state saves to and restores from a
 * block of 40 dwords.
 */
#include "platform/geometry/3DTransform.h"

#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr float MIN_FOVY = 0.0017453294f; // 0.1 degree
constexpr float MAX_FOVY = 3.1241395f;    // 179 degrees

// Pixel coordinates far outside any screen are clamped before the conversion
// to int (points behind the eye can project to infinity).
// Field-by-field access to the state block, one dword per value.
class CStateWriter {
public:
    // Put copies four bytes without alignment and advances. The static_assert rejects any type
    // that is not four bytes wide, so every field takes exactly one dword.
    explicit CStateWriter(void* out) : m_p(static_cast<unsigned char*>(out)) {}
    template <class T> void Put(T v) {
        static_assert(sizeof(T) == 4);
        std::memcpy(m_p, &v, 4);
        m_p += 4;
    }
    void Put3(const float v[3]) {
        for (int i = 0; i < 3; ++i) {
            Put(v[i]);
        }
    }

private:
    unsigned char* m_p;
};

class CStateReader {
public:
    // Get must follow the order of the Puts that wrote the block; nothing checks the length or the
    // types.
    explicit CStateReader(const void* in) : m_p(static_cast<const unsigned char*>(in)) {}
    template <class T> T Get() {
        static_assert(sizeof(T) == 4);
        T v;
        std::memcpy(&v, m_p, 4);
        m_p += 4;
        return v;
    }
    void Get3(float v[3]) {
        for (int i = 0; i < 3; ++i) {
            v[i] = Get<float>();
        }
    }

private:
    const unsigned char* m_p;
};

void WriteCamera(CStateWriter& w, const tagGLVIEW_CAMERA& c) {
    w.Put3(c.eye);
    w.Put3(c.target);
    w.Put3(c.up);
    w.Put(c.zNear);
    w.Put(c.zFar);
    w.Put(c.viewport.left);
    w.Put(c.viewport.top);
    w.Put(c.viewport.right);
    w.Put(c.viewport.bottom);
    w.Put(c.projection);
    w.Put(c.fovy);
    w.Put(c.aspect);
    w.Put(c.orthoLeft);
    w.Put(c.orthoRight);
    w.Put(c.orthoTop);
    w.Put(c.orthoBottom);
}

void ReadCamera(CStateReader& r, tagGLVIEW_CAMERA& c) {
    r.Get3(c.eye);
    r.Get3(c.target);
    r.Get3(c.up);
    c.zNear = r.Get<float>();
    c.zFar = r.Get<float>();
    c.viewport.left = r.Get<LONG>();
    c.viewport.top = r.Get<LONG>();
    c.viewport.right = r.Get<LONG>();
    c.viewport.bottom = r.Get<LONG>();
    c.projection = r.Get<int32_t>();
    c.fovy = r.Get<float>();
    c.aspect = r.Get<float>();
    c.orthoLeft = r.Get<float>();
    c.orthoRight = r.Get<float>();
    c.orthoTop = r.Get<float>();
    c.orthoBottom = r.Get<float>();
}

// The inverse of m into out; false, with out untouched, when m is singular.
bool InvertInto(const float m[16], float out[16]) {
    // Inverting a copy keeps out intact when InvertMatrix reports a zero result.
    float inverse[16];
    CopyMatrix(inverse, m);
    if (InvertMatrix(inverse) == 0.0f) {
        return false;
    }
    CopyMatrix(out, inverse);
    return true;
}

// The perspective divide of clip coordinates c, and their w when asked for.
void ClipToNDC(const float c[4], float out[3], float* w) {
    for (int i = 0; i < 3; ++i) {
        out[i] = c[i] / c[3];
    }
    if (w != nullptr) {
        *w = c[3];
    }
}

// eye = target + R (eye - target); up = R up.
void TurnCamera(const float r[16], tagGLVIEW_CAMERA& c) {
    // Only the eye-to-target offset is rotated, so the eye turns about a fixed target.
    float offset[3] = {c.eye[0] - c.target[0], c.eye[1] - c.target[1], c.eye[2] - c.target[2]};
    TransformPoint(r, offset, offset);
    for (int i = 0; i < 3; ++i) {
        c.eye[i] = c.target[i] + offset[i];
    }
    TransformPoint(r, c.up, c.up);
}

} // namespace

// Update does nothing until Setup sets m_bCameraSet. The camera starts zeroed, with a 640×480
// viewport and perspective projection, because projection is non-zero.
C3DTransform::C3DTransform() {
    std::memset(&m_camera, 0, sizeof(m_camera));
    m_camera.viewport = RECT{0, 0, 640, 480};
    m_camera.projection = 1;
    m_camera.fovy = 1.6580628f;
    MakeIdentity(m_viewMatrix);
    MakeIdentity(m_projMatrix);
    MakeIdentity(m_invViewMatrix);
    MakeIdentity(m_invProjMatrix);
    MakeIdentity(m_matExtra);
    Set3(m_baseTarget, 0, 0, 0);
    Set3(m_baseEye, 0, 0, 0);
    Set3(m_baseUp, 0, 0, 0);
    m_angleX = m_angleY = m_angleZ = 0.0f;
    Set3(m_pan, 0, 0, 0);
    Set3(m_translation, 0, 0, 0);
    m_bCameraSet = FALSE;
    m_bProjectionChanged = TRUE;
    m_bViewportChanged = TRUE;
}

// Setup starts over. Pan and translation go to zero, and the camera's eye, target and up become
// the base. The eye and up are then turned by the angles alone; m_matExtra is kept but not
// applied.
void C3DTransform::Setup(const tagGLVIEW_CAMERA* camera, float angleX, float angleY, float angleZ) {
    m_camera = *camera;
    Copy3(m_baseTarget, camera->target);
    Copy3(m_baseEye, camera->eye);
    Copy3(m_baseUp, camera->up);
    Set3(m_pan, 0, 0, 0);
    Set3(m_translation, 0, 0, 0);
    m_angleX = angleX;
    m_angleY = angleY;
    m_angleZ = angleZ;
    float r[16];
    MakeAngleRotation(r);
    TurnCamera(r, m_camera);
    m_bCameraSet = TRUE;
    Update();
}

// Writes 18 dwords of base vectors, angles, pan and translation, then 22 dwords of camera, so out
// needs 160 bytes. Matrices, m_matExtra and the flags are not saved.
void C3DTransform::SaveState(void* out) const {
    CStateWriter w(out);
    w.Put3(m_baseTarget);
    w.Put3(m_baseEye);
    w.Put3(m_baseUp);
    w.Put(m_angleX);
    w.Put(m_angleY);
    w.Put(m_angleZ);
    w.Put3(m_pan);
    w.Put3(m_translation);
    WriteCamera(w, m_camera);
}

void C3DTransform::RestoreState(const void* in) {
    CStateReader r(in);
    r.Get3(m_baseTarget);
    r.Get3(m_baseEye);
    r.Get3(m_baseUp);
    m_angleX = r.Get<float>();
    m_angleY = r.Get<float>();
    m_angleZ = r.Get<float>();
    r.Get3(m_pan);
    r.Get3(m_translation);
    // The viewport and aspect belong to the current window, so they survive the read.
    const RECT viewport = m_camera.viewport;
    const float aspect = m_camera.aspect;
    ReadCamera(r, m_camera);
    m_camera.viewport = viewport;
    m_camera.aspect = aspect;
    // The box keeps its centre and height and takes the viewport's shape; a
    // viewport of zero height keeps the stored width.
    const LONG vpHeight = viewport.bottom - viewport.top;
    // Example: a stored box with top 5, bottom -5, left -10 and right 10, in a 400×400 viewport,
    // gets width 10 × 400 / 400 = 10, so left -5 and right 5.
    if (vpHeight != 0) {
        const float height = m_camera.orthoTop - m_camera.orthoBottom;
        const float width = height * static_cast<float>(viewport.right - viewport.left) /
                            static_cast<float>(vpHeight);
        const float centre = (m_camera.orthoLeft + m_camera.orthoRight) * 0.5f;
        m_camera.orthoLeft = centre - width * 0.5f;
        m_camera.orthoRight = centre + width * 0.5f;
    }
    // This does nothing unless m_bCameraSet was set before, which RestoreState itself never does.
    Update();
}

void C3DTransform::CopyStateFrom(const C3DTransform& other) {
    // The matrices are copied along with the inputs, so the copy matches other without an Update.
    m_camera = other.m_camera;
    CopyMatrix(m_viewMatrix, other.m_viewMatrix);
    CopyMatrix(m_projMatrix, other.m_projMatrix);
    CopyMatrix(m_invViewMatrix, other.m_invViewMatrix);
    CopyMatrix(m_invProjMatrix, other.m_invProjMatrix);
    Copy3(m_baseTarget, other.m_baseTarget);
    Copy3(m_baseEye, other.m_baseEye);
    Copy3(m_baseUp, other.m_baseUp);
    m_angleX = other.m_angleX;
    m_angleY = other.m_angleY;
    m_angleZ = other.m_angleZ;
    CopyMatrix(m_matExtra, other.m_matExtra);
    Copy3(m_pan, other.m_pan);
    Copy3(m_translation, other.m_translation);
    m_bCameraSet = other.m_bCameraSet;
    m_bProjectionChanged = other.m_bProjectionChanged;
    m_bViewportChanged = other.m_bViewportChanged;
}

void C3DTransform::MakeAngleRotation(float m[16]) const {
    float ry[16], rz[16];
    // The X, Y and Z rotations are combined in that order by MultiplyMatrix.
    MakeRotationX(m, m_angleX * GLVIEW_DEG_TO_RAD);
    MakeRotationY(ry, m_angleY * GLVIEW_DEG_TO_RAD);
    MakeRotationZ(rz, m_angleZ * GLVIEW_DEG_TO_RAD);
    MultiplyMatrix(m, ry);
    MultiplyMatrix(m, rz);
}

void C3DTransform::UpdateFromAngles() {
    // The eye is rebuilt from the base each time, so the angles and m_matExtra are absolute rather
    // than added to earlier turns. The target must already hold base plus pan, as Pan sets it.
    for (int i = 0; i < 3; ++i) {
        m_camera.eye[i] = m_baseEye[i] + m_pan[i];
    }
    Copy3(m_camera.up, m_baseUp);
    float r[16];
    MakeAngleRotation(r);
    MultiplyMatrix(r, m_matExtra);
    TurnCamera(r, m_camera);
    Update();
}

void C3DTransform::Update(const tagGLVIEW_CAMERA* camera) {
    // Each step needs the one before. A failed view changes nothing. A failed projection leaves
    // the new view matrix with the old projection and inverses. m_bProjectionChanged is set only
    // when all four matrices were rebuilt.
    if (!m_bCameraSet) {
        return;
    }
    float m[16];
    if (!BuildViewMatrix(m, camera)) {
        return;
    }
    CopyMatrix(m_viewMatrix, m);
    if (!BuildProjection(m, camera)) {
        return;
    }
    CopyMatrix(m_projMatrix, m);
    if (!InvertInto(m_viewMatrix, m_invViewMatrix) || !InvertInto(m_projMatrix, m_invProjMatrix)) {
        return;
    }
    m_bProjectionChanged = TRUE;
}

BOOL C3DTransform::BuildProjection(float out[16], const tagGLVIEW_CAMERA* camera) {
    // Any non-zero projection value selects perspective.
    return camera->projection != 0 ? BuildPerspective(out, camera) : BuildOrthographic(out, camera);
}

void C3DTransform::TargetDepth(float* ndcZ, float* w) const {
    float ndc[3];
    WorldToNDC(m_camera.target, ndc, w);
    *ndcZ = ndc[2];
}

void C3DTransform::Pan(const POINT* from, const POINT* to) {
    float delta[3];
    PixelDeltaToWorld(from, to, delta);
    for (int i = 0; i < 3; ++i) {
        // The camera moves opposite to the drag, so the scene point under from, at the target's
        // depth, ends up under to.
        m_pan[i] -= delta[i];
        m_camera.target[i] = m_baseTarget[i] + m_pan[i];
    }
    UpdateFromAngles();
}

void C3DTransform::PanModel(const POINT* from, const POINT* to) {
    float delta[3];
    PixelDeltaToEye(from, to, delta);
    for (int i = 0; i < 3; ++i) {
        // The delta is in eye space, where both view builders add m_translation, so the model
        // follows the cursor while the camera stays put.
        m_translation[i] += delta[i];
    }
    Update();
}

void C3DTransform::SetTranslation(const float xyz[3]) {
    Copy3(m_translation, xyz);
    Update();
}

void C3DTransform::ApplyFieldOfView(float fovy) {
    // The clamp to 0.1..179 degrees keeps ZoomDrag and Zoom from giving a flat or inverted field
    // of view.
    if (fovy * GLVIEW_RAD_TO_DEG < 0.1f) {
        fovy = MIN_FOVY;
    } else if (fovy * GLVIEW_RAD_TO_DEG > 179.0f) {
        fovy = MAX_FOVY;
    }
    m_camera.fovy = fovy;
    Update();
}

// The orthographic box gets the new height about its centre, keeping its aspect.
// A flat box, or a height that would flip it, leaves the box as it is.
void C3DTransform::ScaleOrthoBox(float newHeight) {
    const float height = m_camera.orthoTop - m_camera.orthoBottom;
    if (!PassesZeroTest(height) || !PassesZeroTest(newHeight) || newHeight < 0.0f) {
        return;
    }
    // Example: a box of -4..4 by -3..3 with newHeight 3 gets width 3 × 8 / 6 = 4, so it becomes
    // -2..2 by -1.5..1.5.
    const float width = newHeight * (m_camera.orthoRight - m_camera.orthoLeft) / height;
    const float cx = (m_camera.orthoLeft + m_camera.orthoRight) * 0.5f;
    const float cy = (m_camera.orthoTop + m_camera.orthoBottom) * 0.5f;
    m_camera.orthoLeft = cx - width * 0.5f;
    m_camera.orthoRight = cx + width * 0.5f;
    m_camera.orthoTop = cy + newHeight * 0.5f;
    m_camera.orthoBottom = cy - newHeight * 0.5f;
    Update();
}

// Distance of the target from the eye along the view direction, in eye space.
static float EyeTargetDistance(const float view[16], const tagGLVIEW_CAMERA& c) {
    float eye[3], target[3];
    TransformPoint(view, c.eye, eye);
    TransformPoint(view, c.target, target);
    // m_translation moves the eye and the target alike, so it cancels in the difference.
    return eye[2] - target[2];
}

void C3DTransform::ZoomDrag(const POINT* from, const POINT* to) {
    const float d = EyeTargetDistance(m_viewMatrix, m_camera);
    float delta[3];
    PixelDeltaToEye(from, to, delta);
    // The half height seen at the target's distance, tan(fovy/2)·d, shrinks by dy. With fovy 90°
    // and d = 10 it is 10; dy = 5 leaves 5, so fovy becomes 2·atan(0.5) ≈ 53°. The orthographic
    // box also loses dy in height, whichever projection is in use.
    const float dy = delta[1];
    ApplyFieldOfView(
        static_cast<float>(2.0 * std::atan2(std::tan(m_camera.fovy * 0.5) * d - dy, d)));
    ScaleOrthoBox((m_camera.orthoTop - m_camera.orthoBottom) - dy);
}

void C3DTransform::Zoom(float factor) {
    // A zero or negative factor is ignored. Factor 2 halves the visible half height, so fovy 90°
    // at d = 10 becomes 2·atan(5/10) ≈ 53°; it also halves the orthographic box.
    if (!PassesZeroTest(factor) || factor < 0.0f) {
        return;
    }
    const float d = EyeTargetDistance(m_viewMatrix, m_camera);
    ApplyFieldOfView(
        static_cast<float>(2.0 * std::atan2(d * std::tan(m_camera.fovy * 0.5) / factor, d)));
    ScaleOrthoBox((m_camera.orthoTop - m_camera.orthoBottom) / factor);
}

void C3DTransform::ZoomToRect(const RECT* rect, const int margins[2]) {
    // The corners are put in order, so a rectangle dragged in any direction works; an empty one
    // changes nothing.
    RECT r = *rect;
    if (r.left > r.right) {
        std::swap(r.left, r.right);
    }
    if (r.top > r.bottom) {
        std::swap(r.top, r.bottom);
    }
    if (r.right == r.left || r.bottom == r.top) {
        return;
    }
    POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    RECT screen = m_camera.viewport;
    if (margins != nullptr) {
        screen.left += margins[0];
        screen.right -= margins[0];
        screen.top += margins[1];
        screen.bottom -= margins[1];
    }
    POINT s{(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};

    // The rectangle's centre without the current model translation.
    float target[3];
    TransformPoint(m_viewMatrix, m_camera.target, target);
    const float eyePoint[3] = {0.0f, 0.0f, target[2]};
    const float movedPoint[3] = {m_translation[0], m_translation[1], target[2]};
    float ndc[3];
    POINT p, q;
    EyeToNDC(eyePoint, ndc, nullptr);
    NDCToPixel(ndc, &p);
    EyeToNDC(movedPoint, ndc, nullptr);
    NDCToPixel(ndc, &q);
    // q − p is the pixel shift that the current translation causes at the target's depth. Removing
    // it from c lets the translation be zeroed below while c still marks the rectangle's content.
    c.x -= q.x - p.x;
    c.y -= q.y - p.y;

    const float zero[3] = {0.0f, 0.0f, 0.0f};
    SetTranslation(zero);
    // Pan moves the rectangle's centre to the screen's centre. The smaller ratio then zooms so the
    // whole rectangle fits: a 640×480 screen and a 160×60 rectangle give ratios 4 and 8, so the
    // zoom is 4.
    Pan(&c, &s);
    const float factor = std::min(
        static_cast<float>(screen.right - screen.left) / static_cast<float>(r.right - r.left),
        static_cast<float>(screen.bottom - screen.top) / static_cast<float>(r.bottom - r.top));
    Zoom(factor);
}

void C3DTransform::ApplyRotation(const float m[16]) {
    // Rotations accumulate in m_matExtra, which UpdateFromAngles multiplies into the angle
    // rotation.
    MultiplyMatrix(m_matExtra, m);
    UpdateFromAngles();
}

void C3DTransform::ResetExtraRotation() {
    // No Update happens here; the reset shows at the next UpdateFromAngles.
    MakeIdentity(m_matExtra);
}

void C3DTransform::EyeToNDC(const float in[3], float out[3], float* w) const {
    const float v[4] = {in[0], in[1], in[2], 1.0f};
    float c[4];
    TransformVector4(m_projMatrix, v, c);
    ClipToNDC(c, out, w);
}

void C3DTransform::NDCToEye(const float ndc[3], float w, float out[3]) const {
    // Multiplying by w undoes the perspective divide before the inverse projection, and the w of
    // the result is dropped.
    const float v[4] = {ndc[0] * w, ndc[1] * w, ndc[2] * w, w};
    float e[4];
    TransformVector4(m_invProjMatrix, v, e);
    Copy3(out, e);
}

void C3DTransform::NDCToWorld(const float ndc[3], float w, float out[3]) const {
    const float v[4] = {ndc[0] * w, ndc[1] * w, ndc[2] * w, w};
    float e[4], r[4];
    TransformVector4(m_invProjMatrix, v, e);
    TransformVector4(m_invViewMatrix, e, r);
    Copy3(out, r);
}

void C3DTransform::PixelToNDC(const POINT* in, float z, float out[3]) const {
    const RECT& vp = m_camera.viewport;
    // The divisor is width + 1. With left 0 and right 640, x = 0 gives -1 and x = 640 gives
    // 1280/641 − 1 ≈ 0.997. y is flipped so that the top is positive.
    out[0] = static_cast<float>(2.0 * (in->x - vp.left) / (vp.right - vp.left + 1) - 1.0);
    out[1] = static_cast<float>(-(2.0 * (in->y - vp.top) / (vp.bottom - vp.top + 1) - 1.0));
    out[2] = z;
}

void C3DTransform::PixelDeltaToNDC(const POINT* delta, float* dx, float* dy) const {
    const RECT& vp = m_camera.viewport;
    *dx = static_cast<float>(2.0 * delta->x / (vp.right - vp.left + 1));
    *dy = static_cast<float>(-2.0 * delta->y / (vp.bottom - vp.top + 1));
}

void C3DTransform::PixelDeltaVia(const POINT* from, const POINT* to,
                                 void (C3DTransform::*fromNDC)(const float*, float, float*) const,
                                 float out[3]) const {
    // Both ends take the target's NDC depth and clip w, so the result is the move in the plane
    // through the target; the member pointer chooses eye or world space.
    float z, w;
    TargetDepth(&z, &w);
    float ndc[3], a[3], b[3];
    PixelToNDC(from, z, ndc);
    (this->*fromNDC)(ndc, w, a);
    PixelToNDC(to, z, ndc);
    (this->*fromNDC)(ndc, w, b);
    for (int i = 0; i < 3; ++i) {
        out[i] = b[i] - a[i];
    }
}

void C3DTransform::PixelDeltaToWorld(const POINT* from, const POINT* to, float out[3]) const {
    PixelDeltaVia(from, to, &C3DTransform::NDCToWorld, out);
}

void C3DTransform::PixelDeltaToEye(const POINT* from, const POINT* to, float out[3]) const {
    PixelDeltaVia(from, to, &C3DTransform::NDCToEye, out);
}

void C3DTransform::SetTarget(const float xyz[3]) {
    // Only the camera changes; the matrices follow at the next Update, and the base target and pan
    // stay as they are.
    Copy3(m_camera.target, xyz);
}

void C3DTransform::GetAngles(float out[3]) const {
    Set3(out, m_angleX, m_angleY, m_angleZ);
}

void C3DTransform::SetAngles(const float degrees[3]) {
    // Nothing is rebuilt here; the new angles take effect at the next UpdateFromAngles.
    m_angleX = degrees[0];
    m_angleY = degrees[1];
    m_angleZ = degrees[2];
}
