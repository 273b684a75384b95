// Off-screen context: a surfaceless EGL display (Mesa), a desktop OpenGL
// compatibility context made current without a surface, and a framebuffer
// object as the drawing target.
#include "platform/core/system/HeapRetention.h"
#include "platform/ui/gl/GlContext.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <mutex>

namespace {

// Accepts name only as a whole space-separated token: in "EGL_X_ext EGL_X", searching for "EGL_X"
// rejects the first hit because '_' follows it, then accepts the second. A null list gives false.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    // Each further search starts one character past the last hit, so later occurrences are still
    // checked after a partial match.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == '\0' || p[length] == ' ';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

// The process's surfaceless display, initialised once.
EGLDisplay SurfacelessDisplay() {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    // call_once runs the lookup at most once per process, even with concurrent callers; on any
    // failure the display stays EGL_NO_DISPLAY and later calls do not retry.
    std::call_once(once, [] {
        // Client extensions are queried without a display, and the surfaceless platform must be
        // listed before eglGetPlatformDisplayEXT is looked up.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            return;
        }
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            return;
        }
        EGLDisplay candidate =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        // The display is published only after eglInitialize succeeds.
        if (candidate != EGL_NO_DISPLAY && eglInitialize(candidate, &major, &minor)) {
            display = candidate;
        }
    });
    return display;
}

class EglOffscreenContext : public CGLContext {
public:
    EglOffscreenContext(EGLDisplay display, EGLContext context, int width, int height)
        : m_display(display), m_context(context), m_width(width), m_height(height) {}

    // GL objects can only be deleted while this context is current, so they are deleted only if
    // MakeCurrent succeeds; the context is always released and destroyed, while the shared display
    // stays initialised.
    ~EglOffscreenContext() override {
        if (MakeCurrent()) {
            glDeleteFramebuffers(1, &m_framebuffer);
            GLuint buffers[] = {m_colour, m_depth};
            glDeleteRenderbuffers(2, buffers);
        }
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }

    // Creates the framebuffer; false when the driver refuses it.
    bool CreateTarget(int depthBits) {
        // The framebuffer and renderbuffer calls below act on the current context, so it must be
        // current first.
        if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            return false;
        }
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        // depthBits above 24 chooses a 32-bit depth-only buffer on the depth attachment; anything
        // else, including the default 24, chooses 24-bit depth with 8-bit stencil on the combined
        // depth-stencil attachment.
        glRenderbufferStorage(GL_RENDERBUFFER,
                              depthBits > 24 ? GL_DEPTH_COMPONENT32 : GL_DEPTH24_STENCIL8, m_width,
                              m_height);
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER, depthBits > 24 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
            GL_RENDERBUFFER, m_depth);
        // On failure the caller drops the object, and the destructor deletes the names generated
        // so far.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return false;
        }
        // With no surface there is no default framebuffer, so drawing and glReadPixels both use
        // the colour attachment.
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glViewport(0, 0, m_width, m_height);
        return true;
    }

    BOOL MakeCurrent() override {
        if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            return FALSE;
        }
        // Rebinding the target keeps drawing on it even if other code has bound another
        // framebuffer; m_framebuffer is 0 only before CreateTarget.
        if (m_framebuffer != 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        }
        return TRUE;
    }

    void DoneCurrent() override {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

    // There is nothing to swap; glFinish waits until all drawing has completed, so pixels read
    // afterwards show the finished frame.
    BOOL SwapBuffers() override {
        glFinish();
        return TRUE;
    }

    CSize GetSize() const override { return CSize(m_width, m_height); }

private:
    EGLDisplay m_display;
    EGLContext m_context;
    int m_width;
    int m_height;
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
};

} // namespace

std::unique_ptr<CGLContext> CreateOffscreenGLContext(int width, int height,
                                                     const GLPixelFormat& format) {
    // Each side must be between 1 and 16384 pixels.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return nullptr;
    }
    EGLDisplay display = SurfacelessDisplay();
    // Making the context current without a surface needs EGL_KHR_surfaceless_context, and desktop
    // OpenGL must be bound on this thread before the context is created.
    if (display == EGL_NO_DISPLAY ||
        !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context") ||
        !eglBindAPI(EGL_OPENGL_API)) {
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Only the first matching config is taken; if none matches, creation goes on with no config.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        // Surfaceless contexts need no particular config.
        config = nullptr;
    }
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        return nullptr;
    }
    // Off screen, Mesa's software renderer draws every frame.
    heap_retention::KeepFreedHeapForReuse();
    // The object owns the EGL context before CreateTarget runs, so a failed target still destroys
    // the context through the destructor.
    auto result = std::make_unique<EglOffscreenContext>(display, context, width, height);
    // Only depthBits of the format is used here; colour bits and double buffering do not apply to
    // this target.
    if (!result->CreateTarget(format.depthBits)) {
        return nullptr;
    }
    return result;
}
