// The cursors of the scan-area views: the library's own cursor resources for
// turning, moving and zooming the views, or a standard cursor where the
// library has no cursor of that id.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

// Cursor resources of the views.
constexpr UINT IDC_CURSOR_TURN = 203;    // turning a 3D view
constexpr UINT IDC_CURSOR_MOVE_3D = 204; // moving a 3D view
constexpr UINT IDC_CURSOR_ZOOM = 205;    // zooming a view
constexpr UINT IDC_CURSOR_MOVE = 133;    // moving the rectangle view

// The cursor resource of the current resource module; the standard cursor
// standardId (IDC_...) when the module lacks it.
HCURSOR LoadViewCursor(UINT resourceId, int standardId);
