// CGLViewBaseDrawEngine: what the software and the OpenGL draw engines have in
// common: the target DC, the viewport and its copy at the origin (the local
// rectangle of off-screen images), the transparency flag, the overlay drawing
// mode, and the projection of a world point to a pixel of a screen.
#pragma once

#include "viewengine/engine/IDrawEngine.h"

class C3DGLView;
class IGLViewDrawEngine2D;
class IGLViewScreenCtrl;

class CGLViewBaseDrawEngine : public IGLViewDrawEngine {
public:
    void SetTarget(CDC* dc) override { m_pTarget = dc; }
    BOOL GetTransparency() override { return m_bTransparency; }
    void SetTransparency(BOOL transparency) override { m_bTransparency = transparency; }
    CDC* GetDC() override { return m_pTarget; }
    const RECT* GetViewport() override { return &m_viewport; }
    // The viewport is inclusive (the client rectangle less 1 on the right and bottom).
    void SetViewport(const RECT* rect) override;
    void WorldToPixel(const float xyz[3], const float model[16], IGLViewScreen* screen,
                      POINT* out) override;
    int GetDrawMode() override { return m_nDrawMode; }
    int SetDrawMode(int mode) override;

    const RECT* GetLocalRect() const { return &m_localRect; }

protected:
    // The 2D overlays over the presented scene: the screens' own (when there
    // are screens), then the view's (when there is a view).
    static void DrawOverlays(IGLViewDrawEngine2D* drawer, CDC* dc, IGLViewScreenCtrl* screens,
                             C3DGLView* view);

    CDC* m_pTarget = nullptr;
    RECT m_viewport{};
    RECT m_localRect{};
    BOOL m_bTransparency = TRUE;
    int m_nDrawMode = 2; // copy
};
