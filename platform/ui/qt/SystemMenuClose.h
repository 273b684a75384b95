// Layer-internal: how the state of Close in a window's system menu reaches
// the toolkit window (the window manager's close button and menu entry) and
// the window's close requests.
#pragma once

#include "platform/ui/windows/Wnd.h"

namespace ui {

// Offers or withdraws the window manager's close for the window of the
// handle, by the state of SC_CLOSE in its system menu.
void ApplySystemMenuClose(HWND hWnd);
// False while SC_CLOSE is greyed or disabled in the window's system menu.
bool IsSystemCloseAllowed(const CWnd& wnd);

} // namespace ui
