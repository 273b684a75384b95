// The picture of a button with the button's own caption drawn over it. The
// view buttons' pictures carry no letters: each language shows its initials
// (the template's text of the button, "T" and "F" in English) over the same
// picture.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

class CImageList;
class CWnd;

// A new icon of image index of the strip with the caption of button drawn
// in black in the button's font, centred; the caller frees it with
// DestroyIcon. Null for a bad index.
HICON CreateCaptionedIcon(const CImageList& strip, int index, const CWnd& button,
                          COLORREF maskColor);
