// Device contexts on a window's surface: CClientDC anywhere, CPaintDC inside
// OnPaint. What they draw shows at the window's next repaint.
#pragma once

#include "platform/ui/Dc.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};

class CPaintDC : public CClientDC {
public:
    explicit CPaintDC(CWnd* wnd) : CClientDC(wnd) {}
};
