#include "viewengine/screen/ScreenResolution.h"

#include "platform/ui/gdi/Dc.h"

// Without a device context the view's usual screen resolution is taken.
int GLViewLogPixelsX(CDC* dc) {
    return dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : 96;
}
