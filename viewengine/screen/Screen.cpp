/*
 * Gives each viewport of the 3D view its own camera transform, chosen by engine type, and forwards
 * movement, rotation, zoom, matrix and state calls to that transform. Initialize must run before
 * those calls because it creates the transform. A later engine switch builds a new transform that
 * copies the old one's state. Camera and resize calls first fit the orthographic box to the
 * viewport's shape and then have the transform update. A resize marks the viewport as changed
 * until the control's ProjectBuffers clears it.
 */
#include "viewengine/screen/Screen.h"

#include "platform/geometry/3DOpenGLTransform.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/Matrix4.h"
#include "viewengine/engine/Constants.h"

#include <cstring>

tagGLVIEW_SCREEN_SETTINGS GLViewDefaultScreenSettings() {
    tagGLVIEW_SCREEN_SETTINGS s{};
    s.gizmoMode = GLVIEW_GIZMO_CORNER;
    return s;
}

CGLViewScreen::CGLViewScreen() : m_settings(GLViewDefaultScreenSettings()) {}

CGLViewScreen::~CGLViewScreen() = default;

// Visibility is not reset here, so a screen hidden before re-initialising stays hidden.
void CGLViewScreen::Initialize(int index, int engineType) {
    m_nIndex = index;
    m_bActive = FALSE;
    m_nRenderMode = GLVIEW_RENDER_WIREFRAME;
    m_settings = GLViewDefaultScreenSettings();
    CreateTransform(engineType);
}

// The orthographic box is widened to the viewport's shape before the camera is installed.
void CGLViewScreen::SetCamera(const tagGLVIEW_CAMERA* camera, float angleX, float angleY,
                              float angleZ) {
    if (!m_pTransform) {
        return;
    }
    // A copy is adjusted so the caller's camera stays as given; the aspect counts viewport pixels
    // inclusively, so a 0..99 by 0..49 viewport gives a = 100/50 = 2.
    tagGLVIEW_CAMERA c = *camera;
    const float w = c.orthoRight - c.orthoLeft;
    const float h = c.orthoTop - c.orthoBottom;
    const float a = static_cast<float>(c.viewport.right - c.viewport.left + 1) /
                    static_cast<float>(c.viewport.bottom - c.viewport.top + 1);
    // Whichever side is too short for the aspect is grown about its centre: a 10 by 10 box has w/h
    // = 1, not above 2, so its width becomes h·a = 20; a box of no height takes its height from
    // the width, w/a.
    if (h == 0.0f || w / h > a) {
        const float cy = (c.orthoTop + c.orthoBottom) * 0.5f;
        c.orthoTop = cy + w / a * 0.5f;
        c.orthoBottom = cy - w / a * 0.5f;
    } else {
        const float cx = (c.orthoLeft + c.orthoRight) * 0.5f;
        c.orthoLeft = cx - h * a * 0.5f;
        c.orthoRight = cx + h * a * 0.5f;
    }
    m_pTransform->Setup(&c, angleX, angleY, angleZ);
}

void CGLViewScreen::CreateTransform(int engineType) {
    // The new transform is built before the old one is released so that it can copy the old state;
    // an unknown engine type returns early and keeps the current transform, or none.
    std::unique_ptr<C3DTransform> created;
    if (engineType == GLVIEW_ENGINE_SOFT) {
        created = std::make_unique<C3DSoftTransform>();
    } else if (engineType == GLVIEW_ENGINE_OPENGL) {
        created = std::make_unique<C3DOpenGLTransform>();
    } else {
        return;
    }
    if (m_pTransform) {
        created->CopyStateFrom(*m_pTransform);
    }
    m_pTransform = std::move(created);
}

void CGLViewScreen::SetSettings(const tagGLVIEW_SCREEN_SETTINGS* settings) {
    m_settings = *settings;
    // Forces a terminator so the caption is a C string even when the source fills the whole
    // buffer.
    m_settings.caption[GLVIEW_CAPTION_SIZE - 1] = '\0';
}

void CGLViewScreen::PixelDeltaToWorld(const POINT* from, const POINT* to, float out[3]) {
    m_pTransform->PixelDeltaToWorld(from, to, out);
}

void CGLViewScreen::Pan(const POINT* from, const POINT* to) {
    m_pTransform->Pan(from, to);
}

float* CGLViewScreen::GetTranslation() {
    return m_pTransform->GetTranslation();
}

void CGLViewScreen::SetTranslation(const float xyz[3]) {
    m_pTransform->SetTranslation(xyz);
}

void CGLViewScreen::PanModel(const POINT* from, const POINT* to) {
    m_pTransform->PanModel(from, to);
}

void CGLViewScreen::GetRotation(float out[3]) {
    m_pTransform->GetAngles(out);
}

void CGLViewScreen::SetRotation(const float degrees[3]) {
    m_pTransform->SetAngles(degrees);
    m_pTransform->UpdateFromAngles();
}

// axis must be 0, 1 or 2 for X, Y, Z; going through SetRotation rebuilds the transform from all
// three angles.
void CGLViewScreen::RotateBy(int axis, float degrees) {
    float angles[3];
    m_pTransform->GetAngles(angles);
    angles[axis] += degrees;
    SetRotation(angles);
}

void CGLViewScreen::RotateX(float degrees) {
    RotateBy(0, degrees);
}
void CGLViewScreen::RotateY(float degrees) {
    RotateBy(1, degrees);
}
void CGLViewScreen::RotateZ(float degrees) {
    RotateBy(2, degrees);
}

void CGLViewScreen::ZoomDrag(const POINT* from, const POINT* to) {
    m_pTransform->ZoomDrag(from, to);
}

void CGLViewScreen::ZoomToRect(const RECT* rect, const int margins[2]) {
    m_pTransform->ZoomToRect(rect, margins);
}

int CGLViewScreen::GetProjectionType() {
    return m_pTransform->GetCamera()->projection;
}

void CGLViewScreen::SetProjectionType(int type) {
    m_pTransform->GetCamera()->projection = type;
    m_pTransform->Update();
}

void CGLViewScreen::GetViewMatrix(float out[16]) {
    CopyMatrix(out, m_pTransform->GetViewMatrix());
}
void CGLViewScreen::SetViewMatrix(const float m[16]) {
    CopyMatrix(m_pTransform->GetViewMatrix(), m);
}
void CGLViewScreen::GetProjectionMatrix(float out[16]) {
    CopyMatrix(out, m_pTransform->GetProjectionMatrix());
}
void CGLViewScreen::SetProjectionMatrix(const float m[16]) {
    CopyMatrix(m_pTransform->GetProjectionMatrix(), m);
}

void CGLViewScreen::SaveState(void* out) {
    m_pTransform->SaveState(out);
}
void CGLViewScreen::RestoreState(const void* in) {
    m_pTransform->RestoreState(in);
}

const RECT* CGLViewScreen::GetScreenRect() {
    return m_pTransform->GetViewport();
}

// Resizing keeps the scale of the orthographic view and recomputes the perspective aspect.
void CGLViewScreen::SetScreenRect(const RECT* rect) {
    // The aspect is width/height, or 0 for no height; with old viewport 200 by 100, box −10..10 by
    // −5..5 and a new rect 400 by 100, a = 4 and the width step makes the box 5·2·4 = 40 wide,
    // −20..20, keeping 0.1 units per pixel.
    tagGLVIEW_CAMERA* c = m_pTransform->GetCamera();
    const LONG width = rect->right - rect->left;
    const LONG height = rect->bottom - rect->top;
    const float a = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    c->aspect = a;
    m_pTransform->Update();

    // old refers to the camera's own viewport, so these comparisons must run before the assignment
    // below overwrites it; a zero width or height skips the box change, but the rect is still
    // stored.
    const RECT& old = c->viewport;
    if (width != 0 && height != 0) {
        if (width != old.right - old.left) {
            const float boxWidth = (c->orthoTop - c->orthoBottom) * a;
            const float cx = (c->orthoLeft + c->orthoRight) * 0.5f;
            c->orthoLeft = cx - boxWidth * 0.5f;
            c->orthoRight = cx + boxWidth * 0.5f;
        }
        if (height != old.bottom - old.top) {
            const float boxHeight = (c->orthoRight - c->orthoLeft) / a;
            const float cy = (c->orthoTop + c->orthoBottom) * 0.5f;
            c->orthoTop = cy + boxHeight * 0.5f;
            c->orthoBottom = cy - boxHeight * 0.5f;
        }
        m_pTransform->Update();
    }
    c->viewport = *rect;
    // The flag stays set until the control's ProjectBuffers clears it after projecting this
    // screen.
    m_pTransform->SetViewportChanged(TRUE);
}
