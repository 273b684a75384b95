// Bitmap display lists for GL text, drawn from Qt fonts: list listBase + i
// draws character first + i with glBitmap at the raster position and moves
// the position by the character's advance.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/gdi/GdiObjects.h"

// Builds the lists in the current GL context. Codes are Latin-1 characters.
BOOL UseFontBitmaps(const LOGFONT& font, DWORD first, DWORD count, DWORD listBase);
