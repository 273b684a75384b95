// The desktop entry, MIME types and icons written at start-up, their texts
// in every language, and the one name of each file type in every language.
#include "app/shell/DesktopFileTypes.h"
#include "app/shell/MainFrameIds.h"
#include "platform/core/files/AtomicFile.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/TempFolder.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fields of a text split at a separator.
std::vector<std::string> Fields(const CString& text, char separator) {
    // Every separator ends a field, and empty fields are kept. The last field is pushed after the
    // loop, so "a||b" gives three fields and an empty text gives one empty field.
    std::vector<std::string> fields;
    std::string field;
    for (const char ch : std::string(text)) {
        if (ch == separator) {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    fields.push_back(field);
    return fields;
}

// How many times the text occurs in the whole.
int Occurrences(const std::string& whole, const std::string& text) {
    int count = 0;
    // Searching again from at + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + 1))
        ++count;
    return count;
}

TEST(DesktopFileTypes, ExecArgumentIsQuotedAndEscaped) {
    const struct {
        const char* path;
        const char* argument;
    } cases[] = {
        {"/opt/skavo/skavo", "\"/opt/skavo/skavo\""},
        {"/home/a b/skavo", "\"/home/a b/skavo\""},
        {"/x/$HOME`id`\"q\\", "\"/x/\\$HOME\\`id\\`\\\"q\\\\\""},
    };
    // Spaces stay inside the quotes untouched, while $, backquote, double quote and backslash each
    // get a backslash in front.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(c.path), c.argument) << c.path;
}

TEST(DesktopFileTypes, FilesAreWrittenOnlyWhenTheyDiffer) {
    TempFolder data;
    const std::string root = data.Path("share");
    // The return value counts files written; an empty folder gets all six.
    EXPECT_EQ(RegisterDesktopFileTypes("/opt/skavo/bin/skavo", root), 6)
        << "entry, MIME package, program icon and three file icons";
    // An unchanged second run writes nothing, because each file is written only when its content
    // differs.
    EXPECT_EQ(RegisterDesktopFileTypes("/opt/skavo/bin/skavo", root), 0);

    const auto entry = ReadWholeFile(root + "/applications/skavo.desktop");
    ASSERT_TRUE(entry);
    // The newlines on both sides anchor the match to a whole Exec line, and %f hands one file to
    // the program.
    EXPECT_NE(entry->find("\nExec=\"/opt/skavo/bin/skavo\" %f\n"), std::string::npos);
    EXPECT_NE(entry->find("MimeType=application/x-skavo-project;application/x-skavo-document;"
                          "application/x-skavo-log;\n"),
              std::string::npos);
    const auto mime = ReadWholeFile(root + "/mime/packages/skavo.xml");
    ASSERT_TRUE(mime);
    for (const char* glob : {"\"*.vkj\"", "\"*.vek\"", "\"*.vkl\""})
        EXPECT_NE(mime->find(glob), std::string::npos) << glob;
    const auto icon =
        ReadWholeFile(root + "/icons/hicolor/48x48/mimetypes/application-x-skavo-log.png");
    ASSERT_TRUE(icon);
    // Bytes 1 to 3 of a PNG file are the letters PNG, so this checks the icon is a real image and
    // not an empty file.
    EXPECT_EQ(icon->substr(1, 3), "PNG");

    // A moved program rewrites its entry alone; a damaged icon is mended.
    EXPECT_EQ(RegisterDesktopFileTypes("/usr/local/bin/skavo", root), 1);
    // Overwriting the program icon with one byte makes it differ, so the next run rewrites that
    // file alone.
    ASSERT_TRUE(WriteFileAtomically(root + "/icons/hicolor/48x48/apps/skavo.png", "x"));
    EXPECT_EQ(RegisterDesktopFileTypes("/usr/local/bin/skavo", root), 1);
}

TEST(DesktopFileTypes, TheEntryAndEveryTypeSpeakEachLanguage) {
    TempFolder data;
    const std::string root = data.Path("share");
    // Whatever language the program shows, the desktop gets all six.
    SetResourceLanguage("ja");
    ASSERT_EQ(RegisterDesktopFileTypes("/opt/skavo/bin/skavo", root), 6);
    SetResourceLanguage(nullptr);
    const auto entry = ReadWholeFile(root + "/applications/skavo.desktop");
    const auto mime = ReadWholeFile(root + "/mime/packages/skavo.xml");
    ASSERT_TRUE(entry && mime);

    const struct {
        const char* language;
        const char* comment;
        const char* project;
    } cases[] = {
        {"en", "3D laser scanning", "Skavo Project"},
        {"ja", "3D レーザースキャン", "Skavo プロジェクト"},
        {"fr", "Numérisation laser 3D", "Projet Skavo"},
        {"it", "Scansione laser 3D", "Progetto Skavo"},
        {"de", "3D-Laserscannen", "Skavo-Projekt"},
        {"es", "Escaneo láser 3D", "Proyecto Skavo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const bool english = std::string(c.language) == "en";
        const std::string key = english ? "Comment" : std::string("Comment[") + c.language + "]";
        // English uses the bare key and every other language the bracketed key; exactly one line
        // per language must match.
        EXPECT_EQ(Occurrences(*entry, "\n" + key + "=" + c.comment + "\n"), 1);
        const std::string tag =
            english ? "<comment>" : std::string("<comment xml:lang=\"") + c.language + "\">";
        EXPECT_EQ(Occurrences(*mime, tag + c.project + "</comment>"), 1);
        // Each of the three types names itself once in the language.
        EXPECT_EQ(Occurrences(*mime, tag), 3);
        for (const UINT type : {IDS_FILE_TYPE_DOCUMENT, IDS_FILE_TYPE_LOG}) {
            const std::string name(LoadStringResource(type, c.language));
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(Occurrences(*mime, tag + name + "</comment>"), 1) << name;
        }
    }
    // Six languages times three types gives 18 comment elements; the entry holds six Comment keys,
    // one per language.
    EXPECT_EQ(Occurrences(*mime, "<comment"), 18);
    EXPECT_EQ(Occurrences(*entry, "Comment"), 6);
}

// The Open dialog's filter, the Save As dialog's filter (the document
// template's) and the desktop name the project alike; the Open and export
// filters name the scan-data files alike.
TEST(DesktopFileTypes, EachFileTypeHasOneNamePerLanguage) {
    for (const LPCSTR language : kResourceLanguages) {
        SCOPED_TRACE(language);
        const std::vector<std::string> open =
            Fields(LoadStringResource(IDS_OPEN_FILTER, language), '|');
        const std::vector<std::string> docTemplate =
            Fields(LoadStringResource(IDR_MAINFRAME, language), '\n');
        const std::vector<std::string> exportVek =
            Fields(LoadStringResource(IDS_VEK_FILTER, language), '|');
        ASSERT_GE(open.size(), 4u);
        // The document template holds seven newline-separated fields: field 3 is the filter name
        // Save As shows, and field 6 the project type's name.
        ASSERT_EQ(docTemplate.size(), 7u);
        ASSERT_GE(exportVek.size(), 2u);
        // The Open filter alternates name and pattern, so open[0] is the first type's name and
        // open[2] the second's.
        EXPECT_EQ(docTemplate[3], open[0]) << "Save As and Open";
        EXPECT_EQ(docTemplate[6], std::string(LoadStringResource(IDS_FILE_TYPE_PROJECT, language)))
            << "the template's and the desktop's";
        EXPECT_EQ(exportVek[0], open[2]) << "export and Open";
    }
}

} // namespace
