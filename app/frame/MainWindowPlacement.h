// The main window's placement as the profile keeps it ("Window": "Left",
// "Right", "Top", "Bottom", "Show"); a saved rectangle is fitted into the
// screen's work area.
#pragma once

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/Desktop.h"

// Restores the frame's normal rectangle from the profile (nothing unless all
// four values are there and make a rectangle a window can have) and sets the
// application's show command from "Show".
void RestoreWindowPlacement(CFrameWnd& frame);
// Writes the frame's normal rectangle and "Show" (3 maximised, else 1).
void SaveWindowPlacement(const CFrameWnd& frame);
