// CGLViewOpenGLDrawEngine: the engine of type 1. It draws the scene with
// fixed-function OpenGL on the context of its target DC, inline on the GUI
// thread: Draw3D does nothing, Present draws background, buffers and overlays
// and swaps. Polylines are compiled into display lists when the buffers are
// prepared, and the vertex arrays of polygons are made then; points and
// segments are drawn from the buffers' own vertex arrays.
#pragma once

#include "viewengine/engine/BaseDrawEngine.h"

#include <vector>

class CGLContext;
class C3DGLView;
class IGLViewVertexBuffer;

class CGLViewOpenGLDrawEngine : public CGLViewBaseDrawEngine {
public:
    CGLViewOpenGLDrawEngine();
    ~CGLViewOpenGLDrawEngine() override;

    void SetTarget(CDC* dc) override;
    void SetTransparency(BOOL transparency) override;
    void SetClip(const RECT* rect) override;
    int PrepareBuffers(IGLViewVertexBufferCtrl* buffers) override;
    int StartDraw(CDrawThreadCtrl* ctrl) override;
    BOOL Present(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers, IGLViewScreenCtrl* screens,
                 tagGLVIEW_LIGHTS* lights, const RECT* rect) override;
    BOOL CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                    tagGLVIEW_FONT_INFO* out) override;
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override;
    // The last presented scene drawn again and read back as a 24-bit BMP.
    int Snapshot(CDC* dc, void** image) override;
    int Draw3D(CDrawThreadCtrl*) override { return 0; }
    virtual void DrawBackground(const RECT* rect, COLORREF top, COLORREF bottom);
    virtual void DrawSelection(IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                               const tagGLVIEW_OVERLAY_STYLE* style);

    // Makes the engine's context current; FALSE when it has none to make current.
    BOOL MakeCurrent();
    // The swap-hint entry point (obtained only; null where the extension is absent).
    void* GetSwapHint() const { return m_pfnSwapHint; }

private:
    void SetFixedState();
    // Once the context can be made current: the fixed state and the lists of
    // the fonts realised while it could not (a window's context is usable
    // only once the window shows, after the view set up its fonts).
    void CatchUpOnContext();
    // The 128 bitmap lists of a realised font; FALSE when they cannot be made.
    BOOL MakeFontLists(tagGLVIEW_FONT_INFO* font);
    // Draws background, screens and overlays of one paint; no swap.
    void DrawScene(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers,
                   IGLViewScreenCtrl* screens, tagGLVIEW_LIGHTS* lights);
    // The display list of the lights, or 0 when none could be made.
    unsigned CompileLights(const tagGLVIEW_LIGHTS* lights);
    void DrawBuffers(C3DGLView* view, IGLViewVertexBufferCtrl* buffers, IGLViewScreen* screen);
    void DrawBuffer(C3DGLView* view, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                    int renderMode, const tagGLVIEW_OVERLAY_STYLE* style, int drawSelection);
    // The display list of a polyline buffer.
    void CompileBuffer(IGLViewVertexBuffer* buffer);
    // Deletes the buffer's display list, if it has one.
    void DeleteDisplayList(IGLViewVertexBuffer* buffer);
    void PreparePolygonArrays(IGLViewVertexBuffer* buffer);
    BOOL PrintImage(CDC* printer);

    CGLContext* m_pContext = nullptr;
    void* m_pfnSwapHint = nullptr;
    // The last paint, so that a snapshot can draw it again.
    CView* m_pLastView = nullptr;
    IGLViewVertexBufferCtrl* m_pLastBuffers = nullptr;
    IGLViewScreenCtrl* m_pLastScreens = nullptr;
    tagGLVIEW_LIGHTS* m_pLastLights = nullptr;
    // Set up while the context could not be made current: the fixed state,
    // and fonts realised without their lists (records owned by the callers,
    // until DeleteFont).
    BOOL m_bFixedStatePending = FALSE;
    std::vector<tagGLVIEW_FONT_INFO*> m_fontsWithoutLists;
};

// Registers the engine as type 1 with the engine factory (idempotent).
void GLViewRegisterOpenGLEngine();
