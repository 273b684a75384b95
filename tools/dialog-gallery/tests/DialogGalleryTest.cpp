// The dialog gallery over the real modules: every template in the source
// tree is pictured in every language, and none has a text that does not fit,
// controls that overlap on screen only, or a control outside the dialog or in
// the margin along its edges. All dialogs are built in this one test, in one
// process. The family-VEK two-mode scan-area dialogs show no English word in
// another language.
#include "tools/dialog-gallery/DialogGallery.h"
#include "tools/dialog-gallery/GalleryIndex.h"

#include "platform/core/resources/Language.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiMessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// The number of dialog templates of each module in the source tree.
std::map<std::string, size_t> TemplatesInSourceTree() {
    std::map<std::string, size_t> counts;
    const std::filesystem::path resources =
        std::filesystem::path(std::getenv("SKAVO_SOURCE_DIR")) / "resources";
    for (const char* module : {"Framework", "Skavo", "VEKDrv", "QRNDrv", "Tessra"}) {
        const std::filesystem::path folder = resources / module / "dialogs";
        size_t& count = counts[module];
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                count += entry.path().extension() == ".dlg" ? 1 : 0;
            }
        }
    }
    return counts;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DialogGalleryTest, EveryDialogIsPicturedAndFitsInEveryLanguage) {
    ui::EnsureQtApplication();
    ui::InstallGuiMessagePump();
    TempFolder folder;
    const std::string root = std::filesystem::path(folder.Path("x")).parent_path().string();
    const std::vector<GalleryPage> pages = RenderGallery(root);

    std::map<std::string, size_t> pictured;
    for (const GalleryPage& page : pages) {
        ++pictured[page.dialog.module];
    }
    for (const auto& [module, count] : TemplatesInSourceTree()) {
        EXPECT_EQ(pictured[module], count) << module;
    }

    ASSERT_TRUE(WriteGalleryIndex(root, pages));
    const std::string index = ReadFile(root + "/index.html");
    for (const GalleryPage& page : pages) {
        ASSERT_EQ(page.pictures.size(), kResourceLanguages.size());
        for (size_t k = 0; k < page.pictures.size(); ++k) {
            const GalleryPicture& picture = page.pictures[k];
            const std::string name = GalleryImageName(page.dialog, picture.language);
            SCOPED_TRACE(name);
            EXPECT_EQ(picture.language, kResourceLanguages[k]);
            EXPECT_EQ(picture.error, "");
            EXPECT_EQ(picture.image, name);
            EXPECT_GT(std::filesystem::file_size(root + "/" + name), 0u);
            EXPECT_NE(index.find("src=\"" + name + "\""), std::string::npos);
            std::string problems;
            for (const std::string& problem : picture.problems) {
                problems += problem + "\n";
            }
            EXPECT_TRUE(picture.problems.empty()) << problems;
        }
    }
}

// The words of the texts, lower case: runs of letters, a byte of a
// character beyond ASCII counting as a letter.
std::set<std::string> WordsOf(const GalleryPicture& picture) {
    std::set<std::string> words;
    std::vector<std::string> texts = picture.texts;
    texts.push_back(picture.caption);
    for (const std::string& text : texts) {
        std::string word;
        for (const char c : text + " ") {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalpha(byte) || byte >= 0x80) {
                word += static_cast<char>(std::tolower(byte));
            } else if (!word.empty()) {
                words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

TEST(DialogGalleryTest, TwoModeScanAreaDialogsHaveNoEnglishWordInAnotherLanguage) {
    ui::EnsureQtApplication();
    ui::InstallGuiMessagePump();
    // Words every language writes as English does: axis names, the buttons
    // of the top and front views, the millimetre.
    const std::set<std::string> everywhere = {"x", "z", "t", "f", "mm"};
    // Words a language shares with English as its own.
    const struct {
        const char* language;
        std::set<std::string> shared;
    } languages[] = {
        {"ja", {}},       {"fr", {"zoom", "angle"}}, {"it", {"zoom", "fine"}},
        {"de", {"zoom"}}, {"es", {"zoom"}},
    };
    for (const UINT id : {27005u, 27007u}) {
        const GalleryDialog dialog{"VEKDrv", id};
        const GalleryPicture english = RenderGalleryPicture(dialog, "en", "");
        ASSERT_EQ(english.error, "");
        const std::set<std::string> englishWords = WordsOf(english);
        ASSERT_TRUE(englishWords.count("scan")) << "the English texts are read";
        for (const auto& [language, shared] : languages) {
            SCOPED_TRACE(GalleryImageName(dialog, language));
            const GalleryPicture picture = RenderGalleryPicture(dialog, language, "");
            ASSERT_EQ(picture.error, "");
            EXPECT_EQ(picture.texts.size(), english.texts.size());
            std::string found;
            for (const std::string& word : WordsOf(picture)) {
                if (englishWords.count(word) && !everywhere.count(word) && !shared.count(word)) {
                    found += " " + word;
                }
            }
            EXPECT_EQ(found, "") << "English words in " << language;
        }
    }
}

} // namespace
