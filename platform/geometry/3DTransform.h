// C3DTransform: the camera of one screen and what is derived from it (view and
// projection matrices and their inverses, rotation angles, pan, model
// translation), the conversions between world, eye, NDC and pixels, and the
// camera manipulations of the mouse modes. The concrete classes differ only in
// how they build the three matrices.
//
// The extra rotation matrix is identity in the program; the scan-area previews
// of the driver libraries turn the previewed machine with it (ApplyRotation).
#pragma once

#include "platform/core/Types.h"
#include "platform/geometry/GLViewCamera.h"
#include "platform/geometry/Matrix4.h"

#include <algorithm>
#include <cmath>

// Size of the saved state block in dwords: base target, eye and up, angles, pan,
// translation (18), then the camera record (22).
constexpr int C3DTRANSFORM_STATE_DWORDS = 40;

class C3DTransform {
public:
    C3DTransform();
    virtual ~C3DTransform() = default;

    // Installs a camera and keeps it as the base; turns eye and up about the target.
    void Setup(const tagGLVIEW_CAMERA* camera, float angleX, float angleY, float angleZ);
    void SaveState(void* out) const;
    void RestoreState(const void* in);
    // Takes over the whole state of another transform (camera, matrices, base
    // camera, angles, extra rotation, pan, translation and flags).
    void CopyStateFrom(const C3DTransform& other);

    // eye = base eye + pan and up = base up, turned about the target by the angles.
    virtual void UpdateFromAngles();
    void Update(const tagGLVIEW_CAMERA* camera);
    void Update() { Update(&m_camera); }

    virtual BOOL BuildViewMatrix(float out[16], const tagGLVIEW_CAMERA* camera) = 0;
    virtual BOOL BuildPerspective(float out[16], const tagGLVIEW_CAMERA* camera) = 0;
    virtual BOOL BuildOrthographic(float out[16], const tagGLVIEW_CAMERA* camera) = 0;
    BOOL BuildProjection(float out[16], const tagGLVIEW_CAMERA* camera);

    // Camera manipulation (client pixel coordinates).
    void Pan(const POINT* from, const POINT* to);
    void PanModel(const POINT* from, const POINT* to);
    void SetTranslation(const float xyz[3]);
    const float* GetTranslation() const { return m_translation; }
    float* GetTranslation() { return m_translation; }
    void ZoomDrag(const POINT* from, const POINT* to);
    void Zoom(float factor);
    void ZoomToRect(const RECT* rect, const int margins[2]);
    // The extra rotation becomes extra x m (m applied after it); then UpdateFromAngles.
    void ApplyRotation(const float m[16]);
    // The extra rotation becomes the identity; the camera follows at the next
    // UpdateFromAngles.
    void ResetExtraRotation();

    // Conversions.
    void EyeToNDC(const float in[3], float out[3], float* w) const;
    void WorldToNDC(const float in[3], float out[3], float* w) const;
    void NDCToEye(const float ndc[3], float w, float out[3]) const;
    void NDCToWorld(const float ndc[3], float w, float out[3]) const;
    void NDCToPixel(const float ndc[3], POINT* out) const;
    void PixelToNDC(const POINT* in, float z, float out[3]) const;
    void PixelDeltaToNDC(const POINT* delta, float* dx, float* dy) const;
    void PixelDeltaToWorld(const POINT* from, const POINT* to, float out[3]) const;
    void PixelDeltaToEye(const POINT* from, const POINT* to, float out[3]) const;

    // State read and written by the screen.
    tagGLVIEW_CAMERA* GetCamera() { return &m_camera; }
    const tagGLVIEW_CAMERA* GetCamera() const { return &m_camera; }
    const RECT* GetViewport() const { return &m_camera.viewport; }
    float* GetViewMatrix() { return m_viewMatrix; }
    const float* GetViewMatrix() const { return m_viewMatrix; }
    float* GetProjectionMatrix() { return m_projMatrix; }
    const float* GetInverseViewMatrix() const { return m_invViewMatrix; }
    const float* GetInverseProjectionMatrix() const { return m_invProjMatrix; }
    const float* GetBaseTarget() const { return m_baseTarget; }
    void SetTarget(const float xyz[3]);
    void GetAngles(float out[3]) const;
    void SetAngles(const float degrees[3]);
    float* GetPan() { return m_pan; }
    const float* GetExtraRotation() const { return m_matExtra; }
    BOOL IsCameraSet() const { return m_bCameraSet; }
    BOOL IsProjectionChanged() const { return m_bProjectionChanged; }
    void SetProjectionChanged(BOOL changed) { m_bProjectionChanged = changed; }
    BOOL IsViewportChanged() const { return m_bViewportChanged; }
    void SetViewportChanged(BOOL changed) { m_bViewportChanged = changed; }

protected:
    // The rotation of the angles (degrees), R = Rz * Ry * Rx.
    void MakeAngleRotation(float m[16]) const;
    // Depth (NDC z) and clip w of the target.
    void TargetDepth(float* ndcZ, float* w) const;
    // to - from at the target's depth, both pixels taken back from NDC by the
    // given conversion (NDCToWorld or NDCToEye).
    void PixelDeltaVia(const POINT* from, const POINT* to,
                       void (C3DTransform::*fromNDC)(const float*, float, float*) const,
                       float out[3]) const;
    void ApplyFieldOfView(float fovy);
    void ScaleOrthoBox(float newHeight);

    tagGLVIEW_CAMERA m_camera;
    float m_viewMatrix[16];
    float m_projMatrix[16];
    float m_invViewMatrix[16];
    float m_invProjMatrix[16];
    float m_baseTarget[3];
    float m_baseEye[3];
    float m_baseUp[3];
    float m_angleX;
    float m_angleY;
    float m_angleZ;
    float m_matExtra[16];
    float m_pan[3];
    float m_translation[3];
    BOOL m_bCameraSet;
    BOOL m_bProjectionChanged;
    BOOL m_bViewportChanged;
};

// Degrees to radians as the transform converts them.
constexpr float GLVIEW_DEG_TO_RAD = 0.017453292f;
constexpr float GLVIEW_RAD_TO_DEG = 57.295776f;

// Every vertex of a scan is projected with these on each change of the
// camera: they are inline.

inline void C3DTransform::WorldToNDC(const float in[3], float out[3], float* w) const {
    const float v[4] = {in[0], in[1], in[2], 1.0f};
    float e[4], c[4];
    TransformVector4(m_viewMatrix, v, e);
    TransformVector4(m_projMatrix, e, c);
    for (int i = 0; i < 3; ++i) {
        out[i] = c[i] / c[3];
    }
    if (w != nullptr) {
        *w = c[3];
    }
}

// A pixel coordinate: NaN gives 0, huge values are held at +-2^30.
inline LONG ToPixelCoordinate(double v) {
    constexpr double LIMIT = 1 << 30;
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<LONG>(std::clamp(v, -LIMIT, LIMIT));
}

inline void C3DTransform::NDCToPixel(const float ndc[3], POINT* out) const {
    const RECT& vp = m_camera.viewport;
    out->x = ToPixelCoordinate(static_cast<double>(vp.right - vp.left + 1) * (ndc[0] + 1.0) * 0.5 +
                               vp.left);
    out->y = ToPixelCoordinate((1.0 - ndc[1]) * static_cast<double>(vp.bottom - vp.top + 1) * 0.5 +
                               vp.top);
}
