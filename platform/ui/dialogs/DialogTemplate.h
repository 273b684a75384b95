// Dialog templates: the layout of a dialog as data, one text file per dialog
// in a module's resources at dialogs/<id>.dlg. Geometry is in dialog units
// (a quarter of the font's average character width across, an eighth of its
// height down). Lines:
//     # comment
//     dialog <x> <y> <width> <height>
//     style <STYLE|STYLE|0x..>
//     font <points> "<face>"
//     caption <texts>
//     control <class> <id> <x> <y> <width> <height> <styles> [<texts>]
// Classes: button, edit, static, combobox, listbox, spin, slider, progress,
// tree, custom. Texts as every resource text format writes them
// (platform/core/resources/ResourceText.h): "text" for every language, <lang>="text"
// for one language, or #<id> for a string of the module's string table.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/resources/ResourceText.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

using DialogText = LocalizedText;

struct DialogControlTemplate {
    std::string className;
    int id = 0;
    CRect rect; // dialog units: left, top, right, bottom
    DWORD style = 0;
    DialogText text;
};

struct DialogTemplate {
    CRect rect;
    DWORD style = 0;
    int fontPoints = 8;
    std::string fontFace;
    DialogText caption;
    std::vector<DialogControlTemplate> controls;
};

// Parses a template; false with a message naming the line when malformed.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& result, std::string& error);
// Finds and parses dialogs/<id>.dlg of the module (current resource module
// when module is null); false with a message when it is missing or malformed.
bool LoadDialogTemplate(LPCSTR module, UINT id, DialogTemplate& result, std::string& error);
// The value of a style expression such as "WS_CHILD|BS_PUSHBUTTON|0x10".
bool ParseStyle(std::string_view expression, DWORD& style);
