/*
 * Finds the OpenGL context a device context carries, by downcast.
 */
#include "viewengine/opengl/OpenGLDC.h"

CGLContext* CGLViewOpenGLDC::ContextOf(CDC* dc) {
    auto* glDc = dynamic_cast<CGLViewOpenGLDC*>(dc);
    return glDc != nullptr ? glDc->GetGLContext() : nullptr;
}
