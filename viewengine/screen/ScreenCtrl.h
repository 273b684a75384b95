// CGLViewBaseScreenCtrl: the list of screens, the view state with its two fonts
// and the engine reference. CGLViewScreenCtrl: the control the device creates,
// with exactly one screen covering the client area.
#pragma once

#include "viewengine/containers/GLPtrArray.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

class CGLViewBaseScreenCtrl : public IGLViewScreenCtrl {
public:
    CGLViewBaseScreenCtrl();
    ~CGLViewBaseScreenCtrl() override;
    CGLViewBaseScreenCtrl(const CGLViewBaseScreenCtrl&) = delete;
    CGLViewBaseScreenCtrl& operator=(const CGLViewBaseScreenCtrl&) = delete;

    BOOL Initialize(CDC* dc, int engineType, IGLViewDrawEngine* engine) override;
    void FitCamera(const RECT* rect, const float min[3], const float max[3]) override;
    void GetViewState(tagGLVIEW_VIEW_STATE* out) override { *out = m_viewState; }
    void SetViewState(CDC* dc, const tagGLVIEW_VIEW_STATE* state) override;
    void SetViewport(const RECT* rect) override { m_viewport = *rect; }
    void SetEngine(CDC* dc, int engineType, IGLViewDrawEngine* engine) override;
    int GetScreenCount() override { return m_screens.GetSize(); }
    IGLViewScreen* GetScreen(int i) override;
    IGLViewScreen* GetActiveScreen() override { return m_pActiveScreen; }
    void SetActiveScreen(IGLViewScreen* screen) override;
    IGLViewScreen* ScreenFromPoint(const POINT* pt) override;
    void ProjectBuffers(IGLViewVertexBufferCtrl* buffers, BOOL force) override;
    void DrawOverlays(IGLViewDrawEngine2D* drawer, CDC* dc) override;
    void ZoomToFit(IGLViewVertexBufferCtrl* buffers, const int margins[2]) override;
    void CallScreenHook(int value) override;
    BOOL OnSetCursor(const POINT* /*pt*/) override { return FALSE; }
    void OnLButtonDown(int /*x*/, int /*y*/, CView* /*view*/) override {}
    BOOL OnLButtonUp(int /*x*/, int /*y*/, CView* /*view*/) override { return FALSE; }
    BOOL OnMouseMove(int /*x*/, int /*y*/, CView* /*view*/) override { return TRUE; }

    virtual IGLViewScreen* CreateScreen() = 0;
    virtual void AddScreen(int engineType) = 0;
    virtual void RegisterFonts(CDC* dc, IGLViewDrawEngine* engine, tagGLVIEW_VIEW_STATE* state);
    virtual void UnregisterFonts(IGLViewDrawEngine* engine, tagGLVIEW_VIEW_STATE* state);

    const RECT* GetViewport() const { return &m_viewport; }

protected:
    // Appends a screen (owned from then on) and makes it the active one.
    void AppendScreen(IGLViewScreen* screen);

    TGLPtrArray<IGLViewScreen> m_screens;
    RECT m_viewport{};
    IGLViewScreen* m_pActiveScreen = nullptr;
    IGLViewDrawEngine* m_pEngine = nullptr;
    tagGLVIEW_VIEW_STATE m_viewState;
};

class CGLViewScreenCtrl : public CGLViewBaseScreenCtrl {
public:
    void FitCamera(const RECT* rect, const float min[3], const float max[3]) override;
    void SetViewport(const RECT* rect) override;
    void CallScreenHook(int /*value*/) override {}
    IGLViewScreen* CreateScreen() override;
    void AddScreen(int engineType) override;
};

// The view state that Initialize loads (fonts not realised).
tagGLVIEW_VIEW_STATE GLViewDefaultViewState();
// The camera FitCamera makes for the bounds and rectangle (before the screen widens its box).
tagGLVIEW_CAMERA GLViewCameraForBounds(const RECT* rect, const float min[3], const float max[3]);
// The bounds a camera is placed for: the scene's transformed bounds with
// each axis that has no extent widened by 500 either way (a camera for a
// point, a line or a flat scan then stands off it); found is FALSE when no
// buffer gave bounds, and the bounds are then the cube of 500 about the
// origin.
void GLViewCameraBounds(BOOL found, float min[3], float max[3]);
