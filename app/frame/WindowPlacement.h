// The main window's placement as the profile keeps it ("Window": "Left",
// "Right", "Top", "Bottom", "Show"), and the fitting of a saved rectangle into
// the screen's work area.
#pragma once

#include "platform/ui/FrameWnd.h"

// Per axis: an extent larger than the work area's becomes the work area's;
// otherwise a rectangle starting before the work area moves forward to its
// edge and one ending after it moves back.
RECT FitRectToWorkArea(const RECT& rect, const RECT& work);

// Restores the frame's normal rectangle from the profile (nothing unless all
// four values are there) and sets the application's show command from "Show".
void RestoreWindowPlacement(CFrameWnd& frame);
// Writes the frame's normal rectangle and "Show" (3 maximised, else 1).
void SaveWindowPlacement(const CFrameWnd& frame);
