// The hand-over files the sibling programs read: written into this copy's
// own temporary folder under the fixed names the siblings expect, so that
// copies of the program running side by side never replace each other's.
// A file stays there for its program to read after the command; it goes
// with the copy's folder once the copy has ended (RemoveEndedTempFolders).
#pragma once

#include "platform/core/strings/String.h"

// The mesh editor's hand-over files: the polygon mesh, or the scan data.
constexpr const char* HANDOVER_MESH_FILE = "$TEMP$.Q3D";
constexpr const char* HANDOVER_SCAN_FILE = "$TEMP$.VEK";

// Makes the hand-over file of that name ready to be written: whatever an
// earlier hand-over of this copy left at the name is removed (a link itself,
// never its target) and a new empty file, the user's alone, is created
// exclusively.
// The full path; empty after the system's error was shown.
CString ReserveHandOverFile(LPCTSTR name);
