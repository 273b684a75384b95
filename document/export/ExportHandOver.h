// The hand-over files the sibling programs read, under the fixed names the
// siblings expect, each in a folder of its own (CreateHandOverFile), so that
// copies of the program handing files over side by side never replace each
// other's, nor a copy its own file still in use. A file stays at its path
// for as long as the program started with it (StartProgramWithFile) or the
// copy that made it runs, and goes once both have ended; a file no program
// took is discarded (DiscardHandOverFile).
#pragma once

#include "platform/core/strings/String.h"

// The mesh editor's hand-over files: the polygon mesh, or the scan data.
constexpr const char* HANDOVER_MESH_FILE = "$TEMP$.Q3D";
constexpr const char* HANDOVER_SCAN_FILE = "$TEMP$.VEK";

// Makes the hand-over file of that name ready to be written: a new empty
// file, the user's alone, created exclusively in a new folder of its own.
// The full path; empty after the system's error was shown.
CString ReserveHandOverFile(LPCTSTR name);
