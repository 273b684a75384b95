// The desktop entry, MIME types and icons written at start-up.
#include "app/shell/DesktopFileTypes.h"
#include "platform/core/files/AtomicFile.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesktopFileTypes, ExecArgumentIsQuotedAndEscaped) {
    const struct {
        const char* path;
        const char* argument;
    } cases[] = {
        {"/opt/skavo/skavo", "\"/opt/skavo/skavo\""},
        {"/home/a b/skavo", "\"/home/a b/skavo\""},
        {"/x/$HOME`id`\"q\\", "\"/x/\\$HOME\\`id\\`\\\"q\\\\\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(c.path), c.argument) << c.path;
}

TEST(DesktopFileTypes, FilesAreWrittenOnlyWhenTheyDiffer) {
    TempFolder data;
    const std::string root = data.Path("share");
    EXPECT_EQ(RegisterDesktopFileTypes("/opt/skavo/bin/skavo", root), 6)
        << "entry, MIME package, program icon and three file icons";
    EXPECT_EQ(RegisterDesktopFileTypes("/opt/skavo/bin/skavo", root), 0);

    const auto entry = ReadWholeFile(root + "/applications/skavo.desktop");
    ASSERT_TRUE(entry);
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
    EXPECT_EQ(icon->substr(1, 3), "PNG");

    // A moved program rewrites its entry alone; a damaged icon is mended.
    EXPECT_EQ(RegisterDesktopFileTypes("/usr/local/bin/skavo", root), 1);
    ASSERT_TRUE(WriteFileAtomically(root + "/icons/hicolor/48x48/apps/skavo.png", "x"));
    EXPECT_EQ(RegisterDesktopFileTypes("/usr/local/bin/skavo", root), 1);
}

} // namespace
