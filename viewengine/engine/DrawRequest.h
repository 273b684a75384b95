// The request of one paint: what to draw, on which DC, and how.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

class C3DGLView;
class CDC;
class IGLViewScreenCtrl;
class IGLViewVertexBufferCtrl;

struct tagGLVIEW_DRAW_REQUEST {
    C3DGLView* view;
    CDC* dc;
    BOOL threaded;
    BOOL printing; // the DC's printing flag
    BOOL quick;    // the quick drawing used while dragging
    BOOL transparency;
    IGLViewVertexBufferCtrl* buffers;
    IGLViewScreenCtrl* screens;
    tagGLVIEW_LIGHTS* lights;
    COLORREF backgroundTop;
    COLORREF backgroundBottom;
};
