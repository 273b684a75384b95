// CGLViewSoftDrawEngine: the draw engine of type 0. It renders the scene with
// GDI into an off-screen image on the drawing thread (Draw3D), keeps that
// image between paints, and presents it: the scene is copied into a composite
// image, the selection overlay and the 2D overlays are drawn on top, and the
// composite is copied to the window. For a printer the scene is a DIB that
// is sent to the printer directly.
//
// Snapshot blocks are allocated with new BYTE[]; the caller frees them with
// delete[].
#pragma once

#include "viewengine/engine/BaseDrawEngine.h"

#include <memory>

class C3DGLView;
class CVirtualDC;
class IGLViewVertexBuffer;

class CGLViewSoftDrawEngine : public CGLViewBaseDrawEngine {
public:
    CGLViewSoftDrawEngine();
    ~CGLViewSoftDrawEngine() override;
    CGLViewSoftDrawEngine(const CGLViewSoftDrawEngine&) = delete;
    CGLViewSoftDrawEngine& operator=(const CGLViewSoftDrawEngine&) = delete;

    void SetClip(const RECT* rect) override;
    int PrepareBuffers(IGLViewVertexBufferCtrl* buffers) override;
    int StartDraw(CDrawThreadCtrl* ctrl) override;
    BOOL Present(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers, IGLViewScreenCtrl* screens,
                 tagGLVIEW_LIGHTS* lights, const RECT* rect) override;
    BOOL CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                    tagGLVIEW_FONT_INFO* out) override;
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override;
    int Snapshot(CDC* dc, void** image) override;
    int Draw3D(CDrawThreadCtrl* ctrl) override;

    // Fills the rectangle (right and bottom included) with a vertical
    // gradient from top to bottom, one pixel row per colour step.
    virtual void DrawBackground(const RECT* rect, COLORREF top, COLORREF bottom);
    // Dots on the buffer's selected vertices and, unless the screen shows
    // points, lines between selected neighbours of each polygon or polyline.
    virtual void DrawSelection(IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                               const tagGLVIEW_OVERLAY_STYLE* style);
    // 0 when a drawer was aborted.
    BOOL DrawScreen(CDrawThreadCtrl* ctrl, IGLViewVertexBufferCtrl* buffers, IGLViewScreen* screen,
                    COLORREF background);

    // (Re)makes the images for the DC's kind (screen or printer) and the
    // viewport; unchanged ones are kept with their pixels. Target = scene.
    void ResizeBuffers(CDC* dc);
    CVirtualDC* GetScene() const { return m_pScene.get(); }
    CVirtualDC* GetComposite() const { return m_pComposite.get(); }

private:
    // The selection of every visible buffer in the view's overlay style,
    // unless the view declines it.
    void DrawSelectionOverlay(C3DGLView* view, IGLViewVertexBufferCtrl* buffers,
                              IGLViewScreenCtrl* screens);
    // DrawBackground, polling the drawing's abort (null: none); FALSE when aborted.
    BOOL FillBackground(const RECT* rect, COLORREF top, COLORREF bottom,
                        const CDrawThreadCtrl* ctrl);
    // FALSE when the drawing was aborted meanwhile.
    BOOL DrawMarkers(CDrawThreadCtrl* ctrl, IGLViewVertexBuffer* buffer, IGLViewScreen* screen);

    std::unique_ptr<CVirtualDC> m_pScene;
    std::unique_ptr<CVirtualDC> m_pComposite;
};

// Makes GLViewCreateEngine(0) create software engines.
void GLViewRegisterSoftEngine();
