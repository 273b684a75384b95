/*
 * A client DC draws into the window's surface image. Its callback asks for a repaint only while
 * the QPointer shows the widget still exists.
 */
#include "platform/ui/WindowDc.h"

#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/Wnd.h"

#include <QPointer>

CClientDC::CClientDC(CWnd* wnd) {
    auto* surface = wnd != nullptr ? dynamic_cast<SurfaceWidget*>(wnd->GetWidget()) : nullptr;
    if (surface == nullptr) {
        return; // a DC without pixels: drawing does nothing
    }
    QPointer<QWidget> guard(surface);
    AttachImage(&surface->Surface(), false, [guard] {
        if (guard != nullptr) {
            guard->update();
        }
    });
}
