// CGLViewScreen: one viewport of the 3D view with its own camera transform.
#pragma once

#include "platform/geometry/3DTransform.h"
#include "viewengine/screen/IScreen.h"

#include <memory>

// Owns its transform through a unique_ptr, which also makes the class non-copyable; the
// visibility, active and settings fields are plain state that the control reads and sets.
class CGLViewScreen : public IGLViewScreen {
public:
    CGLViewScreen();
    ~CGLViewScreen() override;

    void Initialize(int index, int engineType) override;
    void SetCamera(const tagGLVIEW_CAMERA* camera, float angleX, float angleY,
                   float angleZ) override;
    void CreateTransform(int engineType) override;
    // Returns the owned transform without giving up ownership; null until CreateTransform has
    // succeeded.
    C3DTransform* GetTransform() override { return m_pTransform.get(); }
    int GetIndex() override { return m_nIndex; }
    BOOL IsActive() override { return m_bActive; }
    void SetActive(BOOL active) override { m_bActive = active; }
    BOOL IsVisible() override { return m_bVisible; }
    void SetVisible(BOOL visible) override { m_bVisible = visible; }
    void GetSettings(tagGLVIEW_SCREEN_SETTINGS* out) override { *out = m_settings; }
    void SetSettings(const tagGLVIEW_SCREEN_SETTINGS* settings) override;
    int GetRenderMode() override { return m_nRenderMode; }
    void SetRenderMode(int mode) override { m_nRenderMode = mode; }

    void PixelDeltaToWorld(const POINT* from, const POINT* to, float out[3]) override;
    void Pan(const POINT* from, const POINT* to) override;
    float* GetTranslation() override;
    void SetTranslation(const float xyz[3]) override;
    void PanModel(const POINT* from, const POINT* to) override;
    void GetRotation(float out[3]) override;
    void SetRotation(const float degrees[3]) override;
    void RotateX(float degrees) override;
    void RotateY(float degrees) override;
    void RotateZ(float degrees) override;
    void ZoomDrag(const POINT* from, const POINT* to) override;
    void ZoomToRect(const RECT* rect, const int margins[2]) override;
    int GetProjectionType() override;
    void SetProjectionType(int type) override;

    void GetViewMatrix(float out[16]) override;
    void SetViewMatrix(const float m[16]) override;
    void GetProjectionMatrix(float out[16]) override;
    void SetProjectionMatrix(const float m[16]) override;
    void SaveState(void* out) override;
    void RestoreState(const void* in) override;

    const RECT* GetScreenRect() override;
    void SetScreenRect(const RECT* rect) override;
    void Clip(IGLViewDrawEngine2D* drawer, BOOL on) override;
    void Draw2D(IGLViewDrawEngine2D* drawer, CDC* dc, tagGLVIEW_VIEW_STATE* state) override;
    int ZoomToFit(IGLViewVertexBufferCtrl* buffers, const int margins[2]) override;
    void ScreenHook(int /*value*/) override {}

    // Virtual, so a derived screen can replace how the caption or the gizmo is drawn.
    virtual void DrawCaption(IGLViewDrawEngine2D* drawer, CDC* dc, tagGLVIEW_VIEW_STATE* state);
    virtual void DrawAxisGizmo(IGLViewDrawEngine2D* drawer, CDC* dc, tagGLVIEW_VIEW_STATE* state);

private:
    void RotateBy(int axis, float degrees);

    // Set by Initialize; the control passes it to the buffers' ProjectAll along with this screen's
    // transform.
    int m_nIndex = 0;
    std::unique_ptr<C3DTransform> m_pTransform;
    // Written by the control's SetActiveScreen and AppendScreen.
    BOOL m_bActive = FALSE;
    // Starts TRUE and Initialize leaves it alone; the control skips hidden screens when
    // projecting, drawing overlays, zooming to fit, calling hooks and hit-testing.
    BOOL m_bVisible = TRUE;
    // Initialize replaces this with the wireframe mode.
    int m_nRenderMode = 1;
    // Loaded from GLViewDefaultScreenSettings by the constructor and by Initialize; SetSettings
    // keeps its caption terminated.
    tagGLVIEW_SCREEN_SETTINGS m_settings;
};

// The settings a screen starts with: gizmo in the lower-left corner, no caption.
tagGLVIEW_SCREEN_SETTINGS GLViewDefaultScreenSettings();
