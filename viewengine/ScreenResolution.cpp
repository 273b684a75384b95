#include "viewengine/ScreenResolution.h"

// Pixels per inch of the screens the view draws on. The windowing layer does not
// report a device's resolution to the engine yet, so every device counts as a
// 96-dpi screen.
int GLViewLogPixelsX(CDC* /*dc*/) {
    return 96;
}
