// Icons of a module's resources (icons/<id>.icon) as handles, and drawing
// them on a device context at their standard size of 32 by 32 pixels (the
// image of that size, else the nearest the icon has, scaled). Handles stay
// valid for the life of the process; transparent pixels of the icon leave
// the device's pixels as they are, partly transparent ones are blended.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Handles.h"

class CDC;

// Side of an icon as DrawIcon draws it.
constexpr int ICON_EXTENT = 32;

// The icon of the current resource module; null when it is missing or damaged.
HICON LoadIcon(UINT id);
// Draws the icon with its top-left corner at (x, y); FALSE for a null icon
// or device context.
BOOL DrawIcon(CDC* dc, int x, int y, HICON icon);
