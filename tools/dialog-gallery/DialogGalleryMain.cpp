// dialog-gallery <folder>: pictures of every dialog of every module in every
// language, with index.html showing them side by side by language. Draws
// off-screen, so it runs without a display. Prints what the layout check
// found; exits with 1 when a dialog could not be built or pictured, or when
// the check found anything.
#include "DialogGallery.h"
#include "GalleryIndex.h"

#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiMessagePump.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    ui::EnsureOffscreenQtApplication();
    ui::InstallGuiMessagePump();
    const std::vector<GalleryPage> pages = RenderGallery(folder);
    size_t pictures = 0;
    size_t faults = 0;
    for (const GalleryPage& page : pages) {
        for (const GalleryPicture& picture : page.pictures) {
            pictures += picture.image.empty() ? 0 : 1;
            const std::string name = GalleryImageName(page.dialog, picture.language);
            if (!picture.error.empty()) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), picture.error.c_str());
                ++faults;
            }
            for (const std::string& problem : picture.problems) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
                ++faults;
            }
        }
    }
    if (!WriteGalleryIndex(folder, pages)) {
        std::fprintf(stderr, "cannot write %s/index.html\n", folder.c_str());
        return 1;
    }
    std::printf("%zu dialogs, %zu pictures, %zu faults; %s/index.html\n", pages.size(), pictures,
                faults, folder.c_str());
    return faults == 0 ? 0 : 1;
}
