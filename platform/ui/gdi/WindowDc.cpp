// Device contexts on a window: the whole client area (CClientDC) and the
// part a paint must redraw (CPaintDC).

#include "platform/ui/gdi/WindowDc.h"

#include "platform/ui/qt/DcAccess.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowSurface.h"
#include "platform/ui/windows/Wnd.h"

CClientDC::CClientDC(CWnd* wnd) {
    if (auto surface = ui::SurfaceOf(wnd)) {
        ui::AttachDcToSurface(*this, std::move(surface));
    }
}

CPaintDC::CPaintDC(CWnd* wnd) {
    if (auto surface = ui::SurfaceOf(wnd)) {
        std::optional<QRegion> region = surface->PaintRegion();
        ui::AttachDcToSurface(*this, std::move(surface), region);
    }
}
