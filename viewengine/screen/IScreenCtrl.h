// IGLViewScreenCtrl: the list of screens and the view-wide view state; fits the
// camera, projects the buffers into every visible screen, draws the screens'
// overlays and finds the screen under a pixel.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/screen/ScreenRecords.h"

class CDC;
class CView;
class IGLViewScreen;
class IGLViewDrawEngine;
class IGLViewDrawEngine2D;
class IGLViewVertexBufferCtrl;

class IGLViewScreenCtrl {
public:
    virtual ~IGLViewScreenCtrl() = default;
    virtual BOOL Initialize(CDC* dc, int engineType, IGLViewDrawEngine* engine) = 0;
    virtual void FitCamera(const RECT* rect, const float min[3], const float max[3]) = 0;
    virtual void GetViewState(tagGLVIEW_VIEW_STATE* out) = 0;
    virtual void SetViewState(CDC* dc, const tagGLVIEW_VIEW_STATE* state) = 0;
    virtual void SetViewport(const RECT* rect) = 0;
    virtual void SetEngine(CDC* dc, int engineType, IGLViewDrawEngine* engine) = 0;
    virtual int GetScreenCount() = 0;
    virtual IGLViewScreen* GetScreen(int i) = 0; // null when i is out of range
    virtual IGLViewScreen* GetActiveScreen() = 0;
    virtual void SetActiveScreen(IGLViewScreen* screen) = 0;
    virtual IGLViewScreen* ScreenFromPoint(const POINT* pt) = 0;
    virtual void ProjectBuffers(IGLViewVertexBufferCtrl* buffers, BOOL force) = 0;
    virtual void DrawOverlays(IGLViewDrawEngine2D* drawer, CDC* dc) = 0;
    virtual void ZoomToFit(IGLViewVertexBufferCtrl* buffers, const int margins[2]) = 0;
    virtual void CallScreenHook(int value) = 0;
    // Mouse hooks of the view.
    virtual BOOL OnSetCursor(const POINT* pt) = 0;
    virtual void OnLButtonDown(int x, int y, CView* view) = 0;
    virtual BOOL OnLButtonUp(int x, int y, CView* view) = 0;
    virtual BOOL OnMouseMove(int x, int y, CView* view) = 0;
};

// Walks every screen of a control, visible or not.
class CGLViewScreenIterator {
public:
    explicit CGLViewScreenIterator(IGLViewScreenCtrl* ctrl) : m_pCtrl(ctrl) {}
    void Reset() { m_nPos = 0; }
    BOOL HasNext() { return m_pCtrl != nullptr && m_nPos < m_pCtrl->GetScreenCount(); }
    IGLViewScreen* Next() { return m_pCtrl->GetScreen(m_nPos++); }

private:
    IGLViewScreenCtrl* m_pCtrl;
    int m_nPos = 0;
};
