// The mnemonics of the program's menus in every language: no two items of one
// menu level share their underlined letter, so a letter typed in an open
// menu (or with Alt on the menu bar) chooses one item at once.
#include "FrameTestSupport.h"

#include "platform/core/resources/Mnemonics.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/frames/Menu.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Each level of the menu as "<language> <title>: <shared mnemonic>" for every
// mnemonic two of its items share; the items of a pop-up are checked under the
// pop-up's title, the menu's own items under the menu's.
void AddSharedMnemonics(CMenu* menu, const std::string& title, const std::string& language,
                        std::set<std::string>& found) {
    std::vector<std::string> texts;
    for (UINT pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        CString text;
        menu->GetMenuString(pos, text, MF_BYPOSITION);
        texts.emplace_back(text);
        if (CMenu* popup = menu->GetSubMenu(static_cast<int>(pos))) {
            AddSharedMnemonics(popup, std::string(text), language, found);
        }
    }
    for (const std::string& shared : FindSharedMnemonics(texts)) {
        found.insert(language + " " + title + ": " + shared);
    }
}

using MenuMnemonicsTest = FrameTest;

// Every menu of the program (the menu bar as the frame shows it, with the
// Export pop-up rebuilt for line scans and so holding Polyline, and every
// menu resource) in the six languages. The English and Japanese menus keep
// the texts the program's command table gives: there Run FRAVEN Player and
// Preferences both take F. No other level shares a mnemonic.
TEST_F(MenuMnemonicsTest, NoTwoItemsOfALevelShareOneButFravenAndPreferencesInEnglishAndJapanese) {
    const std::set<std::string> kept = {
        "en &File: f: Run &FRAVEN Player... | Pre&ferences...",
        "ja ファイル(&F): f: FRAVEN Player を起動(&F)... | 環境設定(&F)...",
    };
    std::set<std::string> found;
    int menus = 0;
    for (const char* language : kResourceLanguages) {
        OpenInLanguage(language);
        m_pFrame->BuildExportMenu(TRUE);
        CMenu* bar = m_pFrame->GetMenu();
        ASSERT_NE(bar, nullptr);
        AddSharedMnemonics(bar, "menu bar", language, found);
        for (const CResourceFile* file : ListModuleResources("Skavo", "menus/")) {
            CMenu menu;
            const UINT id = static_cast<UINT>(std::stoul(std::string(file->path).substr(6)));
            ASSERT_TRUE(menu.LoadMenu(id)) << file->path;
            AddSharedMnemonics(&menu, file->path, language, found);
            ++menus;
        }
    }
    EXPECT_EQ(menus, 4 * 6) << "the menu bar, Export and the two Rescan pop-ups";
    EXPECT_EQ(found, kept);
    Close();
    SetResourceLanguage("en");
}

} // namespace
