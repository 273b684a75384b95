// Pop-up help: a control's topic in a help-id table, a topic's text in a
// topic file, and the topic files of a module's resources in the language
// of the texts (the family-VEK library's files, which every topic of its
// dialogs needs in all six languages).
#include "platform/core/resources/HelpPopups.h"

#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each entry of the table is a pair of a control and its topic, and a pair of zeros ends it. The
// pair 55, 9 after the end is never read. Two controls (300 and 27012) share topic 2006.
TEST(HelpPopups, TheTableNamesATopicOrNone) {
    const DWORD table[] = {300, 2006, 1000, static_cast<DWORD>(-1), 27012, 2006, 0, 0, 55, 9};
    DWORD topic = 0;
    EXPECT_TRUE(FindHelpTopic(table, 300, topic));
    EXPECT_EQ(topic, 2006u);
    EXPECT_TRUE(FindHelpTopic(table, 27012, topic));
    // A topic of -1 (all bits set) is refused as no help, though the control is in the table.
    EXPECT_FALSE(FindHelpTopic(table, 1000, topic)) << "topic -1: no help";
    EXPECT_FALSE(FindHelpTopic(table, 55, topic)) << "after the end of the table";
    // Control 0 only meets the pair of zeros that ends the table, which is not an entry.
    EXPECT_FALSE(FindHelpTopic(table, 0, topic));
    // A null table gives no topic for any control.
    EXPECT_FALSE(FindHelpTopic(nullptr, 300, topic));
}

TEST(HelpPopups, TopicsAreSectionsOfTheFile) {
    // Text before the first ".topic" line belongs to no topic. Lines may end in CRLF or LF alike.
    // Topic 9 is followed at once by another ".topic", and ".topic x" has no number.
    const char* file = "preamble, ignored\r\n"
                       ".topic 7\r\n"
                       "First line.\r\n"
                       "Second line.\r\n"
                       "\r\n"
                       ".topic 8\n"
                       "\n"
                       "Eight.\n"
                       ".topic 9\n"
                       ".topic x\n";
    std::string text;
    ASSERT_TRUE(FindPopupTopicText(file, 7, text));
    // Line ends come back as "\n", and the blank line before the next ".topic" is dropped rather
    // than kept as a trailing line end.
    EXPECT_EQ(text, "First line.\nSecond line.");
    ASSERT_TRUE(FindPopupTopicText(file, 8, text));
    // The empty line that opens topic 8 is dropped too, so only "Eight." is left.
    EXPECT_EQ(text, "Eight.");
    EXPECT_FALSE(FindPopupTopicText(file, 9, text)) << "a topic without text";
    EXPECT_FALSE(FindPopupTopicText(file, 10, text));
    // An empty file holds no topics.
    EXPECT_FALSE(FindPopupTopicText("", 7, text));
}

class ModuleHelp : public ::testing::Test {
protected:
    // SetResourceLanguage changes state for the whole process, so each test puts it back with
    // nullptr. Without that, the language set last in one test would carry into the next.
    void TearDown() override { SetResourceLanguage(nullptr); }
};

TEST_F(ModuleHelp, TheHelpFileNamesItsModule) {
    std::string text;
    SetResourceLanguage("en");
    // Only the file name before "::/" names the module, so a leading folder is allowed. "en" picks
    // the English text of topic 2021.
    ASSERT_TRUE(LoadPopupHelpText("/opt/skavo/VEKDrv.chm::/vekdrv_popup.txt", 2021, text));
    EXPECT_EQ(text, "Start scanning with these settings.");
    SetResourceLanguage("de");
    // The same topic in German, with the bare module name as the path.
    ASSERT_TRUE(LoadPopupHelpText("VEKDrv.chm::/vekdrv_popup.txt", 2021, text));
    EXPECT_EQ(text, "Mit diesen Einstellungen scannen.");
    // Each path below is refused. They lack "::/", lack the ".chm", name no topic file, climb or
    // descend folders, name an unknown module, name another topic file, or have an empty module
    // name.
    for (const char* path :
         {"VEKDrv.chm", "VEKDrv::/vekdrv_popup.txt", "VEKDrv.chm::/", "VEKDrv.chm::/../x.txt",
          "VEKDrv.chm::/a/vekdrv_popup.txt", "NoModule.chm::/vekdrv_popup.txt",
          "VEKDrv.chm::/other.txt", ".chm::/vekdrv_popup.txt"}) {
        EXPECT_FALSE(LoadPopupHelpText(path, 2021, text)) << path;
    }
}

TEST_F(ModuleHelp, EveryTopicOfTheRectangleDialogIsInEveryLanguage) {
    // These topics run from 2001 to 2021 without 2019. Every one must load in each of the six
    // languages below.
    const DWORD topics[] = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010,
                            2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2020, 2021};
    for (const char* language : {"en", "ja", "fr", "it", "de", "es"}) {
        SetResourceLanguage(language);
        for (DWORD topic : topics) {
            std::string text;
            // The failure message names the language and topic, so one missing text does not hide
            // the others.
            EXPECT_TRUE(LoadPopupHelpText("VEKDrv.chm::/vekdrv_popup.txt", topic, text))
                << language << " " << topic;
        }
    }
}

} // namespace
