// Help > Contents: which page it opens (the translation of the language when
// one is installed, else the program's page), the message naming the page
// when it cannot be shown (also when the desktop's opener finds no browser),
// and the help the build installs beside the program, with every picture and
// page its links name.
#include "app/shell/HelpContents.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/Module.h"
#include "platform/core/system/Process.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

class HelpContents : public ::testing::Test {
protected:
    void SetUp() override {
        SetResourceLanguage("en");
        // The page is handed to a program that starts and ends at once.
        SetDesktopOpener("true");
    }
    void TearDown() override {
        SetDesktopOpener(nullptr);
        SetResourceLanguage(nullptr);
    }
    void Page(const char* name) { std::ofstream(m_folder.Path(name)) << "<html></html>\n"; }
    CString Program() const { return m_folder.Path("skavo").c_str(); }

    TempFolder m_folder;
};

TEST_F(HelpContents, TheTranslationOfTheLanguageWhenInstalledElseTheProgramsPage) {
    Page("skavo.html");
    Page("skavo.de.html");
    const struct {
        const char* language;
        const char* page;
    } cases[] = {
        {"en", "skavo.html"},
        {"de", "skavo.de.html"},
        {"ja", "skavo.html"}, // none installed
        {"", "skavo.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramHelpPage(Program(), c.language), m_folder.Path(c.page).c_str())
            << c.language;
    }
}

TEST_F(HelpContents, AMissingPageIsNamedInAMessage) {
    ScriptedMessageBox boxes;
    EXPECT_FALSE(ShowProgramHelp(Program(), "en"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(),
              "The help file cannot be opened:\n" + CString(m_folder.Path("skavo.html").c_str()));

    SetResourceLanguage("de");
    boxes.Clear();
    EXPECT_FALSE(ShowProgramHelp(Program(), "de"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Die Hilfedatei kann nicht geöffnet werden:\n" +
                                    CString(m_folder.Path("skavo.html").c_str()));
}

TEST_F(HelpContents, AnInstalledPageIsShownWithoutAMessage) {
    Page("skavo.html");
    ScriptedMessageBox boxes;
    EXPECT_TRUE(ShowProgramHelp(Program(), "en"));
    EXPECT_TRUE(boxes.Calls().empty());
}

// No browser on the desktop: the opener starts, finds no way to show the
// page and ends with an error; the message naming the page follows.
TEST_F(HelpContents, AnOpenerThatFindsNoBrowserIsFollowedByAMessageNamingThePage) {
    ui::EnsureQtApplication();
    Page("skavo.html");
    const CString page = m_folder.Path("skavo.html").c_str();
    const struct {
        const char* language;
        CString text;
    } cases[] = {
        {"en", "The help cannot be shown: no program to open it is set up on this desktop.\n"
               "Open this file in a web browser:\n" +
                   page},
        {"de", "Die Hilfe kann nicht angezeigt werden: Auf diesem Desktop ist kein Programm zum "
               "Öffnen eingerichtet.\nÖffnen Sie diese Datei in einem Webbrowser:\n" +
                   page},
    };
    SetDesktopOpener("false");
    for (const auto& c : cases) {
        SetResourceLanguage(c.language);
        ScriptedMessageBox boxes;
        EXPECT_TRUE(ShowProgramHelp(Program(), "en")) << "the opener started";
        EXPECT_TRUE(PumpMessagesUntil([&boxes] { return !boxes.Calls().empty(); }, 60000));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.LastText(), c.text);
        EXPECT_EQ(boxes.Calls()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    }
}

TEST_F(HelpContents, TheBuildInstallsEveryPageWithWhatItLinksTo) {
    // The build puts the help beside the programs it makes, these tests too.
    const std::filesystem::path folder = std::filesystem::path(GetProgramFilePath()).parent_path();
    const CString program = (folder / "skavo").string().c_str();
    for (const char* language : {"en", "de", "ja"}) {
        SCOPED_TRACE(language);
        const std::string page(ProgramHelpPage(program, language));
        EXPECT_EQ(page, (folder / (std::string(language) == "en"
                                       ? "skavo.html"
                                       : "skavo." + std::string(language) + ".html"))
                            .string());
        std::ifstream in(page);
        ASSERT_TRUE(in) << page;
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::regex link(R"((?:src|href)="([^"#:]+)[^"]*")");
        int links = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            ++links;
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / (*it)[1].str()))
                << (*it)[1].str();
        }
        EXPECT_GT(links, 10) << "the pictures, the style sheet and the other languages";
    }
}

} // namespace
