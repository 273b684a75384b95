#include "platform/core/files/TempFiles.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/strings/PathSplit.h"
#include "platform/core/system/LastError.h"
#include "platform/core/system/Module.h"

#include "HeldOpener.h"
#include "ScopedEnv.h"
#include "TempFilesCopy.h"
#include "TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(TempFiles, PrivateFolderHasMode0700AndReplacesAForeignOne) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    const std::string expected = base.Root() + "/skavo-" + std::to_string(geteuid());
    // Someone else's (here: a world-writable) folder of the usual name is not used.
    ASSERT_EQ(mkdir(expected.c_str(), 0777), 0);
    chmod(expected.c_str(), 0777);

    char buffer[MAX_PATH];
    const DWORD length = GetTempPath(MAX_PATH, buffer);
    ASSERT_GT(length, 0u);
    const std::string path(buffer, length);
    EXPECT_EQ(path.back(), '/');
    EXPECT_EQ(path.rfind(base.Root() + "/", 0), 0u);
    EXPECT_NE(path, expected + "/");
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A buffer too small gets nothing and the result is the size needed.
    char tiny[4] = "abc";
    EXPECT_EQ(GetTempPath(sizeof tiny, tiny), length + 1);
    EXPECT_STREQ(tiny, "abc");
}

std::string FolderAbove(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> EndedTempFolders() {
    std::vector<std::string> folders;
    RemoveEndedTempFolders([&folders](const std::string& folder) { folders.push_back(folder); });
    return folders;
}

TEST(TempFiles, EachCopyHasAFolderOfItsOwnAndOnlyThoseOfEndedCopiesGoWhole) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    const std::string own = GetCopyTempFolder();
    ASSERT_FALSE(own.empty());
    // The user's folder, shared by the copies, holds the copies' folders.
    EXPECT_EQ(GetPrivateTempFolder(), FolderAbove(own));
    TempFilesCopy running;
    TempFilesCopy ended;
    ASSERT_TRUE(running.WaitUntilReady());
    ASSERT_TRUE(ended.WaitUntilReady());
    // One private folder of the user, in it a folder of each copy's own.
    EXPECT_EQ(FolderAbove(running.folder), FolderAbove(own));
    EXPECT_EQ(FolderAbove(ended.folder), FolderAbove(own));
    EXPECT_NE(running.folder, own);
    EXPECT_NE(ended.folder, own);
    EXPECT_NE(running.folder, ended.folder);
    EXPECT_EQ(FolderAbove(running.files["closed"]), running.folder);
    EXPECT_EQ(GetCopyTempFolder(), own) << "one folder for the whole run";
    EXPECT_TRUE(EndedTempFolders().empty()) << "every copy runs";

    ASSERT_TRUE(ended.Die());
    // Besides the files the copy left, a folder, links out of the folder and
    // a link of a copy's name in the user's folder: nothing outside goes.
    const std::string outside = base.Path("outside");
    std::ofstream(outside) << "keep";
    ASSERT_EQ(mkdir(base.Path("elsewhere").c_str(), 0700), 0);
    std::ofstream(base.Path("elsewhere/kept")) << "keep";
    ASSERT_EQ(mkdir((ended.folder + "/inner").c_str(), 0700), 0);
    std::ofstream(ended.folder + "/inner/SKV0001.tmp") << "x";
    ASSERT_EQ(symlink(outside.c_str(), (ended.folder + "/link").c_str()), 0);
    ASSERT_EQ(symlink(base.Path("elsewhere").c_str(), (ended.folder + "/inner/up").c_str()), 0);
    const std::string linkedCopy = FolderAbove(own) + "/copy-linked";
    ASSERT_EQ(symlink(base.Path("elsewhere").c_str(), linkedCopy.c_str()), 0);
    // Its folder is visited while held: no other clean-up visits it then.
    std::vector<std::string> visited;
    std::vector<std::string> visitedMeanwhile{"none yet"};
    RemoveEndedTempFolders([&](const std::string& folder) {
        visited.push_back(folder);
        visitedMeanwhile = EndedTempFolders();
    });
    EXPECT_EQ(visited, std::vector<std::string>{ended.folder});
    EXPECT_TRUE(visitedMeanwhile.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(ended.folder)))
        << "the folder goes with every file in it";
    EXPECT_EQ(ReadText(outside), "keep");
    EXPECT_EQ(ReadText(base.Path("elsewhere/kept")), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(linkedCopy));
    for (const auto& [name, path] : running.files) {
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
    }
    EXPECT_EQ(running.Check(), "intact");
    ASSERT_TRUE(running.End());
    EXPECT_EQ(EndedTempFolders(), std::vector<std::string>{running.folder});
    EXPECT_FALSE(std::filesystem::exists(running.folder));
    EXPECT_TRUE(std::filesystem::exists(own));
}

// A copy that showed its help started the desktop's opener, which keeps
// running with the browser; the copy's end still frees its folder for the
// next copy's clean-up.
TEST(TempFiles, AnEndedCopysFolderIsFreeWhileTheOpenerItStartedRuns) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    HeldOpener opener(base.Path("release"));
    ASSERT_TRUE(opener.IsReady());
    TempFilesCopy copy;
    ASSERT_TRUE(copy.WaitUntilReady());
    opener.pid = copy.StartWatched(HeldOpener::Program(), opener.Arguments());
    ASSERT_GT(opener.pid, 0);
    ASSERT_TRUE(copy.End());
    EXPECT_EQ(EndedTempFolders(), std::vector<std::string>{copy.folder});
    EXPECT_FALSE(std::filesystem::exists(copy.folder));
    EXPECT_EQ(kill(opener.pid, 0), 0) << "the opener still runs";
    opener.Release();
}

TEST(TempFiles, TempFileNamesAreUniqueAndCreatedExclusively) {
    TempFolder folder;
    const std::string dir = folder.Root();
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        char name[MAX_PATH];
        const UINT number = GetTempFileName(dir.c_str(), "SKVX", 0, name);
        ASSERT_NE(number, 0u);
        char expected[MAX_PATH];
        std::snprintf(expected, sizeof expected, "%s/SKV%04X.tmp", dir.c_str(), number);
        EXPECT_STREQ(name, expected);
        struct stat info {};
        ASSERT_EQ(stat(name, &info), 0) << name;
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50u);

    // A given number only makes the name: nothing is created or opened.
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileName((dir + "/").c_str(), "ab", 0x1abcd, name), 0xabcdu);
    EXPECT_EQ(std::string(name), dir + "/abABCD.tmp");
    struct stat info {};
    EXPECT_NE(stat(name, &info), 0);

    // A folder that does not exist fails with the system's error.
    EXPECT_EQ(GetTempFileName((dir + "/missing").c_str(), "SKV", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_FALSE(GetSystemErrorText(GetLastError()).empty());
}

TEST(TempFiles, DeleteFileRemovesFilesOnly) {
    TempFolder folder;
    const std::string file = folder.Path("a.tmp");
    std::ofstream(file) << "x";
    EXPECT_TRUE(DeleteFile(file.c_str()));
    EXPECT_FALSE(DeleteFile(file.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_FALSE(DeleteFile(folder.Root().c_str()));
}

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, Matches) {
    EXPECT_EQ(MatchesWildcard(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " vs " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardTest,
    ::testing::Values(WildcardCase{"SKV*.tmp", "SKV1A2B.tmp", true},
                      WildcardCase{"SKV*.tmp", "skv1a2b.TMP", true},
                      WildcardCase{"SKV*.tmp", "SKV1A2B.tmp.bak", false},
                      WildcardCase{"SKV*.tmp", "XSKV1.tmp", false}, WildcardCase{"*", "", true},
                      WildcardCase{"*.*", "noext", false}, WildcardCase{"a?c", "abc", true},
                      WildcardCase{"a?c", "ac", false}, WildcardCase{"*a*b", "xxaxxbxb", true},
                      WildcardCase{"*a*b", "xxaxxbx", false}));

TEST(FileFind, ListsMatchingFilesBothWays) {
    TempFolder folder;
    for (const char* name : {"SKV0001.tmp", "SKVFFFF.tmp", "other.tmp", "SKV0002.txt"}) {
        std::ofstream(folder.Path(name)) << "12345";
    }
    mkdir(folder.Path("SKVdir.tmp").c_str(), 0700);
    const std::string pattern = folder.Path("SKV*.tmp");

    std::vector<std::string> listed;
    WIN32_FIND_DATA data;
    HFIND find = FindFirstFile(pattern.c_str(), &data);
    ASSERT_NE(find, INVALID_FIND_HANDLE);
    do {
        listed.push_back(data.cFileName);
        if (listed.back() == "SKVdir.tmp") {
            EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        } else {
            EXPECT_EQ(data.nFileSizeLow, 5u);
        }
    } while (FindNextFile(find, &data));
    EXPECT_TRUE(FindClose(find));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"SKV0001.tmp", "SKVFFFF.tmp", "SKVdir.tmp"}));

    std::vector<std::string> paths;
    CFileFind finder;
    BOOL working = finder.FindFile(pattern.c_str());
    while (working) {
        working = finder.FindNextFile();
        if (!finder.IsDirectory()) {
            paths.push_back(finder.GetFilePath());
            EXPECT_EQ(finder.GetLength(), 5u);
        }
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{folder.Path("SKV0001.tmp"), folder.Path("SKVFFFF.tmp")}));

    EXPECT_EQ(FindFirstFile(folder.Path("none*").c_str(), &data), INVALID_FIND_HANDLE);
    EXPECT_FALSE(finder.FindFile(folder.Path("missing/x*").c_str()));
}

struct SplitCase {
    const char* path;
    const char* dir;
    const char* fname;
    const char* ext;
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, SplitsIntoFolderNameAndExtension) {
    const SplitCase& c = GetParam();
    char drive[_MAX_DRIVE] = "x";
    char dir[_MAX_DIR];
    char fname[_MAX_FNAME];
    char ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, c.dir);
    EXPECT_STREQ(fname, c.fname);
    EXPECT_STREQ(ext, c.ext);
    _splitpath(c.path, nullptr, nullptr, fname, nullptr); // outputs may be left out
    EXPECT_STREQ(fname, c.fname);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPathTest,
    ::testing::Values(SplitCase{"/home/u/scan.vkj", "/home/u/", "scan", ".vkj"},
                      SplitCase{"/home/u.d/scan", "/home/u.d/", "scan", ""},
                      SplitCase{"scan.tar.gz", "", "scan.tar", ".gz"},
                      SplitCase{"/a/", "/a/", "", ""}, SplitCase{"", "", "", ""},
                      SplitCase{"/a/.vek", "/a/", "", ".vek"}));

} // namespace
