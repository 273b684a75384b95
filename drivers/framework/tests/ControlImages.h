// Checks of the pictures the set-area dialogs put on their controls: what a
// control shows (its window image) compared with a bitmap resource of the
// current resource module, pixel for pixel.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace control_images {

// The picture control shows the bitmap resource at its top left, loaded as
// the dialogs load it (the greys of button faces mapped to the dialog's).
::testing::AssertionResult ShowsBitmap(CWnd& dialog, int control, UINT bitmapId);

// The button has the icon style and shows image `image` of the strip
// resource (18-pixel images, magenta transparent) in place of its text:
// every drawn pixel of the image, placed together somewhere on the button.
::testing::AssertionResult ShowsStripIcon(CWnd& dialog, int button, UINT stripId, int image);

// The button shows text (its caption drawn over its icon): every pixel of
// the text's ink, written in black in the button's font, together somewhere
// on the button.
::testing::AssertionResult ShowsText(CWnd& dialog, int button, const std::string& text);

// The text, written in the button's font, does not read as a ring round its
// own middle (closed round it, the same mirrored): over a ring picture such
// a letter (an O) makes a target sign, not a letter.
::testing::AssertionResult ReadsApartFromARing(CWnd& dialog, int button, const std::string& text);

// The initials the top and front view buttons (1006, 1007) of the 3D
// dialogs show in a language.
struct ViewInitials {
    const char* language;
    const char* top;
    const char* front;
};
extern const ViewInitials kViewInitials[6];
// Expects the dialog's view buttons to show the initials (ShowsText), the
// top view's over its ring reading as a letter (ReadsApartFromARing).
void ExpectViewInitials(CWnd& dialog, const ViewInitials& initials);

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
