/*
 * Holds the draw-engine state shared by both engines: the order of the overlays, a viewport with a
 * copy of it at the origin, the projection of world points to pixels, and swapping of the draw
 * mode.
 */
#include "viewengine/engine/BaseDrawEngine.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

void CGLViewBaseDrawEngine::DrawOverlays(IGLViewDrawEngine2D* drawer, CDC* dc,
                                         IGLViewScreenCtrl* screens, C3DGLView* view) {
    if (screens != nullptr) {
        screens->DrawOverlays(drawer, dc);
    }
    if (view != nullptr) {
        view->Draw2DOverlay(drawer);
    }
}

void CGLViewBaseDrawEngine::SetViewport(const RECT* rect) {
    m_viewport = *rect;
    // The local copy keeps only the width and height: viewport {10, 20, 110, 220} gives {0, 0,
    // 100, 200}.
    m_localRect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
}

void CGLViewBaseDrawEngine::WorldToPixel(const float xyz[3], const float model[16],
                                         IGLViewScreen* screen, POINT* out) {
    float world[3];
    // The point goes through the model matrix first; the screen's own transform then takes it to
    // NDC and on to pixels.
    TransformPoint(model, xyz, world);
    const C3DTransform* transform = screen->GetTransform();
    float ndc[3];
    float w = 1.0f;
    transform->WorldToNDC(world, ndc, &w);
    transform->NDCToPixel(ndc, out);
}

int CGLViewBaseDrawEngine::SetDrawMode(int mode) {
    const int previous = m_nDrawMode;
    m_nDrawMode = mode;
    return previous;
}
