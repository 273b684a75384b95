// The request of one paint, and the control of the paint that carries it.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/GLViewRecords.h"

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

// Runs one paint at a time and holds its request. This part holds the request
// only; the drawing thread that runs the paint belongs to the view base.
class CDrawThreadCtrl {
public:
    CDrawThreadCtrl() : m_request{} {}
    virtual ~CDrawThreadCtrl() = default;
    CDrawThreadCtrl(const CDrawThreadCtrl&) = delete;
    CDrawThreadCtrl& operator=(const CDrawThreadCtrl&) = delete;

    const tagGLVIEW_DRAW_REQUEST* GetRequest() const { return &m_request; }

protected:
    tagGLVIEW_DRAW_REQUEST m_request;
};
