/*
 * The software engine's drawing path: StartDraw makes the off-screen images for the request's DC
 * and starts the drawing thread, whose Draw3D fills the background and then draws each visible
 * screen. DrawScreen sorts a screen's visible buffers into drawer lists chosen by buffer type and
 * the screen's render mode, draws vertex markers during that pass, and then lets each list draw.
 * All of it goes to m_pTarget, which ResizeBuffers points at the scene image. Background, markers
 * and drawers poll the drawing's abort and pass it upward as FALSE, which Draw3D turns into 1.
 */
#include "viewengine/soft/SoftDrawEngine.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "platform/ui/virtualdc/VirtualDibDC.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/engine/SelectionMarks.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/soft/SoftDrawEngine2D.h"
#include "viewengine/soft/SoftDrawerList.h"
#include "viewengine/soft/SoftDrawers.h"
#include "viewengine/soft/SoftRenderDrawer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// The drawer lists of a screen, one per drawer class.
enum DrawerKind { kPoints, kLines, kPolylines, kWire, kHideLine, kRender, kDrawerKinds };

// The drawer list of a buffer type under a render mode, or -1 for none.
int DrawerFor(int type, int renderMode) {
    // Negative types and types above GLVIEW_PRIM_SEGMENTS2 get no list, so the buffer itself is
    // not drawn, though DrawScreen still draws its markers.
    if (type < 0 || type > GLVIEW_PRIM_SEGMENTS2) {
        return -1;
    }
    // Points mode overrides the type: every accepted type, polygons and surfaces included, goes to
    // the point drawer.
    if (renderMode == GLVIEW_RENDER_POINTS) {
        return kPoints;
    }
    switch (type) {
    case GLVIEW_PRIM_POINTS:
        return kPoints;
    case GLVIEW_PRIM_SEGMENTS:
    case GLVIEW_PRIM_SEGMENTS2:
        return kLines;
    case GLVIEW_PRIM_POLYLINES:
    case GLVIEW_PRIM_POLYLINES2:
        return kPolylines;
    default: // polygons and surfaces
        // Any other render mode gives -1, so polygons and surfaces are not drawn at all in it.
        switch (renderMode) {
        case GLVIEW_RENDER_WIREFRAME:
            return kWire;
        case GLVIEW_RENDER_HIDDENLINE:
            return kHideLine;
        case GLVIEW_RENDER_SHADED:
        case GLVIEW_RENDER_SHADED_CULL:
            return kRender;
        default:
            return -1;
        }
    }
}

// Each list is an array whose Draw uses the drawer class of its template argument; kRender takes
// the default branch.
std::unique_ptr<CGLViewVertexBufferPtrArray> MakeDrawerList(int kind) {
    switch (kind) {
    case kPoints:
        return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftPGDrawer>>();
    case kLines:
        return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftLinesDrawer>>();
    case kPolylines:
        return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftPolylinesDrawer>>();
    case kWire:
        return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftWirePolygonsDrawer>>();
    case kHideLine:
        return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftHideLinePolygonsDrawer>>();
    default:
        return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftRenderPolygonsDrawer>>();
    }
}

// Rows a single-colour background is filled by at a time.
constexpr int kBackgroundBand = 32;

// Linear blend by integer division, with top's weight falling from n at i = 0. For top 200, bottom
// 0, n 4: i 0 gives 200, i 1 gives 150, i 3 gives 50, so the bottom colour itself is never
// reached. The caller's checks keep n at least 1.
BYTE GradientChannel(BYTE top, BYTE bottom, int i, int n) {
    return static_cast<BYTE>((top * (n - i) + bottom * i) / n);
}

bool SameRect(const RECT* a, const RECT* b) {
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// Registered as the factory of GLVIEW_ENGINE_SOFT; every call returns a new engine.
IGLViewDrawEngine* CreateSoftEngine() {
    return new CGLViewSoftDrawEngine;
}

} // namespace

void GLViewRegisterSoftEngine() {
    GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, CreateSoftEngine);
}

CGLViewSoftDrawEngine::CGLViewSoftDrawEngine() = default;
CGLViewSoftDrawEngine::~CGLViewSoftDrawEngine() = default;

// Null removes the clip, while a rectangle intersects with the current clip. Successive rectangles
// therefore keep narrowing it until a null call resets it, as DrawScreen does after a screen.
void CGLViewSoftDrawEngine::SetClip(const RECT* rect) {
    if (m_pTarget == nullptr) {
        return;
    }
    if (rect == nullptr) {
        m_pTarget->SelectClipRgn(nullptr);
    } else {
        m_pTarget->IntersectClipRect(rect);
    }
}

int CGLViewSoftDrawEngine::PrepareBuffers(IGLViewVertexBufferCtrl* /*buffers*/) {
    return 0; // display lists are an OpenGL matter
}

void CGLViewSoftDrawEngine::ResizeBuffers(CDC* dc) {
    const BOOL printing = dc != nullptr && dc->IsPrinting();
    // A scene of the right size is kept only for the same kind of DC: a
    // printer needs a DIB, the screen a compatible bitmap and a composite.
    const bool sceneIsDib = dynamic_cast<CVirtualDibDC*>(m_pScene.get()) != nullptr;
    // Keeping also needs an existing bitmap and exactly the current viewport; on the screen a
    // missing composite forces both images to be remade.
    if (m_pScene && m_pScene->HasBitmap() && SameRect(m_pScene->GetRect(), &m_viewport) &&
        sceneIsDib == (printing != 0) && (printing || m_pComposite)) {
        m_pTarget = m_pScene.get();
        return;
    }
    // Both images are released first, so after a printer DC m_pComposite stays null.
    m_pScene.reset();
    m_pComposite.reset();
    if (printing) {
        m_pScene = std::make_unique<CVirtualDibDC>();
    } else {
        m_pScene = std::make_unique<CVirtualDC>();
        m_pComposite = std::make_unique<CVirtualDC>();
        m_pComposite->Create(dc, &m_viewport);
    }
    m_pScene->Create(dc, &m_viewport);
    m_pTarget = m_pScene.get();
}

// The target is set before the thread starts, so Draw3D draws into the scene image; the result is
// Start's.
int CGLViewSoftDrawEngine::StartDraw(CDrawThreadCtrl* ctrl) {
    ResizeBuffers(ctrl->GetRequest()->dc);
    ctrl->SetEngine(this);
    return ctrl->Start(DrawThreadProc, DrawThreadDone);
}

// Returns 1 when the drawing was aborted and 0 when it finished. The gradient covers m_localRect
// before any screen is drawn.
int CGLViewSoftDrawEngine::Draw3D(CDrawThreadCtrl* ctrl) {
    const tagGLVIEW_DRAW_REQUEST* request = ctrl->GetRequest();
    if (!FillBackground(&m_localRect, request->backgroundTop, request->backgroundBottom, ctrl)) {
        return 1;
    }
    CGLViewScreenIterator screens(request->screens);
    while (screens.HasNext()) {
        IGLViewScreen* screen = screens.Next();
        if (screen == nullptr || !screen->IsVisible()) {
            continue;
        }
        // Each screen's drawers get only the top background colour, even when the background is a
        // gradient.
        if (!DrawScreen(ctrl, request->buffers, screen, request->backgroundTop)) {
            return 1;
        }
    }
    return 0;
}

BOOL CGLViewSoftDrawEngine::DrawScreen(CDrawThreadCtrl* ctrl, IGLViewVertexBufferCtrl* buffers,
                                       IGLViewScreen* screen, COLORREF background) {
    // Without a target or buffers nothing is drawn, and this counts as success.
    if (m_pTarget == nullptr || buffers == nullptr) {
        return TRUE;
    }
    const int renderMode = screen->GetRenderMode();
    SetClip(screen->GetScreenRect());
    // Lists are made only for kinds that occur. order keeps their first appearance, so kinds draw
    // in buffer order: line, shaded polygon, line gives the lines list with both lines, then the
    // render list.
    std::array<std::unique_ptr<CGLViewVertexBufferPtrArray>, kDrawerKinds> lists;
    std::vector<int> order; // drawer kinds in the order of first need
    for (IGLViewVertexBuffer** it = buffers->Begin(); it != buffers->End(); ++it) {
        IGLViewVertexBuffer* buffer = *it;
        if (!buffer->IsVisible()) {
            continue;
        }
        const int kind = DrawerFor(buffer->GetType(), renderMode);
        if (kind >= 0) {
            if (!lists[static_cast<size_t>(kind)]) {
                lists[static_cast<size_t>(kind)] = MakeDrawerList(kind);
                order.push_back(kind);
            }
            lists[static_cast<size_t>(kind)]->Add(buffer);
        }
        // Markers are drawn while sorting, so they come before any buffer of this screen. An abort
        // here returns before any list draws and leaves the screen's clip set.
        if (buffer->HasMarkers() && !DrawMarkers(ctrl, buffer, screen)) {
            return FALSE;
        }
    }
    BOOL result = TRUE;
    for (int kind : order) {
        result = lists[static_cast<size_t>(kind)]->Draw(ctrl, m_pTarget, screen, background);
        if (!result) {
            break;
        }
    }
    if (result) {
        SetClip(nullptr); // an aborted drawing leaves its clip
    }
    return result;
}

BOOL CGLViewSoftDrawEngine::DrawMarkers(CDrawThreadCtrl* ctrl, IGLViewVertexBuffer* buffer,
                                        IGLViewScreen* screen) {
    CGLViewSoftDrawEngine2D drawer(this);
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    const float* model = buffer->GetModelMatrixPtr();
    // Markers are drawn with the buffer's model matrix; the abort is polled with the vertex index
    // through IsAbortedEvery.
    for (int i = 0; i < vertices->GetCount(); ++i) {
        if (IsAbortedEvery(ctrl, static_cast<size_t>(i))) {
            return FALSE;
        }
        vertices->GetAt(i)->DrawMarker(this, &drawer, model, screen);
    }
    return TRUE;
}

void CGLViewSoftDrawEngine::DrawBackground(const RECT* rect, COLORREF top, COLORREF bottom) {
    FillBackground(rect, top, bottom, nullptr);
}

BOOL CGLViewSoftDrawEngine::FillBackground(const RECT* rect, COLORREF top, COLORREF bottom,
                                           const CDrawThreadCtrl* ctrl) {
    // An inverted rectangle or a missing target fills nothing and counts as success.
    if (m_pTarget == nullptr || rect->bottom < rect->top || rect->right < rect->left) {
        return TRUE;
    }
    // Right and bottom are inclusive: left 0 and right 9 fill 10 pixels.
    const int width = rect->right - rect->left + 1;
    // One row per colour step, each exactly one pixel high; a single colour is
    // filled in bands of rows. The drawing's abort is polled between them.
    const int n = rect->bottom - rect->top + 1;
    const int band = top == bottom ? kBackgroundBand : 1;
    // For a single colour over 100 rows the bands start at 0, 32, 64 and 96, and the last one is
    // min(32, 4) = 4 rows high. A gradient fills each of its 100 rows in its own colour.
    for (int i = 0; i < n; i += band) {
        if (ctrl != nullptr && ctrl->IsAborted()) {
            return FALSE;
        }
        const COLORREF colour = RGB(GradientChannel(GetRValue(top), GetRValue(bottom), i, n),
                                    GradientChannel(GetGValue(top), GetGValue(bottom), i, n),
                                    GradientChannel(GetBValue(top), GetBValue(bottom), i, n));
        m_pTarget->FillSolidRect(rect->left, rect->top + i, width, std::min(band, n - i), colour);
    }
    return TRUE;
}

void CGLViewSoftDrawEngine::DrawSelection(IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                                          const tagGLVIEW_OVERLAY_STYLE* style) {
    CGLViewSoftDrawEngine2D drawer(this);
    const int previousMode = drawer.SetDrawMode(style->drawMode);
    const int index = screen->GetIndex();
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    const int selected = DrawSelectedVertexDots(&drawer, vertices, index, style);
    tagGLVIEW_PEN pen{}, old{};
    // The pen is made only after at least one dot was drawn; if CreatePen fails, only the dots
    // remain.
    if (selected > 0 && drawer.CreatePen(style->penWidth, style->colour, &pen)) {
        drawer.SelectPen(&pen, &old);
        CGLViewIndexArray* indices = buffer->GetIndexArray();
        // Points mode, or a buffer without an index array, shows dots only.
        if (screen->GetRenderMode() != GLVIEW_RENDER_POINTS && indices != nullptr) {
            DrawSelectedEdges(&drawer, indices, index);
        }
        drawer.SelectPen(&old, nullptr);
        drawer.DeletePen(&pen);
    }
    // The draw mode taken on entry is restored, so the overlay's mode does not leak into later
    // drawing.
    drawer.SetDrawMode(previousMode);
}
