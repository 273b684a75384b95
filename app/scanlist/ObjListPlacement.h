// The Scan List's placement in the program's profile: the binary value
// "Placement" of a section, 44 bytes, eleven little-endian 32-bit fields
// (length, flags, show command, minimised and maximised positions, normal
// rectangle), read and written field by field.
#pragma once

#include "platform/ui/windows/Wnd.h"

// Places the window as the section's value says, its normal rectangle fitted
// into the work area. A value of another length, or one whose rectangle
// cannot be a window's (a damaged settings file), leaves the window as it is.
void RestoreObjListPlacement(CWnd& window, LPCTSTR section);
// Writes the window's placement (shown as hidden when it is not visible).
void SaveObjListPlacement(const CWnd& window, LPCTSTR section);
