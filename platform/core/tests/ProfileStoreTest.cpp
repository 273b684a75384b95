/*
 * Tests the settings store and the file pieces beneath it. Values written through a store land in
 * one INI file per application name, inside a folder per registry key under the folder that
 * SKAVO_CONFIG_HOME names. A store built afterwards on the same folder reads them back with their
 * types, also under a comma-decimal locale. The later cases cover removal, privacy of folder and
 * file, names that are sanitized into path components, writes that crash or fail and leave the old
 * file, and the INI parser and formatter on their own.
 */
#include "platform/core/settings/ProfileStore.h"
#include "platform/core/files/AtomicFile.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/settings/SettingsStore.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/system/Module.h"

#include "CommaDecimalLocale.h"
#include "FileSizeLimit.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    // m_env is built from m_folder.Root(), which works only because m_folder is declared first and
    // so is constructed first; reordering the two fields would read an unbuilt folder.
    ProfileStoreTest() : m_env({{"SKAVO_CONFIG_HOME", m_folder.Root().c_str()}}) {}

    // Each call gives a new store over the same files, which is how the cases model a restart.
    static CProfileStore MakeStore() {
        CProfileStore store("Skavo3");
        store.SetRegistryKey("Mestiv VZ Corporation");
        return store;
    }

    TempFolder m_folder;
    ScopedEnv m_env;
};

// The settings file written and read under a German process locale holds
// the bytes of the C locale, and gives the values back.
TEST_F(ProfileStoreTest, ACommaDecimalLocaleWritesAndReadsTheSameFile) {
    // The file's path: the config root, then the registry key as a folder, then the application
    // name with ".ini".
    const std::string file = m_folder.Root() + "/Mestiv VZ Corporation/Skavo3.ini";
    const BYTE placement[] = {0x2C, 0x01, 0x7F, 0xFF};
    // Removes the file first, so every run writes from nothing and the returned bytes depend only
    // on these four writes.
    const auto write = [&] {
        std::filesystem::remove(file);
        CProfileStore store = MakeStore();
        EXPECT_TRUE(store.WriteProfileInt("Preference", "Pitch", -1234567));
        EXPECT_TRUE(store.WriteProfileString("Preference", "Ratio", "1.5\x01"));
        EXPECT_TRUE(store.WriteProfileString("Preference", "Control",
                                             "a\x1f"
                                             "b"));
        EXPECT_TRUE(store.WriteProfileBinary("Window", "Placement", placement, sizeof placement));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The bytes written under the C locale are the reference that the comma-decimal run must match
    // byte for byte.
    std::string reference;
    {
        CLocaleScope cLocale;
        reference = write();
    }
    ASSERT_FALSE(reference.empty());
    ScopedCommaDecimalLocale german;
    // An empty Problem() means the comma-decimal locale could be set; otherwise the test stops
    // here rather than compare under the wrong locale.
    ASSERT_EQ(german.Problem(), "");
    EXPECT_EQ(write(), reference);
    const CProfileStore store = MakeStore();
    EXPECT_EQ(static_cast<int>(store.GetProfileInt("Preference", "Pitch", 0)), -1234567);
    EXPECT_STREQ(store.GetProfileString("Preference", "Ratio"), "1.5\x01");
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(store.GetProfileBinary("Window", "Placement", &data, &size));
    EXPECT_EQ(std::vector<BYTE>(data, data + size),
              std::vector<BYTE>(std::begin(placement), std::end(placement)));
    // The binary read hands the caller a buffer that the caller frees with delete[].
    delete[] data;
}

TEST_F(ProfileStoreTest, ValuesSurviveARestartWithTheirTypes) {
    // The bytes include zeros, CR, LF, '=' and '[', which a line-based INI file must escape or
    // encode to keep the line intact.
    const BYTE placement[] = {0x2C, 0x00, 0x00, 0x00, 0x0A, 0x0D, '=', '[', 0xFF, 0x00};
    {
        CProfileStore store = MakeStore();
        ASSERT_TRUE(store.WriteProfileInt("Preference", "Unit", 1));
        ASSERT_TRUE(store.WriteProfileInt("Preference", "BackColor", static_cast<int>(0xF0F0F0)));
        ASSERT_TRUE(store.WriteProfileInt("Preference", "Negative", -5));
        ASSERT_TRUE(store.WriteProfileString("Folder", "Path", "/opt/skavo/skavo"));
        ASSERT_TRUE(
            store.WriteProfileString("Recent File List", "File1", " lead\tand=\n[trail] \\ "));
        ASSERT_TRUE(store.WriteProfileString("CtrlBars1\\State", "Bars", "3"));
        ASSERT_TRUE(store.WriteProfileBinary("Window", "Placement", placement, sizeof placement));
        // An empty binary value with a null pointer is still stored, and reads back as present
        // with zero bytes.
        ASSERT_TRUE(store.WriteProfileBinary("Window", "Empty", nullptr, 0));
    }
    const std::string file = m_folder.Root() + "/Mestiv VZ Corporation/Skavo3.ini";
    ASSERT_TRUE(SettingsFileExists(file));

    const CProfileStore store = MakeStore(); // a new object reads the same folder
    EXPECT_EQ(store.GetProfileInt("Preference", "Unit", 0), 1u);
    EXPECT_EQ(store.GetProfileInt("preference", "UNIT", 0), 1u); // names ignore case
    EXPECT_EQ(store.GetProfileInt("Preference", "BackColor", 0), 0xF0F0F0u);
    EXPECT_EQ(static_cast<int>(store.GetProfileInt("Preference", "Negative", 0)), -5);
    EXPECT_EQ(store.GetProfileInt("Preference", "Missing", 77), 77u);
    EXPECT_STREQ(store.GetProfileString("Folder", "Path"), "/opt/skavo/skavo");
    EXPECT_STREQ(store.GetProfileString("Recent File List", "File1"), " lead\tand=\n[trail] \\ ");
    EXPECT_STREQ(store.GetProfileString("CtrlBars1\\State", "Bars"), "3");
    EXPECT_STREQ(store.GetProfileString("Folder", "Missing", "dflt"), "dflt");

    BYTE* data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(store.GetProfileBinary("Window", "Placement", &data, &bytes));
    ASSERT_EQ(bytes, sizeof placement);
    EXPECT_EQ(std::memcmp(data, placement, bytes), 0);
    delete[] data;
    ASSERT_TRUE(store.GetProfileBinary("Window", "Empty", &data, &bytes));
    EXPECT_EQ(bytes, 0u);
    delete[] data;

    // A value of another type reads as absent.
    EXPECT_EQ(store.GetProfileInt("Folder", "Path", 9), 9u);
    EXPECT_STREQ(store.GetProfileString("Preference", "Unit", "x"), "x");
    // On failure the out pointer is set to null: data was freed just above, so only the call can
    // have reset it.
    EXPECT_FALSE(store.GetProfileBinary("Folder", "Path", &data, &bytes));
    EXPECT_EQ(data, nullptr);
}

TEST_F(ProfileStoreTest, NullEntryRemovesSectionAndNullValueRemovesEntry) {
    CProfileStore store = MakeStore();
    ASSERT_TRUE(store.WriteProfileString("ObjList", "A", "1"));
    ASSERT_TRUE(store.WriteProfileString("ObjList", "B", "2"));
    ASSERT_TRUE(store.WriteProfileString("Other", "C", "3"));
    ASSERT_TRUE(store.WriteProfileString("ObjList", "A", nullptr));
    EXPECT_STREQ(store.GetProfileString("ObjList", "A", "gone"), "gone");
    EXPECT_STREQ(store.GetProfileString("ObjList", "B"), "2");
    // A null entry removes the whole ObjList section, and the "Other" section is left as it was.
    ASSERT_TRUE(store.WriteProfileString("ObjList", nullptr, nullptr));
    EXPECT_STREQ(store.GetProfileString("ObjList", "B", "gone"), "gone");
    EXPECT_STREQ(store.GetProfileString("Other", "C"), "3");
}

// Without a registry key there is no folder to write to: writes fail, reads give the default, and
// nothing is created under the root.
TEST_F(ProfileStoreTest, WithoutACompanyNothingIsKept) {
    CProfileStore store("Skavo3");
    EXPECT_FALSE(store.WriteProfileInt("Preference", "Unit", 1));
    EXPECT_EQ(store.GetProfileInt("Preference", "Unit", 4), 4u);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Root()));
}

TEST_F(ProfileStoreTest, StoreFolderAndFileArePrivate) {
    CProfileStore store = MakeStore();
    ASSERT_TRUE(store.WriteProfileInt("Preference", "Unit", 1));
    struct stat info {};
    ASSERT_EQ(stat((m_folder.Root() + "/Mestiv VZ Corporation").c_str(), &info), 0);
    // Only the owner may enter the folder (0700) or read and write the file (0600).
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(store.GetFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Each name becomes a single path component: '/' and '\' turn into '_' and a leading '.' gets a
// '_' in front. For example, "../.." becomes ".._.." and then "_.._..", and "../../escape/app"
// becomes "_.._.._escape_app", so the file stays under the root.
TEST_F(ProfileStoreTest, NamesNeverLeadOutOfTheStoreFolder) {
    CProfileStore store("../../escape/app");
    store.SetRegistryKey("../..");
    ASSERT_TRUE(store.WriteProfileInt("Preference", "Unit", 1));
    const std::string path = store.GetFilePath();
    EXPECT_EQ(path, m_folder.Root() + "/_.._../_.._.._escape_app.ini");
    EXPECT_TRUE(SettingsFileExists(path));
    EXPECT_EQ(SanitizePathComponent(""), "_");
    EXPECT_EQ(SanitizePathComponent("."), "_.");
    EXPECT_EQ(SanitizePathComponent("a\\b/c"), "a_b_c");
}

TEST_F(ProfileStoreTest, ACrashedWriteLeavesTheOldFile) {
    CProfileStore store = MakeStore();
    ASSERT_TRUE(store.WriteProfileString("Folder", "Path", "old"));
    const std::string path = store.GetFilePath();
    // A write that died before its rename leaves a partial temporary file.
    {
        // The name is the target's path plus a temporary suffix. Its contents stop inside a value.
        std::ofstream partial(path + ".tmp-ab12cd");
        partial << "; Settings\n[Folder]\nPath=sz:ne";
    }
    const CProfileStore restarted = MakeStore();
    EXPECT_STREQ(restarted.GetProfileString("Folder", "Path"), "old");
    // The next write still succeeds.
    ASSERT_TRUE(store.WriteProfileString("Folder", "Path", "new"));
    // The store that was opened before the write sees the new value, so what it reads is not fixed
    // when it is built.
    EXPECT_STREQ(restarted.GetProfileString("Folder", "Path"), "new");
}

TEST_F(ProfileStoreTest, AWriteThatFailsMidwayLeavesTheOldFile) {
    CProfileStore store = MakeStore();
    ASSERT_TRUE(store.WriteProfileString("Folder", "Path", "old"));
    const std::string path = store.GetFilePath();
    const auto before = ReadWholeFile(path);
    ASSERT_TRUE(before.has_value());

    // A file-size limit makes the writing of the new contents fail half-way.
    bool written = true;
    {
        // The limit is lifted at the end of the block, so that the checks below can read files
        // freely.
        ScopedFileSizeLimit limit(256);
        ASSERT_TRUE(limit.IsSet());
        written = store.WriteProfileString("Folder", "Big", std::string(4096, 'x').c_str());
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadWholeFile(path), before);
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(m_folder.Root() + "/Mestiv VZ Corporation")) {
        ++files;
    }
    // The settings file is the folder's only entry, so the failed write's temporary file was
    // removed.
    EXPECT_EQ(files, 1);
}

TEST(AtomicFile, FailedRenameReportsFailureAndRemovesTheTemporaryFile) {
    TempFolder folder;
    const std::string target = folder.Root() + "/target";
    std::filesystem::create_directory(target);
    // Renaming a file over a non-empty folder fails, so the write must report the failure.
    std::filesystem::create_directory(target + "/inside"); // a non-empty folder cannot be replaced
    EXPECT_FALSE(WriteFileAtomically(target, "data"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Root())) {
        ++entries;
    }
    // Only the target folder remains: the temporary file was removed after the rename failed.
    EXPECT_EQ(entries, 1);
}

TEST(IniFile, MalformedLinesAreSkippedAndOthersKept) {
    // Lines before any section belong to the section named "". The expectations show which lines
    // are dropped: a line with no '=', a dword without eight hex digits, hex with an odd number of
    // digits, and the unknown "float" type. A section line may end in CRLF, and backslash escapes
    // work in section names, entry names and values.
    const CIniFile file = CIniFile::Parse("TopLevel=dword:0000002a\n"
                                          "[A]\r\n"
                                          "no separator\n"
                                          "Bad=dword:12\n"
                                          "Odd=hex:abc\n"
                                          "Kind=float:1.5\n"
                                          "Good=hex:00ff\n"
                                          "[B\\]x]\n"
                                          "Esc\\=Name=sz:v\\x01\\n\n");
    ASSERT_NE(file.Find("", "TopLevel"), nullptr);
    // A dword is stored as four bytes with the lowest first: 0000002a becomes 2a 00 00 00.
    EXPECT_EQ(file.Find("", "TopLevel")->data, std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(file.Find("A", "Bad"), nullptr);
    EXPECT_EQ(file.Find("A", "Odd"), nullptr);
    EXPECT_EQ(file.Find("A", "Kind"), nullptr);
    ASSERT_NE(file.Find("A", "Good"), nullptr);
    EXPECT_EQ(file.Find("A", "Good")->data, std::string("\0\xff", 2));
    ASSERT_NE(file.Find("B]x", "Esc=Name"), nullptr);
    EXPECT_EQ(file.Find("B]x", "Esc=Name")->data, "v\x01\n");
    // Formatting and parsing again gives the same values.
    const CIniFile again = CIniFile::Parse(file.Format());
    EXPECT_EQ(again.Format(), file.Format());
    ASSERT_NE(again.Find("B]x", "Esc=Name"), nullptr);
}

TEST(IniFile, NamesThatBeginLikeACommentSurviveARewrite) {
    // Escaped in the file they are read; written out, they must not turn
    // their lines into comments.
    const struct {
        const char* text;
        const char* section;
        const char* name;
    } cases[] = {{"\\;a=sz:1\n", "", ";a"},
                 {"[S]\n\\#b=dword:00000002\n", "S", "#b"},
                 {"[;T]\n\\x3bc=hex:00\n", ";T", ";c"}};
    for (const auto& c : cases) {
        const CIniFile file = CIniFile::Parse(c.text);
        ASSERT_NE(file.Find(c.section, c.name), nullptr) << c.text;
        const CIniFile again = CIniFile::Parse(file.Format());
        const CRegValue* value = again.Find(c.section, c.name);
        ASSERT_NE(value, nullptr) << file.Format();
        EXPECT_EQ(value->data, file.Find(c.section, c.name)->data);
        EXPECT_EQ(again.Format(), file.Format());
    }
}

} // namespace
