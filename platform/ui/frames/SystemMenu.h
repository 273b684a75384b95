// The system menu of a top-level window. The window manager shows its own
// window menu and close button; what the layer takes from this menu is the
// state of Close (SC_CLOSE): while it is greyed or disabled the window
// manager is asked to offer no close, and a close request that still
// arrives (a key, another program) is refused.
#pragma once

#include "platform/core/Types.h"

class CMenu;
class CWnd;

// The system menu of a top-level window with WS_SYSMENU, made on first use
// with Move (SC_MOVE) and Close (SC_CLOSE) and owned by the window; null for
// any other window. bRevert TRUE puts the menu back as it was made (Close
// enabled) and returns null.
CMenu* GetSystemMenu(CWnd* wnd, BOOL bRevert);
