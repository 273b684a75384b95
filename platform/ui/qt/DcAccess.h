// Layer-internal: pointing a device context at a window surface.
#pragma once

#include "platform/ui/gdi/Dc.h"

#include <QRegion>

#include <memory>
#include <optional>

namespace ui {

class WindowSurface;

struct DcAccess {
    // The DC draws on the surface, never outside systemClip (a paint DC's
    // invalid region) whatever clipping the code selects.
    static void Attach(CDC& dc, std::shared_ptr<WindowSurface> surface,
                       const std::optional<QRegion>& systemClip);
    // The resolution GetDeviceCaps gives (LOGPIXELSX/Y; 96 for screens).
    static void SetPixelsPerInch(CDC& dc, int pixelsPerInch);
};

inline void AttachDcToSurface(CDC& dc, std::shared_ptr<WindowSurface> surface,
                              const std::optional<QRegion>& systemClip = std::nullopt) {
    DcAccess::Attach(dc, std::move(surface), systemClip);
}

} // namespace ui
