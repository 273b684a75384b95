/*
 * Draws the 3D scene with fixed-function OpenGL on the context taken from the target DC. SetTarget
 * or Present adopt the DC's context, and Present draws the background, each visible screen's
 * buffers and the overlays, then swaps or prints. Whatever needs a current context and could not
 * get one is deferred: the fixed state and the font display lists wait in m_bFixedStatePending and
 * m_fontsWithoutLists until CatchUpOnContext runs at the next Present. The last paint's arguments
 * are kept so that Snapshot can draw the scene again and read it back as a BMP block. Buffer
 * display lists are deleted through a file-wide context pointer set by the latest SetTarget.
 */
#include "viewengine/opengl/OpenGLDrawEngine.h"

#include "platform/core/Exceptions.h"
#include "platform/geometry/3DTransform.h"
#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/gl/GlContext.h"
#include "platform/ui/gl/GlFontBitmaps.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/engine/Font.h"
#include "viewengine/opengl/OpenGLDC.h"
#include "viewengine/opengl/OpenGLDrawEngine2D.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr GLenum BGR_ORDER = 0x80E0; // GL_BGR_EXT
constexpr int FONT_LISTS = 128;
constexpr uint32_t NO_FONT_LISTS = 0x0501; // GL_INVALID_VALUE: the lists were not made

// The context display lists of buffers are deleted in: the latest OpenGL
// engine's. Buffers may outlive their engine; without a context nothing is deleted.
CGLContext* g_listContext = nullptr;

// Vertex buffers call this through a static hook. The list is deleted only when a registered
// context can be made current and the name is a list in it, so a buffer outliving every engine
// deletes nothing.
void DeleteBufferList(int list) {
    if (g_listContext != nullptr && g_listContext->MakeCurrent() &&
        glIsList(static_cast<GLuint>(list))) {
        glDeleteLists(static_cast<GLuint>(list), 1);
    }
}

// Matches whole space-separated names only. For example, searching "GL_EXT_foo" in "GL_EXT_foobar
// GL_EXT_foo" rejects the first hit because 'b' follows it, then accepts the second hit at the end
// of the string.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        if ((p == list || p[-1] == ' ') && (p[length] == '\0' || p[length] == ' ')) {
            return true;
        }
    }
    return false;
}

IGLViewDrawEngine* CreateOpenGLEngine() {
    return new CGLViewOpenGLDrawEngine;
}

} // namespace

// Registers the factory function under the OpenGL engine type.
void GLViewRegisterOpenGLEngine() {
    GLViewRegisterEngine(GLVIEW_ENGINE_OPENGL, CreateOpenGLEngine);
}

CGLViewOpenGLDrawEngine::CGLViewOpenGLDrawEngine() {
    // Installs the deleter for every vertex buffer; each new engine overwrites the same static
    // hook.
    CGLViewVertexBuffer::s_pfnDeleteDisplayList = DeleteBufferList;
}

CGLViewOpenGLDrawEngine::~CGLViewOpenGLDrawEngine() {
    // Only this engine's own context is unregistered, so a later engine's context stays in use for
    // buffer list deletion.
    if (g_listContext == m_pContext) {
        g_listContext = nullptr;
    }
}

BOOL CGLViewOpenGLDrawEngine::MakeCurrent() {
    return m_pContext != nullptr && m_pContext->MakeCurrent();
}

void CGLViewOpenGLDrawEngine::SetTarget(CDC* dc) {
    m_pTarget = dc;
    // A DC without a context leaves the previous one in place; one with a context also becomes the
    // context that buffer lists are deleted in.
    if (CGLContext* context = CGLViewOpenGLDC::ContextOf(dc)) {
        m_pContext = context;
        g_listContext = context;
    }
    if (!MakeCurrent()) {
        m_bFixedStatePending = TRUE; // set once the context can be made current
        return;
    }
    m_bFixedStatePending = FALSE;
    SetFixedState();
}

// Runs only inside Present after MakeCurrent succeeded. The queue is swapped out first, so it is
// empty afterwards even for fonts whose lists still fail; those keep the no-lists marker and their
// text is not drawn.
void CGLViewOpenGLDrawEngine::CatchUpOnContext() {
    if (m_bFixedStatePending) {
        m_bFixedStatePending = FALSE;
        SetFixedState();
    }
    std::vector<tagGLVIEW_FONT_INFO*> fonts;
    fonts.swap(m_fontsWithoutLists);
    for (tagGLVIEW_FONT_INFO* font : fonts) {
        MakeFontLists(font);
    }
}

// Needs a current context. It also clears colour and depth, reapplies the stored transparency and
// records whether the swap-hint extension is listed.
void CGLViewOpenGLDrawEngine::SetFixedState() {
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_FLAT);
    SetTransparency(m_bTransparency);
    glPointSize(3);
    glLineWidth(1);
    glEnable(GL_DITHER);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_pfnSwapHint = nullptr;
    if (HasExtension(extensions, "GL_WIN_swap_hint")) {
        // Obtained only: the hint is never needed for correctness.
        m_pfnSwapHint = reinterpret_cast<void*>(&glFlush);
    }
}

void CGLViewOpenGLDrawEngine::SetTransparency(BOOL transparency) {
    m_bTransparency = transparency;
    // The flag is stored even without a context, so SetFixedState applies it once the context
    // becomes current.
    if (!MakeCurrent()) {
        return;
    }
    if (transparency) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// The box covers the rectangle's last row and column as well (the rectangle is inclusive).
void CGLViewOpenGLDrawEngine::SetClip(const RECT* rect) {
    // A clip equal to the whole viewport, compared byte by byte, turns scissoring off rather than
    // setting an identical box.
    if (rect == nullptr || std::memcmp(rect, &m_viewport, sizeof(RECT)) == 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL rows count up from the bottom. With a viewport bottom of 479 and rows 10 to 109, y is 479
    // - 109 = 370 and the height is 100.
    glScissor(rect->left, m_viewport.bottom - rect->bottom, rect->right - rect->left + 1,
              rect->bottom - rect->top + 1);
}

int CGLViewOpenGLDrawEngine::StartDraw(CDrawThreadCtrl* ctrl) {
    ctrl->SetEngine(this);
    // Drawing itself happens in Present; the thread control only receives the thread procedures.
    return ctrl->Start(DrawThreadProc, DrawThreadDone);
}

BOOL CGLViewOpenGLDrawEngine::Present(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers,
                                      IGLViewScreenCtrl* screens, tagGLVIEW_LIGHTS* lights,
                                      const RECT* /*rect*/) {
    m_pTarget = dc;
    // Unlike SetTarget, this adopts the DC's context without registering it for buffer list
    // deletion.
    if (CGLContext* context = CGLViewOpenGLDC::ContextOf(dc)) {
        m_pContext = context;
    }
    if (!MakeCurrent()) {
        return FALSE; // no rendering context: the window stays as it is
    }
    // Deferred state and font lists must exist before the scene or its text is drawn.
    CatchUpOnContext();
    // Stored only after the context was made current, so Snapshot redraws only a paint that
    // actually ran.
    m_pLastView = view;
    m_pLastBuffers = buffers;
    m_pLastScreens = screens;
    m_pLastLights = lights;
    DrawScene(dc, view, buffers, screens, lights);
    glFlush();
    // A printer DC gets the read-back image instead of a buffer swap.
    if (dc != nullptr && dc->IsPrinting()) {
        return PrintImage(dc);
    }
    return m_pContext->SwapBuffers();
}

void CGLViewOpenGLDrawEngine::DrawScene(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers,
                                        IGLViewScreenCtrl* screens, tagGLVIEW_LIGHTS* lights) {
    auto* glView = dynamic_cast<C3DGLView*>(view);
    // These defaults apply when the view is not a C3DGLView.
    COLORREF top = 0xA0A0A0;
    COLORREF bottom = 0xF0F0F0;
    if (glView != nullptr) {
        glView->GetBackgroundColours(&top, &bottom);
    }
    DrawBackground(&m_viewport, top, bottom);
    // The lights are compiled once per paint and called after each screen's view matrix is loaded,
    // so they are placed in that screen's eye space.
    const unsigned lightList = lights != nullptr ? CompileLights(lights) : 0;
    const int count = screens != nullptr ? screens->GetScreenCount() : 0;
    for (int i = 0; i < count; ++i) {
        IGLViewScreen* screen = screens->GetScreen(i);
        if (screen == nullptr || !screen->IsVisible()) {
            continue;
        }
        C3DTransform* transform = screen->GetTransform();
        const RECT& area = *transform->GetViewport();
        // Same bottom-up row flip as SetClip, with inclusive right and bottom edges.
        glViewport(area.left, m_viewport.bottom - area.bottom, area.right - area.left + 1,
                   area.bottom - area.top + 1);
        SetClip(&area);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(transform->GetProjectionMatrix());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(transform->GetViewMatrix());
        if (lightList != 0) {
            glCallList(lightList);
        }
        if (buffers != nullptr) {
            DrawBuffers(glView, buffers, screen);
        }
    }
    if (lightList != 0) {
        glDeleteLists(lightList, 1);
    }
    SetClip(nullptr);
    // The 2D drawer saves the 3D matrices and viewport and restores them when it goes out of scope
    // at the end of this method.
    CGLViewOpenGLDrawEngine2D drawer(this);
    DrawOverlays(&drawer, dc, screens, glView);
}

void CGLViewOpenGLDrawEngine::DrawBackground(const RECT* rect, COLORREF top, COLORREF bottom) {
    // A single colour only needs a clear; a gradient is drawn as a smooth-shaded quad instead.
    if (top == bottom) {
        glClearColor(GetRValue(top) / 255.0f, GetGValue(top) / 255.0f, GetBValue(top) / 255.0f,
                     0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The drawer supplies the y-down pixel projection, so the upper edge gets the top colour; it
    // restores the matrices at return.
    CGLViewOpenGLDrawEngine2D drawer(this);
    // Depth is cleared on its own because, with the depth test disabled, the quad writes no depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // Out to the pixels' outer edges, so that the last row and column are filled too.
    const float left = rect->left - 0.5f;
    // For a rect from 0 to 99 the quad spans -0.5 to 99.5, which is exactly the drawer's
    // orthographic range.
    const float right = rect->right + 0.5f;
    const float upper = rect->top - 0.5f;
    const float lower = rect->bottom + 0.5f;
    glBegin(GL_QUADS);
    glColor3ub(GetRValue(top), GetGValue(top), GetBValue(top));
    glVertex2f(right, upper);
    glVertex2f(left, upper);
    glColor3ub(GetRValue(bottom), GetGValue(bottom), GetBValue(bottom));
    glVertex2f(left, lower);
    glVertex2f(right, lower);
    glEnd();
    glShadeModel(GL_FLAT);
}

int CGLViewOpenGLDrawEngine::Snapshot(CDC* /*dc*/, void** image) {
    *image = nullptr;
    const int width = m_viewport.right - m_viewport.left;
    const int height = m_viewport.bottom - m_viewport.top;
    if (width <= 0 || height <= 0 || !MakeCurrent()) {
        return 0;
    }
    // What a swap leaves in the drawing buffer is undefined: draw the scene again first.
    if (m_pLastScreens != nullptr) {
        DrawScene(m_pTarget, m_pLastView, m_pLastBuffers, m_pLastScreens, m_pLastLights);
    }
    glFinish();
    // DIB rows are padded to 4 bytes; a width of 101 gives 303 bytes of data and a stride of 304.
    // Pack alignment 4 below makes glReadPixels use the same padding.
    const DWORD stride = DibStride(width, 24);
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const DWORD size = offset + stride * static_cast<DWORD>(height);
    // calloc zeroes the padding bytes. The caller owns the block and releases it with std::free.
    auto* block = static_cast<BYTE*>(std::calloc(size, 1));
    if (block == nullptr) {
        AfxThrowMemoryException();
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfSize = size;
    file.bfOffBits = offset;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::memcpy(block, &file, sizeof(file));
    std::memcpy(block + sizeof(file), &info, sizeof(info));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // GL returns rows bottom-up, which matches the positive biHeight of a bottom-up DIB.
    glReadPixels(0, 0, width, height, BGR_ORDER, GL_UNSIGNED_BYTE, block + offset);
    *image = block;
    return static_cast<int>(size);
}

BOOL CGLViewOpenGLDrawEngine::PrintImage(CDC* printer) {
    void* image = nullptr;
    if (Snapshot(nullptr, &image) == 0) {
        return FALSE;
    }
    const auto* block = static_cast<const BYTE*>(image);
    // The header sits at offset 14 of the block: copied out to be read aligned.
    BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, block + sizeof(BITMAPFILEHEADER), sizeof(BITMAPINFOHEADER));
    const BYTE* bits = block + sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const int width = info.bmiHeader.biWidth;
    const int height = info.bmiHeader.biHeight;
    // If stretching fails (returns 0), the bits are copied to the device unscaled instead.
    int result = printer->StretchDIBits(m_viewport.left, m_viewport.top, width, height, 0, 0, width,
                                        height, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    if (result == 0) {
        result = printer->SetDIBitsToDevice(m_viewport.left, m_viewport.top, width, height, 0, 0, 0,
                                            height, bits, &info, DIB_RGB_COLORS);
    }
    std::free(image);
    return result != 0 ? TRUE : FALSE;
}

BOOL CGLViewOpenGLDrawEngine::CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                                         tagGLVIEW_FONT_INFO* out) {
    if (!GLViewRealiseFont(dc, description, out)) {
        return FALSE;
    }
    if (dc != nullptr) {
        dc->SelectObject(out->font);
    }
    // The marker comes before any list work, so a font queued or failed here is recognised as
    // having no lists.
    out->listBase = NO_FONT_LISTS;
    if (!MakeCurrent()) {
        // The context is not usable yet: the lists are made at the first paint.
        m_fontsWithoutLists.push_back(out);
        return TRUE;
    }
    if (!MakeFontLists(out)) {
        // On failure the realised font is released here, so the caller holds nothing to delete.
        GLViewDeleteRealisedFont(out);
        return FALSE;
    }
    return TRUE;
}

BOOL CGLViewOpenGLDrawEngine::MakeFontLists(tagGLVIEW_FONT_INFO* font) {
    LOGFONT logFont{};
    font->font->GetLogFont(&logFont);
    // glGenLists returns 0 when it cannot reserve the names. Character code c is drawn by list
    // base + c.
    const GLuint base = glGenLists(FONT_LISTS);
    if (base == 0 || !UseFontBitmaps(logFont, 0, FONT_LISTS, base)) {
        if (base != 0) {
            glDeleteLists(base, FONT_LISTS);
        }
        font->listBase = NO_FONT_LISTS;
        return FALSE;
    }
    font->listBase = base;
    return TRUE;
}

void CGLViewOpenGLDrawEngine::DeleteFont(tagGLVIEW_FONT_INFO* font) {
    // A font deleted before its lists were made must leave the queue, or CatchUpOnContext would
    // touch the freed record.
    m_fontsWithoutLists.erase(
        std::remove(m_fontsWithoutLists.begin(), m_fontsWithoutLists.end(), font),
        m_fontsWithoutLists.end());
    if (MakeCurrent()) {
        glFlush();
        // Both the marker and 0 mean "no lists"; glIsList skips names that are not lists in the
        // current context.
        if (font->listBase != NO_FONT_LISTS && font->listBase != 0 && glIsList(font->listBase)) {
            glDeleteLists(font->listBase, FONT_LISTS);
        }
    }
    font->listBase = NO_FONT_LISTS;
    // The realised font is released even when no context could be made current.
    GLViewDeleteRealisedFont(font);
}
