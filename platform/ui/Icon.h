// Icons of a module's resources (icons/<id>.icon) as handles, and drawing
// them on a device context: a module's icon at its standard size of 32 by 32
// pixels (the image of that size, else the nearest the icon has, scaled),
// an icon cut out of an image list (CImageList::ExtractIcon) at the list's
// image size. A module's icon stays valid for the life of the process; an
// image list's icon until DestroyIcon. Transparent pixels of an icon leave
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
// Frees an image list's icon; a module's icon is left as it is. FALSE for
// a null icon.
BOOL DestroyIcon(HICON icon);
