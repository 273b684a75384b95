// Icons of a module's resources (icons/<id>.icon) and of the desktop as
// handles, and drawing them on a device context: resource icons at their
// standard size of 32 by 32 pixels (the image of that size, else the
// nearest the icon has, scaled), icons taken from image lists at theirs. Handles stay
// valid for the life of the process; transparent pixels of the icon leave
// the device's pixels as they are, partly transparent ones are blended.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

class CDC;

// Side of an icon as DrawIcon draws it.
constexpr int ICON_EXTENT = 32;

// The icon of the current resource module; null when it is missing or damaged.
HICON LoadIcon(UINT id);
// The desktop's icons of the message kinds (IDI_...); null for another id.
constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_ERROR = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_WARNING = 32515;
constexpr int IDI_INFORMATION = 32516;
HICON LoadStandardIcon(int iconId);
// Frees an icon the caller owns (CImageList::ExtractIcon); FALSE for the
// shared icons of resources and the desktop, which are not freed.
BOOL DestroyIcon(HICON icon);
// Draws the icon with its top-left corner at (x, y); FALSE for a null icon
// or device context.
BOOL DrawIcon(CDC* dc, int x, int y, HICON icon);
