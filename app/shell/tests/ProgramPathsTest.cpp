// Paths derived from the program's file name.
#include "app/shell/ProgramPaths.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The parent of the program's folder gets "Samples" appended. "/bin/skavo" has the root as that
// parent, giving "/Samples".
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

// Dots in folder names are left alone. Only the last component's extension becomes ".html", and a
// name without one gets ".html" appended.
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

TEST(ProgramPaths, LanguagePackBesideTheProgram) {
    EXPECT_EQ(LanguagePackPath("/opt/skavo/bin/skavo"), "/opt/skavo/bin/skavo.lang");
}

// A folder of its own for the spelling tests, removed afterwards.
class StoredSpelling : public ::testing::Test {
protected:
    // The stored tree has mixed-case folders and one file, all under the test's own temporary
    // folder.
    void SetUp() override {
        std::filesystem::create_directories(m_root + "/Scans/Plane");
        std::ofstream(m_root + "/Scans/Plane/Part.vkj") << "x";
    }
    TempFolder m_folder;
    // This is declared after m_folder, so the folder exists when the path is taken.
    const std::string m_root = m_folder.Path("root");
};

// Components that exist take the stored case. From the first component not found ("missing.vkj",
// or "pl*", which is not taken as a pattern), the rest keeps the asked spelling.
TEST_F(StoredSpelling, EveryComponentTakesTheStoredCase) {
    const struct {
        const char* asked;
        const char* stored;
    } cases[] = {
        {"/scans/plane/part.VKJ", "/Scans/Plane/Part.vkj"},
        {"/Scans/Plane/Part.vkj", "/Scans/Plane/Part.vkj"},
        {"/SCANS/missing.vkj", "/Scans/missing.vkj"},
        {"/scans/pl*/part.vkj", "/Scans/pl*/part.vkj"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(StoredPathSpelling((m_root + c.asked).c_str())), m_root + c.stored)
            << c.asked;
    // A bare name with no folder comes back as given.
    EXPECT_EQ(StoredPathSpelling("plain.vkj"), "plain.vkj");
}

// With both "Part.vkj" and "part.vkj" stored, each asked spelling matches itself exactly and
// returns unchanged.
TEST_F(StoredSpelling, AnExactNameWinsOverAnotherCase) {
    std::ofstream(m_root + "/Scans/Plane/part.vkj") << "y";
    EXPECT_EQ(std::string(StoredPathSpelling((m_root + "/Scans/Plane/part.vkj").c_str())),
              m_root + "/Scans/Plane/part.vkj");
    EXPECT_EQ(std::string(StoredPathSpelling((m_root + "/Scans/Plane/Part.vkj").c_str())),
              m_root + "/Scans/Plane/Part.vkj");
}

} // namespace
