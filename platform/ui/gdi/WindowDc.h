// Device contexts on a window's surface (any window kind but OpenGL ones):
// CClientDC anywhere, CPaintDC inside OnPaint, where it draws only in the
// region being painted. What they draw shows at the window's next repaint.
// A DC on a window without a surface (OpenGL, destroyed) draws nothing.
#pragma once

#include "platform/ui/gdi/Dc.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
};
