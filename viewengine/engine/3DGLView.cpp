/*
 * Hosts the view engine in a window: OnCreate makes the window's GL context, a kept DC over it and
 * a 24-bit DIB surface that the software engine draws into. OnUpdate decodes update hints into
 * rebuilding the buffers, reselecting the engine, preparing the buffers, redrawing or repainting.
 * Around each change to buffers or engine the ready and image-kept flags are cleared and set
 * again, so that OnDraw neither starts a drawing nor presents an image mid-change. OnDraw resizes
 * the device when the area changed, then starts a drawing through g_drawThreadCtrl or presents the
 * kept image. DrawThreadDone passes a drawing's end to OnDrawFinished, which presents it;
 * ShowSurface copies the software image into the window with glDrawPixels.
 */
#include "viewengine/engine/3DGLView.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MulDiv.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/geometry/3DTransform.h"
#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gl/GlWnd.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/PrintablePage.h"
#include "viewengine/opengl/OpenGLDC.h"
#include "viewengine/opengl/OpenGLDrawEngine.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/soft/SoftDrawEngine.h"

#include <GL/gl.h>

#include <cassert>
#include <optional>

namespace {

// Id of the timer that polls for the mouse leaving; MouseLeaveTimerProc kills the timer by the
// same id.
constexpr UINT_PTR MOUSE_LEAVE_TIMER = 2;
constexpr UINT MOUSE_LEAVE_PERIOD_MS = 100;
// Print rectangles are kept in twips and turned into printer pixels by GetPrintRect.
constexpr int TWIPS_PER_INCH = 1440;

// Matches what the system sends for a mouse move over the client area (HTCLIENT low, WM_MOUSEMOVE
// high), so a self-posted WM_SETCURSOR makes OnSetCursor choose the busy or normal cursor again.
LPARAM SetCursorParam() {
    return static_cast<LPARAM>(HTCLIENT | (WM_MOUSEMOVE << 16));
}

} // namespace

// Hands a drawing's end to the view named in its request; a request without a view is ignored.
void DrawThreadDone(BOOL complete, const tagGLVIEW_DRAW_REQUEST* request) {
    if (request->view != nullptr) {
        request->view->OnDrawFinished(complete);
    }
}

// Both engines are registered before any device exists; UpdateInitial later selects one of them by
// type.
C3DGLView::C3DGLView() {
    GLViewRegisterSoftEngine();
    GLViewRegisterOpenGLEngine();
}

// A drawing can only run once a device exists, so without one there is nothing to stop.
C3DGLView::~C3DGLView() {
    if (m_pDevice) {
        g_drawThreadCtrl.Stop();
    }
}

void C3DGLView::GetBackgroundColours(COLORREF* top, COLORREF* bottom) {
    *top = 0xA0A0A0;
    *bottom = 0xF0F0F0;
}

void C3DGLView::GetFitMargins(int out[2]) {
    out[0] = 10;
    out[1] = 10;
}

// The default asks for the overlay and leaves the style as the caller filled it.
int C3DGLView::GetOverlayStyle(tagGLVIEW_OVERLAY_STYLE*) {
    return 1;
}

void C3DGLView::Draw2DOverlay(IGLViewDrawEngine2D*) {}

IGLViewDevice* C3DGLView::CreateDevice() {
    return new CGLViewDevice;
}

void C3DGLView::ZoomToFit() {
    if (m_pDevice) {
        m_pDevice->ZoomToFit(nullptr);
    }
}

BOOL C3DGLView::IsDataOutOfSight() {
    if (!m_pDevice) {
        return FALSE;
    }
    IGLViewVertexBufferCtrl* buffers = m_pDevice->GetVertexBufferCtrl();
    IGLViewScreenCtrl* screens = m_pDevice->GetScreenCtrl();
    BOOL bData = FALSE;
    for (int i = 0; i < screens->GetScreenCount(); ++i) {
        IGLViewScreen* screen = screens->GetScreen(i);
        C3DTransform* t = screen != nullptr ? screen->GetTransform() : nullptr;
        POINT lo, hi;
        // Null or hidden screens, and screens for which the buffers report no pixel bounds, are
        // skipped and do not count as data.
        if (t == nullptr || !screen->IsVisible() ||
            !buffers->GetPixelBounds(t, screen->GetIndex(), &lo, &hi)) {
            continue;
        }
        bData = TRUE;
        const RECT& r = *t->GetViewport();
        // The bounds must overlap the viewport, whose right and bottom are inclusive. Example:
        // viewport {0,0,799,599}, lo (900,10): 900 < 799 fails, so that screen shows nothing.
        const bool meets = lo.x < r.right && hi.x >= r.left && lo.y < r.bottom && hi.y >= r.top;
        // A span of 8 pixels either way is enough; bounds of 3 by 3 pixels count as a speck.
        const bool seen = hi.x - lo.x >= MIN_SHOWN_PIXELS || hi.y - lo.y >= MIN_SHOWN_PIXELS;
        if (meets && seen) {
            return FALSE;
        }
    }
    return bData;
}

// Default builds nothing; a derived view fills the control here, called right after the control's
// Remove(nullptr).
void C3DGLView::BuildBuffers(IGLViewVertexBufferCtrl*) {}

// Leaves the caller's preset, GLVIEW_ENGINE_SOFT at every call here, unchanged.
void C3DGLView::GetEngineType(int*) {}

WindowSurfaceRequest C3DGLView::GetSurfaceRequest() const {
    WindowSurfaceRequest request;
    request.kind = WindowSurfaceRequest::OpenGL;
    request.glFormat.colorBits = 24;
    request.glFormat.depthBits = 24;
    request.glFormat.doubleBuffer = true;
    return request;
}

int C3DGLView::OnCreate() {
    if (CView::OnCreate() == -1) {
        return -1;
    }
    // The whole printable page; each size gives it the window's aspect.
    const SIZE page = GetPrintablePageTwips();
    // OnSize later trims the bottom so that the rectangle takes the window's aspect.
    m_printRect = RECT{0, 0, page.cx, page.cy};
    m_pContext = CreateWindowGLContext(this);
    m_pClientDC = std::make_unique<CGLViewOpenGLDC>(m_pContext.get());
    m_pClientDC->CreateCompatibleDC(nullptr);
    // Needs m_pClientDC, so it must come after the DC is made.
    FitSurface();
    // The window's context becomes usable once the window is first shown.
    m_bOpenGL = m_pContext != nullptr ? TRUE : FALSE;
    // WM_MOUSELEAVE reaches the view only from MouseLeaveTimerProc's post.
    SetMessageHandler(WM_MOUSELEAVE, [this](WPARAM, LPARAM) {
        OnMouseLeave();
        return LRESULT{0};
    });
    return 0;
}

// The drawing is stopped before anything it reads is released; the device goes with the window's
// context current and before the DC and context it was set up with.
void C3DGLView::OnDestroy() {
    g_drawThreadCtrl.Stop();
    if (m_pContext) {
        m_pContext->MakeCurrent();
    }
    m_pDevice.reset();
    m_pClientDC.reset();
    m_pSurface.reset();
    m_pSurfaceBits = nullptr;
    m_pContext.reset();
    CView::OnDestroy();
}

void C3DGLView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // The printed image keeps the window's aspect. The window gets its size
    // before it first shows (the frame lays it out hidden), and that size
    // counts: the first print must not take the whole page's aspect.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) {
        // Example: a rectangle 12240 twips wide and an 800 by 600 window give bottom = 12240 * 600
        // / 800 = 9180.
        m_printRect.bottom = m_printRect.top + MulDiv(m_printRect.right - m_printRect.left, cy, cx);
    }
    FitSurface();
}

// An 800 by 600 client area gives {0,0,799,599}; OnDraw compares this with the device's viewport.
RECT C3DGLView::ViewportRect() const {
    RECT client{};
    GetClientRect(&client);
    return RECT{client.left, client.top, client.right - 1, client.bottom - 1};
}

RECT C3DGLView::GetPrintRect(CDC* dc) {
    const int x = dc->GetDeviceCaps(LOGPIXELSX);
    const int y = dc->GetDeviceCaps(LOGPIXELSY);
    // Example: 12240 twips at 600 dots per inch give MulDiv(12240, 600, 1440) = 5100 pixels.
    return RECT{MulDiv(m_printRect.left, x, TWIPS_PER_INCH),
                MulDiv(m_printRect.top, y, TWIPS_PER_INCH),
                MulDiv(m_printRect.right, x, TWIPS_PER_INCH),
                MulDiv(m_printRect.bottom, y, TWIPS_PER_INCH)};
}

void C3DGLView::EngineError(UINT textId) {
    MessageBox(GetSafeHwnd(), LoadStringResource(textId), GLVIEW_ERROR_CAPTION,
               MB_OK | MB_ICONHAND);
    // Once the device is gone, the update steps only invalidate and OnDraw returns at once.
    m_pDevice.reset();
}

void C3DGLView::OnInitialUpdate() {
    m_bMouseMoveResult = TRUE;
    OnUpdate(nullptr, GLVIEW_UPDATE_INITIAL, nullptr);
}

void C3DGLView::OnUpdate(CView*, LPARAM hint, CObject*) {
    // Example: hint 0x00010004 gives step GLVIEW_UPDATE_REDRAW with quick drawing asked.
    const LPARAM step = LOWORD(static_cast<std::uintptr_t>(hint));
    m_bQuick = HIWORD(static_cast<std::uintptr_t>(hint)) != 0 ? TRUE : FALSE;
    // The wait cursor exists only for non-quick updates and goes away when the optional leaves
    // scope on return.
    std::optional<CWaitCursor> wait;
    if (!m_bQuick) {
        wait.emplace();
    }
    CDC* dc = m_pClientDC.get();
    // CException pointers thrown by the steps are reported and deleted here, so none leaves the
    // update.
    try {
        switch (step) {
        case GLVIEW_UPDATE_INITIAL:
            UpdateInitial(dc);
            return;
        case GLVIEW_UPDATE_OBJECTS:
        case GLVIEW_UPDATE_METHOD:
        case GLVIEW_UPDATE_BUFFERS:
            // Without a device the objects and method steps only flag a redraw; the buffers step
            // does nothing.
            if (!m_pDevice) {
                if (step != GLVIEW_UPDATE_BUFFERS) {
                    m_bRedraw = TRUE;
                    Invalidate(FALSE);
                }
                return;
            }
            // Rebuilding with the drawing stopped and the view not ready keeps any drawing or
            // paint from reading half-built buffers.
            if (step == GLVIEW_UPDATE_OBJECTS) {
                g_drawThreadCtrl.Stop();
                SetReady(FALSE);
                m_bImageKept = FALSE;
                m_pDevice->GetVertexBufferCtrl()->Remove(nullptr);
                BuildBuffers(m_pDevice->GetVertexBufferCtrl());
                SetReady(TRUE);
                m_bImageKept = TRUE;
            }
            // A failed engine change has already dropped the device, so preparing must not run.
            if (step != GLVIEW_UPDATE_BUFFERS && !SelectEngineIfChanged(dc)) {
                return;
            }
            PrepareBuffers();
            m_bRedraw = TRUE;
            Invalidate(FALSE);
            return;
        case GLVIEW_UPDATE_REDRAW:
            m_bRedraw = TRUE;
            Invalidate(FALSE);
            return;
        // Presents the kept image without starting a new drawing.
        case GLVIEW_UPDATE_REPAINT:
            Invalidate(FALSE);
            return;
        default:
            return;
        }
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}

// The device is created and given an engine on the first call only; later calls rebuild its
// buffers and refit the view.
void C3DGLView::UpdateInitial(CDC* dc) {
    g_drawThreadCtrl.Stop();
    SetReady(FALSE);
    m_bImageKept = FALSE;
    if (!m_pDevice) {
        m_pDevice.reset(CreateDevice());
        if (!m_pDevice->Initialize(this, dc)) {
            EngineError(IDS_GLVIEW_CANNOT_INIT_DEVICE);
            return;
        }
        int type = GLVIEW_ENGINE_SOFT;
        GetEngineType(&type);
        if (!m_pDevice->SelectDrawEngine(type, dc)) {
            EngineError(IDS_GLVIEW_CANNOT_SELECT_ENGINE);
            return;
        }
    }
    m_pDevice->GetVertexBufferCtrl()->Remove(nullptr);
    BuildBuffers(m_pDevice->GetVertexBufferCtrl());
    m_pDevice->PrepareBuffers();
    // The view is fitted to the current viewport before ZoomToFit.
    const RECT viewport = ViewportRect();
    m_pDevice->FitView(&viewport);
    SetReady(TRUE);
    m_bImageKept = TRUE;
    ZoomToFit();
    m_bRedraw = TRUE;
    Invalidate(FALSE);
}

// Ready is restored on both paths so later paints are not blocked; FALSE only when a changed
// engine type fails to select.
BOOL C3DGLView::SelectEngineIfChanged(CDC* dc) {
    SetReady(FALSE);
    m_bImageKept = FALSE;
    int type = GLVIEW_ENGINE_SOFT;
    GetEngineType(&type);
    if (m_pDevice->GetEngineType() != type) {
        g_drawThreadCtrl.Stop();
        if (!m_pDevice->SelectDrawEngine(type, dc)) {
            EngineError(IDS_GLVIEW_CANNOT_SELECT_ENGINE);
            SetReady(TRUE);
            m_bImageKept = TRUE;
            return FALSE;
        }
    }
    SetReady(TRUE);
    m_bImageKept = TRUE;
    return TRUE;
}

// Clearing both flags keeps a paint during the preparation from starting a drawing or presenting a
// stale image.
void C3DGLView::PrepareBuffers() {
    SetReady(FALSE);
    m_bImageKept = FALSE;
    m_pDevice->PrepareBuffers();
    SetReady(TRUE);
    m_bImageKept = TRUE;
}

void C3DGLView::OnPaint() {
    CDC* dc = m_pClientDC.get();
    if (dc == nullptr) {
        return;
    }
    OnPrepareDC(dc);
    OnDraw(dc);
    // The OpenGL engine draws into the window itself; every other case shows the DIB surface
    // through ShowSurface.
    if (!m_pDevice || m_pDevice->GetEngineType() != GLVIEW_ENGINE_OPENGL) {
        ShowSurface();
    }
}

void C3DGLView::OnDraw(CDC* dc) {
    // While printing, screen paints are skipped so they do not resize the device that the print
    // has sized for the page.
    if (!m_pDevice || (!dc->IsPrinting() && m_bPrinting)) {
        return;
    }
    const RECT area = dc->IsPrinting() ? GetPrintRect(dc) : ViewportRect();
    const RECT* viewport = m_pDevice->GetViewport();
    // A changed area, such as printing's page rectangle, resizes the device and forces a new
    // drawing.
    if (area.left != viewport->left || area.top != viewport->top || area.right != viewport->right ||
        area.bottom != viewport->bottom) {
        g_drawThreadCtrl.Stop(); // the drawing reads what the resize changes
        m_pDevice->Resize(&area);
        m_bRedraw = TRUE;
    }
    // A redraw waits until the view is ready; m_bRedraw stays set until then.
    if (m_bRedraw && IsReady()) {
        m_bRedraw = FALSE;
        StartRender(dc);
        m_pDevice->Render(&g_drawThreadCtrl);
    } else if (m_bImageKept && !m_bDrawing) {
        // A running drawing presents when it completes; presenting now would overlap it.
        m_pDevice->Present(dc, this, nullptr);
    }
}

void C3DGLView::StartRender(CDC* dc) {
    COLORREF top = 0xA0A0A0;
    COLORREF bottom = 0xF0F0F0;
    GetBackgroundColours(&top, &bottom);
    int type = GLVIEW_ENGINE_SOFT;
    GetEngineType(&type);
    tagGLVIEW_DRAW_REQUEST request{};
    request.view = this;
    request.dc = dc;
    request.printing = dc->IsPrinting();
    request.quick = m_bQuick;
    request.transparency = m_pDevice->GetTransparency();
    request.buffers = m_pDevice->GetVertexBufferCtrl();
    request.screens = m_pDevice->GetScreenCtrl();
    request.lights = m_pDevice->GetLights();
    request.backgroundTop = top;
    request.backgroundBottom = bottom;
    // Only screen drawings with the software engine and not quick run threaded, and only they post
    // the busy cursor here.
    request.threaded = type == GLVIEW_ENGINE_SOFT && !request.printing && !m_bQuick;
    // Stops the previous drawing first; its completion clears the drawing flag.
    g_drawThreadCtrl.SetRequest(&request);
    m_bDrawing = TRUE;
    if (request.threaded) {
        // With m_bDrawing set, OnSetCursor shows IDC_APPSTARTING.
        PostMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), SetCursorParam());
    }
}

void C3DGLView::OnDrawFinished(BOOL complete) {
    const tagGLVIEW_DRAW_REQUEST* request = g_drawThreadCtrl.GetRequest();
    if (complete && m_pDevice) {
        // A print presents into the printer DC that the request carries; a screen drawing presents
        // into the kept DC.
        if (request->printing) {
            m_pDevice->Present(request->dc, this, nullptr);
        } else {
            CDC* dc = m_pClientDC.get();
            OnPrepareDC(dc);
            m_pDevice->Present(dc, this, nullptr);
            if (m_pDevice->GetEngineType() != GLVIEW_ENGINE_OPENGL) {
                Invalidate(FALSE); // the surface's new pixels reach the window at the next paint
            }
        }
    }
    m_bDrawing = FALSE;
    // Lets OnSetCursor put back the normal cursor now that m_bDrawing is clear.
    PostMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), SetCursorParam());
}

// Printing always uses the software engine; m_bPrinting blocks screen paints until OnEndPrinting.
void C3DGLView::OnBeginPrinting(CDC* dc, CPrintInfo*) {
    if (m_pDevice) {
        g_drawThreadCtrl.Stop();
        m_pDevice->SelectDrawEngine(GLVIEW_ENGINE_SOFT, dc);
    }
    m_bRedraw = TRUE;
    m_bPrinting = TRUE;
}

void C3DGLView::OnEndPrinting(CDC*, CPrintInfo*) {
    if (m_pDevice) {
        g_drawThreadCtrl.Stop();
        int type = GLVIEW_ENGINE_SOFT;
        GetEngineType(&type);
        // Selects the view's own engine type again, on the kept client DC.
        m_pDevice->SelectDrawEngine(type, m_pClientDC.get());
    }
    m_bRedraw = TRUE;
    m_bPrinting = FALSE;
}

// The paint covers the whole client area, so no erase is done.
BOOL C3DGLView::OnEraseBkgnd(CDC*) {
    return FALSE;
}

BOOL C3DGLView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (!m_pDevice) {
        return FALSE;
    }
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The screen control's cursor comes first, then the busy cursor, then the frame's default.
    if (m_pDevice->GetScreenCtrl()->OnSetCursor(&pt)) {
        return TRUE;
    }
    if (m_bDrawing) {
        SetCursor(LoadStandardCursor(IDC_APPSTARTING));
        return TRUE;
    }
    return CView::OnSetCursor(wnd, hitTest, message);
}

void C3DGLView::OnLButtonDown(UINT, CPoint point) {
    if (!m_pDevice) {
        return;
    }
    // Allocated on the first press and reused for every later one.
    if (!m_pMouseDown) {
        m_pMouseDown = std::make_unique<POINT>();
    }
    *m_pMouseDown = point;
    m_pDevice->GetScreenCtrl()->OnLButtonDown(point.x, point.y, this);
}

void C3DGLView::OnLButtonUp(UINT, CPoint point) {
    if (!m_pDevice) {
        return;
    }
    // Only when the screen control reports TRUE for the release does the view redraw and refresh
    // the cursor at once through SendMessage.
    if (m_pDevice->GetScreenCtrl()->OnLButtonUp(point.x, point.y, this)) {
        UpdateViews(GLVIEW_UPDATE_REDRAW);
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), SetCursorParam());
    }
}

void C3DGLView::OnMouseMove(UINT, CPoint point) {
    if (!m_pDevice) {
        return;
    }
    m_bMouseLeft = FALSE;
    // The first move after the mouse enters starts the poll; OnMouseLeave clears the flag so the
    // next entry starts it again.
    if (!m_bLeaveTimer) {
        m_bLeaveTimer = TRUE; // a failed timer is not tried again
        // A window that receives mouse moves can always have a timer.
        [[maybe_unused]] const UINT_PTR timer =
            SetTimer(MOUSE_LEAVE_TIMER, MOUSE_LEAVE_PERIOD_MS, MouseLeaveTimerProc);
        assert(timer != 0 && "the mouse-leave timer needs the view's window");
    }
    m_bMouseMoveResult =
        m_pDevice->GetScreenCtrl()->OnMouseMove(point.x, point.y, this) ? TRUE : FALSE;
}

// Runs every 100 ms; the timer is killed before WM_MOUSELEAVE is posted, so one leave posts one
// message. The client rectangle is half-open, and a window covering the point also counts as a
// leave.
void C3DGLView::MouseLeaveTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr) {
        return;
    }
    POINT pt{};
    GetCursorPos(&pt);
    RECT client{};
    wnd->GetClientRect(&client);
    wnd->ClientToScreen(&client);
    const bool inside =
        pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom;
    if (!inside || CWnd::WindowFromPoint(pt) != wnd) {
        wnd->KillTimer(MOUSE_LEAVE_TIMER);
        ::PostMessage(hWnd, WM_MOUSELEAVE, 0, 0);
    }
}

void C3DGLView::OnMouseLeave() {
    m_bLeaveTimer = FALSE;
    m_bMouseLeft = TRUE;
}

void C3DGLView::UpdateViews(LPARAM hint) {
    OnUpdate(nullptr, hint, nullptr);
}

// Rebuilds the DIB at the client size; at a zero size, or when creation fails, the old surface
// stays.
void C3DGLView::FitSurface() {
    if (!m_pClientDC) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as OpenGL draws pixel rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    auto surface = std::make_unique<CBitmap>();
    void* bits = nullptr;
    if (!surface->CreateDIBSection(&info, &bits)) {
        return;
    }
    // The new bitmap is selected before the old one is released by the move, so the DC never holds
    // a deleted bitmap.
    m_pClientDC->SelectObject(surface.get());
    m_pSurface = std::move(surface);
    m_pSurfaceBits = bits;
    // The software engine's image leaves the last row and column (the viewport is
    // inclusive of neither); they show the background's bottom colour, not black.
    COLORREF top = 0xA0A0A0;
    COLORREF bottom = 0xF0F0F0;
    GetBackgroundColours(&top, &bottom);
    m_pClientDC->FillSolidRect(0, 0, width, height, bottom);
}

void C3DGLView::ShowSurface() {
    if (m_pSurfaceBits == nullptr || m_pContext == nullptr || !m_pContext->MakeCurrent()) {
        return;
    }
    const CSize size = m_pSurface->GetSize();
    // With identity matrices, raster position (-1,-1) is the window's bottom-left corner, where
    // the bottom-up DIB's first row belongs.
    glViewport(0, 0, size.cx, size.cy);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glRasterPos2f(-1.0f, -1.0f);
    // DIB rows are padded to 4 bytes: a width of 801 gives 2403 bytes of pixels stored in 2404.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(size.cx, size.cy, 0x80E0 /* GL_BGR */, GL_UNSIGNED_BYTE, m_pSurfaceBits);
}
