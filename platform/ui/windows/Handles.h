// Opaque handles of windows, cursors and GDI objects. A window handle is a
// process-wide number that stays valid to pass between threads; it is resolved
// to its window on the GUI thread, and a handle of a destroyed window resolves
// to nothing.
#pragma once

#include "platform/core/WindowHandle.h"

struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HICON__;
using HICON = HICON__*;
