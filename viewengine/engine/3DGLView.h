// C3DGLView: the view that hosts the 3D view engine in a window. It owns the
// window's OpenGL context and one device, turns update hints into the
// engine's rebuild, redraw and repaint steps, routes the left mouse button to
// the screen control, and drives painting through the drawing thread control.
// The window draws with OpenGL; the software engine's image is kept in the
// pixels of the view's DC and shown through OpenGL at each paint.
#pragma once

#include "platform/ui/frames/View.h"
#include "viewengine/engine/DrawRequest.h"
#include "viewengine/engine/Records.h"

#include <memory>

class CBitmap;
class CGLContext;
class CGLViewOpenGLDC;
class IGLViewDevice;
class IGLViewDrawEngine2D;
class IGLViewVertexBufferCtrl;

// Update hints: the low word selects the step, the high word asks for quick drawing.
constexpr LPARAM GLVIEW_UPDATE_INITIAL = 0;
constexpr LPARAM GLVIEW_UPDATE_OBJECTS = 1;
constexpr LPARAM GLVIEW_UPDATE_METHOD = 2;
constexpr LPARAM GLVIEW_UPDATE_BUFFERS = 3;
constexpr LPARAM GLVIEW_UPDATE_REDRAW = 4;
constexpr LPARAM GLVIEW_UPDATE_REPAINT = 5;

class C3DGLView : public CView {
public:
    C3DGLView();
    ~C3DGLView() override;

    virtual BOOL IsReady() { return m_bReady; }
    virtual void SetReady(BOOL ready) { m_bReady = ready; }
    virtual void GetBackgroundColours(COLORREF* top, COLORREF* bottom);
    virtual void GetFitMargins(int out[2]);
    // Non-zero: the engines draw the selection overlay in the given style.
    virtual int GetOverlayStyle(tagGLVIEW_OVERLAY_STYLE* style);
    virtual void Draw2DOverlay(IGLViewDrawEngine2D* drawer);
    virtual IGLViewDevice* CreateDevice();
    virtual void ZoomToFit();
    // TRUE when the device draws data of which nothing shows: on every
    // visible screen its pixel bounds miss the screen's rectangle or span
    // fewer than MIN_SHOWN_PIXELS both ways (what an edit left far from
    // where the camera looks, or smaller than a speck). FALSE without a
    // device or without data.
    BOOL IsDataOutOfSight();
    static constexpr LONG MIN_SHOWN_PIXELS = 8;
    virtual void BuildBuffers(IGLViewVertexBufferCtrl* buffers);
    virtual void GetEngineType(int* out);
    // A drawing ended (on the GUI thread): a complete one is presented.
    virtual void OnDrawFinished(BOOL complete);

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // Builds the request of a paint and hands it to the drawing thread control.
    void StartRender(CDC* dc);
    // The print rectangle (twips) in device pixels of the DC.
    RECT GetPrintRect(CDC* dc);

    IGLViewDevice* GetDevice() const { return m_pDevice.get(); }
    BOOL IsOpenGLUsable() const { return m_bOpenGL; }
    BOOL IsQuick() const { return m_bQuick; }
    BOOL IsDrawing() const { return m_bDrawing; }
    BOOL IsRedrawNeeded() const { return m_bRedraw; }
    // The print rectangle in twips (the page setup edits it).
    const RECT& GetPrintArea() const { return m_printRect; }
    void SetPrintArea(const RECT& twips) { m_printRect = twips; }
    // The DC kept for the window's life: the window's GL context and the pixels
    // the software engine presents into.
    CGLViewOpenGLDC* GetClientDC() const { return m_pClientDC.get(); }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    // An OpenGL surface: double-buffered RGBA, 24 colour and 24 depth bits.
    WindowSurfaceRequest GetSurfaceRequest() const override;
    // Asks every view of the document to update with the hint; this view alone
    // here (the document's view list belongs to the application's view).
    virtual void UpdateViews(LPARAM hint);

private:
    static void MouseLeaveTimerProc(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD time);
    void OnMouseLeave();
    // The client rectangle less 1 on the right and bottom.
    RECT ViewportRect() const;
    // Shows an engine error, then drops the device.
    void EngineError(UINT textId);
    void UpdateInitial(CDC* dc);
    BOOL SelectEngineIfChanged(CDC* dc);
    void PrepareBuffers();
    // Keeps the software engine's pixels the size of the window.
    void FitSurface();
    // Shows the surface's pixels in the window (GL context current).
    void ShowSurface();

    BOOL m_bOpenGL = FALSE;
    BOOL m_bRedraw = TRUE;
    RECT m_printRect{};
    std::unique_ptr<POINT> m_pMouseDown;
    BOOL m_bMouseMoveResult = TRUE;
    BOOL m_bQuick = FALSE;
    BOOL m_bReady = TRUE;
    BOOL m_bImageKept = TRUE;
    BOOL m_bDrawing = FALSE;
    BOOL m_bPrinting = FALSE;
    BOOL m_bLeaveTimer = FALSE;
    BOOL m_bMouseLeft = FALSE;
    std::unique_ptr<CGLContext> m_pContext;
    std::unique_ptr<CGLViewOpenGLDC> m_pClientDC;
    std::unique_ptr<CBitmap> m_pSurface;
    void* m_pSurfaceBits = nullptr;
    std::unique_ptr<IGLViewDevice> m_pDevice;
};

// Caption of the view's error messages.
constexpr const char* GLVIEW_ERROR_CAPTION = "3DGLView";
