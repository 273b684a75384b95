// CGLViewOpenGLDC: a device context that carries the OpenGL context drawing
// for it (the view's window context, or an off-screen one). The OpenGL engine
// makes that context current before any GL call and shows its drawing with the
// context's buffer swap. Its pixels (when a bitmap is selected) serve the
// software engine on the same view.
#pragma once

#include "platform/ui/gdi/Dc.h"

class CGLContext;

class CGLViewOpenGLDC : public CDC {
public:
    explicit CGLViewOpenGLDC(CGLContext* context) : m_pContext(context) {}

    CGLContext* GetGLContext() const { return m_pContext; }
    void SetGLContext(CGLContext* context) { m_pContext = context; }

    // The GL context of a DC, or null for a DC without one.
    static CGLContext* ContextOf(CDC* dc);

private:
    CGLContext* m_pContext;
};
