// The dialog gallery: every dialog template of every module whose resources
// are in this program, built in every resource language with the texts its
// template gives, checked (platform/ui/dialogs/DialogLayout.h) and pictured. A new
// template is in the gallery by being in a module's dialogs/ folder.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <vector>

// One dialog template of a module.
struct GalleryDialog {
    std::string module;
    UINT id = 0;
};

// One dialog in one language.
struct GalleryPicture {
    std::string language;
    std::string caption;               // the dialog's title in that language
    std::vector<std::string> texts;    // the texts of its controls, hidden ones too
    std::string image;                 // file name of the picture, empty when none was made
    std::vector<std::string> problems; // what the layout check found
    std::string error;                 // why the dialog could not be built or saved
};

struct GalleryPage {
    GalleryDialog dialog;
    std::vector<GalleryPicture> pictures; // one per resource language, in their order
};

// Every template (dialogs/<id>.dlg) of every module, by module name and id.
std::vector<GalleryDialog> ListGalleryDialogs();

// "<module>-<id>-<language>.png"
std::string GalleryImageName(const GalleryDialog& dialog, const std::string& language);

// Builds the dialog in the language, checks it and, unless folder is empty,
// saves its picture there under GalleryImageName.
GalleryPicture RenderGalleryPicture(const GalleryDialog& dialog, const std::string& language,
                                    const std::string& folder);

// Every dialog in every language; pictures saved in folder unless it is empty.
std::vector<GalleryPage> RenderGallery(const std::string& folder);
