// Paths derived from the program's file name.
#include "app/shell/ProgramPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramPaths, SamplesBesideTheProgramsFolder) {
    const struct {
        const char* program;
        const char* folder;
    } cases[] = {
        {"/A/B/prog", "/A/Samples"},
        {"/opt/skavo/bin/skavo", "/opt/skavo/Samples"},
        {"/bin/skavo", "/Samples"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultFileOpenFolder(c.program), c.folder) << c.program;
}

TEST(ProgramPaths, HelpPageReplacesOnlyTheProgramsOwnExtension) {
    const struct {
        const char* program;
        const char* help;
    } cases[] = {
        {"/usr/bin/skavo", "/usr/bin/skavo.html"},
        {"/opt/exe.tools/skavo", "/opt/exe.tools/skavo.html"},
        {"/home/exe/skavo.exe", "/home/exe/skavo.html"},
        {"/a.b/c.d/skavo.bin", "/a.b/c.d/skavo.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpFilePath(c.program), c.help) << c.program;
}

} // namespace
