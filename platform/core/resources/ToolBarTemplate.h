// Toolbar templates: the buttons of a toolbar as data, one text file per
// toolbar in a module's resources at toolbars/<id>.tbr. Lines:
//     # comment
//     size <button width> <button height>    the size of a button's image
//     bitmap <bitmap id>                     the strip of button images
//     button <command id>
//     separator
// The images lie side by side in bitmaps/<bitmap id>.bmp, one per button in
// the order of the buttons (separators take none); the strip is as high as a
// button image and may hold further images after the buttons' ones. A
// button's tooltip and status text are the strings of its command id.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

// Largest button image the format accepts, either way.
inline constexpr int kMaxToolBarButtonExtent = 256;

struct ToolBarTemplate {
    int buttonWidth = 0;
    int buttonHeight = 0;
    UINT bitmapId = 0;
    std::vector<UINT> commands; // command id of each button, 0 for a separator
    // Buttons that are not separators: each has an image.
    int GetImageButtonCount() const;
};

// Parses a template; false with a message naming the line when malformed.
bool ParseToolBarTemplate(std::string_view text, ToolBarTemplate& result, std::string& error);
// Finds and parses toolbars/<id>.tbr of the module (the current resource module
// when module is null) and checks its bitmap: there, a BMP file as high as a
// button image, a whole number of images wide and holding an image for every
// button. False with a message otherwise.
bool LoadToolBarTemplate(LPCSTR module, UINT id, ToolBarTemplate& result, std::string& error);
