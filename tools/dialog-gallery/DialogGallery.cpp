/*
 * Builds a gallery of every dialog template found in the resource modules, rendering each one once
 * per resource language. ListGalleryDialogs collects module and id pairs from template file names,
 * RenderGallery loops over them and over the languages, and RenderGalleryPicture builds the
 * dialog, records its caption, control texts and layout problems, and can save a PNG. The resource
 * language is global state, set for each picture and reset to nullptr afterwards.
 */
#include "DialogGallery.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogLayout.h"
#include "platform/ui/windows/WindowImage.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr const char* kDialogFolder = "dialogs/";
constexpr const char* kTemplateExtension = ".dlg";

// The id of "dialogs/<id>.dlg"; false for any other file.
bool TemplateIdOf(const std::string& path, UINT& id) {
    // "dialogs/102.dlg" gives 102, while "dialogs/10a.dlg" fails because parsing stops before the
    // extension; a path no longer than the prefix and extension together fails at once. The
    // leading characters are skipped by length and not compared.
    const size_t prefix = std::strlen(kDialogFolder);
    const size_t extension = std::strlen(kTemplateExtension);
    if (path.size() <= prefix + extension ||
        path.compare(path.size() - extension, extension, kTemplateExtension) != 0) {
        return false;
    }
    const char* first = path.data() + prefix;
    const char* last = path.data() + path.size() - extension;
    const auto [end, ec] = std::from_chars(first, last, id);
    return ec == std::errc() && end == last;
}

} // namespace

std::vector<GalleryDialog> ListGalleryDialogs() {
    std::vector<GalleryDialog> dialogs;
    for (const std::string& module : GetResourceModuleNames()) {
        const size_t first = dialogs.size();
        for (const CResourceFile* file : ListModuleResources(module.c_str(), kDialogFolder)) {
            UINT id = 0;
            if (TemplateIdOf(file->path, id)) {
                dialogs.push_back({module, id});
            }
        }
        // Ids are sorted only within each module; the modules keep the order that
        // GetResourceModuleNames gives.
        std::sort(dialogs.begin() + static_cast<std::ptrdiff_t>(first), dialogs.end(),
                  [](const GalleryDialog& a, const GalleryDialog& b) { return a.id < b.id; });
    }
    return dialogs;
}

// Module "app", id 102 and language "en" give "app-102-en.png".
std::string GalleryImageName(const GalleryDialog& dialog, const std::string& language) {
    return dialog.module + "-" + std::to_string(dialog.id) + "-" + language + ".png";
}

GalleryPicture RenderGalleryPicture(const GalleryDialog& dialog, const std::string& language,
                                    const std::string& folder) {
    GalleryPicture picture;
    picture.language = language;
    SetResourceLanguage(language.c_str());
    {
        // The block ends the module scope and the window object before the language is reset and
        // pending messages run.
        CResourceModuleScope scope(dialog.module.c_str());
        CDialog window(dialog.id);
        if (!window.Create(dialog.id)) {
            picture.error = "not built: " + window.GetTemplateError();
        } else {
            window.ShowWindow(SW_SHOW);
            picture.caption = window.GetWindowText();
            for (size_t i = 0; i < window.GetDialogTemplate()->controls.size(); ++i) {
                // Controls without a window are skipped, so entries in texts need not line up with
                // template indexes.
                if (const CWnd* control = window.GetTemplateControl(i)) {
                    picture.texts.push_back(control->GetWindowText());
                }
            }
            for (const DialogLayoutProblem& problem : CheckDialogLayout(window)) {
                picture.problems.push_back(
                    DescribeLayoutProblem(*window.GetDialogTemplate(), problem));
            }
            if (!folder.empty()) {
                const std::string name = GalleryImageName(dialog, language);
                if (SaveWindowImage(window, (folder + "/" + name).c_str())) {
                    picture.image = name;
                } else {
                    // A failed save sets the error but keeps the caption, texts and problems
                    // already gathered.
                    picture.error = "picture not saved: " + folder + "/" + name;
                }
            }
            window.DestroyWindow();
        }
    }
    SetResourceLanguage(nullptr);
    // Windows that are gone are freed by the event loop.
    PumpPendingMessages();
    return picture;
}

std::vector<GalleryPage> RenderGallery(const std::string& folder) {
    std::vector<GalleryPage> pages;
    for (const GalleryDialog& dialog : ListGalleryDialogs()) {
        GalleryPage page{dialog, {}};
        for (LPCSTR language : kResourceLanguages) {
            page.pictures.push_back(RenderGalleryPicture(dialog, language, folder));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}
