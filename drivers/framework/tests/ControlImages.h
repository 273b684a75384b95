// Checks of the pictures the set-area dialogs put on their controls: what a
// control shows (its window image) compared with a bitmap resource of the
// current resource module, pixel for pixel.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Wnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace control_images {

// The picture control shows the bitmap resource at its top left, loaded as
// the dialogs load it (the greys of button faces mapped to the dialog's).
::testing::AssertionResult ShowsBitmap(CWnd& dialog, int control, UINT bitmapId);

// The button has the icon style and shows image `image` of the strip
// resource (18-pixel images, magenta transparent) in place of its text:
// every drawn pixel of the image, placed together somewhere on the button.
::testing::AssertionResult ShowsStripIcon(CWnd& dialog, int button, UINT stripId, int image);

// A control and the picture it shows: image `image` of a button strip, or
// the whole bitmap when image is -1.
struct ShownPicture {
    int control;
    UINT resource;
    int image;
};
// Expects each control to show its picture (ShowsBitmap, ShowsStripIcon).
void ExpectPictures(CWnd& dialog, const std::vector<ShownPicture>& pictures);

} // namespace control_images
