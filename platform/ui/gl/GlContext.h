// OpenGL contexts: one drawing into a window (the view) and one drawing off
// screen through EGL with Mesa's software renderer (tests and snapshots).
// Both give desktop OpenGL with the fixed-function pipeline.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

#include <memory>

class CWnd;

struct GLPixelFormat {
    int colorBits = 24;
    int depthBits = 24;
    bool doubleBuffer = true;
};

class CGLContext {
public:
    virtual ~CGLContext() = default;
    // Makes the context current on the calling thread, drawing into its target.
    virtual BOOL MakeCurrent() = 0;
    virtual void DoneCurrent() = 0;
    // Shows what was drawn (window) or completes drawing (off screen).
    virtual BOOL SwapBuffers() = 0;
    virtual CSize GetSize() const = 0;
};

// An off-screen context of the given size with colour and depth buffers,
// or nullptr when EGL or the driver cannot provide one. Pixels drawn are read
// back with glReadPixels; the colour buffer is the off-screen target's only
// buffer (no front/back choice).
std::unique_ptr<CGLContext> CreateOffscreenGLContext(int width, int height,
                                                     const GLPixelFormat& format = {});
