// Files dropped on a window from the desktop's file manager: the window
// hears WM_DROPFILES with a handle to the list of the dropped files' paths,
// which it reads with DragQueryFile while it handles the message (the list
// ends with the message).
#pragma once

#include "platform/core/Types.h"

struct DropFilesTag;
using HDROP = DropFilesTag*;

// The number of files with index 0xFFFFFFFF; else the length of the path of
// file index (without its terminating zero), copied into the buffer when one
// is given (cut to fit and terminated). 0 for an index past the end.
UINT DragQueryFile(HDROP hDrop, UINT index, LPTSTR buffer, UINT size);
