// Pictures of what windows show, saved as PNG files: for demos and for
// looking at dialogs run under a virtual screen.
#pragma once

#include "platform/core/Types.h"

class CWnd;

// The window with its children as they are drawn now; FALSE when the window
// has no surface or the file cannot be written.
BOOL SaveWindowImage(const CWnd& wnd, LPCSTR pngPath);
