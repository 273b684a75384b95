// Extended styles of top-level windows. A tool window (WS_EX_TOOLWINDOW) is a
// small floating window that stays above its owner and has no entry of its
// own in the desktop's task bar, as the program's tool palettes are. A
// top-most window (WS_EX_TOPMOST) stays above every window that is not
// top-most, the program's main window included, as a splash picture does.
#pragma once

#include "platform/core/Types.h"

class CWnd;

constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;

// The extended styles the window has now (0 for a window without a widget).
DWORD GetWindowStyleEx(const CWnd* wnd);
// Removes the styles of remove and adds those of add; the window keeps its
// owner, geometry and visibility. FALSE for a window without a widget or a
// child window.
BOOL ModifyWindowStyleEx(CWnd* wnd, DWORD remove, DWORD add);
