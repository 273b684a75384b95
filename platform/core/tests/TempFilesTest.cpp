#include "platform/core/files/TempFiles.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/HeldFolders.h"
#include "platform/core/strings/PathSplit.h"
#include "platform/core/system/LastError.h"
#include "platform/core/system/Module.h"
#include "platform/core/system/Process.h"
#include "platform/core/system/ProcessIdentity.h"

#include "ChildProcess.h"
#include "FaultyFolder.h"
#include "HeldOpener.h"
#include "ProcessEnd.h"
#include "ScopedEnv.h"
#include "TempFilesCopy.h"
#include "TempFolder.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The clean-up of RemoveEndedTempFolders, telling which folders it took.
void CleanUpEndedFolders(const std::function<void(const std::string& folder)>& whileHeld) {
    RemoveUnheldFolders(GetPrivateTempFolder(), GetCopyTempFolder(), whileHeld);
}

std::vector<std::string> EndedTempFolders() {
    std::vector<std::string> folders;
    CleanUpEndedFolders([&folders](const std::string& folder) { folders.push_back(folder); });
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
    CleanUpEndedFolders([&](const std::string& folder) {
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

// A folder made in the user's private folder with a held folder's name.
std::string FolderNamedAsHeld(const std::string& prefix) {
    std::string path = GetPrivateTempFolder() + "/" + prefix + "XXXXXX";
    return mkdtemp(path.data()) != nullptr ? path : "";
}

// A folder of a held folder's name that others may enter, or that is another
// user's, is no copy's of this user: the clean-up leaves it and its files
// alone, though no one holds it.
TEST(TempFiles, CleanUpLeavesFoldersOthersMayEnterOrOwnAlone) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    ASSERT_FALSE(GetCopyTempFolder().empty());
    const struct {
        const char* prefix;
        mode_t mode;
        bool othersOwn; // can be made as root only
    } cases[] = {
        {COPY_FOLDER_PREFIX, 0755, false},
        {COPY_FOLDER_PREFIX, 0707, false},
        {HANDOVER_FOLDER_PREFIX, 0750, false},
        {COPY_FOLDER_PREFIX, 0700, true},
    };
    std::vector<std::string> kept;
    for (const auto& c : cases) {
        if (c.othersOwn && geteuid() != 0) {
            continue;
        }
        const std::string folder = FolderNamedAsHeld(c.prefix);
        ASSERT_FALSE(folder.empty());
        std::ofstream(folder + "/kept") << "keep";
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.othersOwn) {
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        kept.push_back(folder + "/kept");
    }
    EXPECT_TRUE(EndedTempFolders().empty());
    for (const std::string& file : kept) {
        EXPECT_EQ(ReadText(file), "keep") << file;
    }
}

// A file system mounted at a copy's name, or inside an ended copy's folder,
// is not the private folder's: the clean-up enters neither.
TEST(TempFiles, CleanUpNeverEntersAnotherFileSystem) {
    if (!FaultyFolder::PrivateMountsAllowed()) {
        GTEST_SKIP() << "mounting a file system needs a mount namespace of its own (root)";
    }
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    TempFilesCopy ended;
    ASSERT_TRUE(ended.WaitUntilReady());
    ASSERT_TRUE(ended.Die());
    const std::string inside = ended.folder + "/mounted";
    ASSERT_EQ(mkdir(inside.c_str(), 0700), 0);
    const std::string named = FolderNamedAsHeld(COPY_FOLDER_PREFIX);
    ASSERT_FALSE(named.empty());
    std::vector<std::string> mounts;
    for (const std::string& point : {inside, named}) {
        ASSERT_EQ(mount("tmpfs", point.c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0) << point;
        mounts.push_back(point);
        std::ofstream(point + "/kept") << "keep";
    }
    EndedTempFolders();
    for (const std::string& point : mounts) {
        EXPECT_EQ(ReadText(point + "/kept"), "keep") << point;
        umount2(point.c_str(), MNT_DETACH);
    }
    for (const auto& [name, path] : ended.files) {
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
    }
}

// Folders nested in an ended copy's are emptied a few levels deep, and what
// lies deeper is not reached.
TEST(TempFiles, CleanUpEmptiesNestedFoldersToALimitedDepth) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    TempFilesCopy ended;
    ASSERT_TRUE(ended.WaitUntilReady());
    ASSERT_TRUE(ended.Die());
    std::string nested = ended.folder;
    for (int level = 1; level <= 20; ++level) {
        nested += "/" + std::to_string(level);
        ASSERT_EQ(mkdir(nested.c_str(), 0700), 0);
        std::ofstream(nested + "/file") << level;
    }
    EXPECT_EQ(EndedTempFolders(), std::vector<std::string>{ended.folder});
    EXPECT_FALSE(std::filesystem::exists(ended.folder + "/1/file"));
    EXPECT_FALSE(std::filesystem::exists(ended.folder + "/1/2/file"));
    EXPECT_EQ(ReadText(nested + "/file"), "20");
}

TEST(TempFiles, HandOverFilesAreNewPrivateFilesEachInAHeldFolderOfItsOwn) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    const std::string first = CreateHandOverFile("$TEMP$.Q3D");
    const std::string second = CreateHandOverFile("$TEMP$.Q3D");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(FolderAbove(first), FolderAbove(second));
    for (const std::string& file : {first, second}) {
        EXPECT_EQ(std::filesystem::path(file).filename(), "$TEMP$.Q3D");
        EXPECT_EQ(FolderAbove(FolderAbove(file)), GetPrivateTempFolder());
        struct stat info {};
        ASSERT_EQ(lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        ASSERT_EQ(lstat(FolderAbove(file).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // This copy holds them until a program takes them or they are discarded.
    EXPECT_TRUE(EndedTempFolders().empty());
    EXPECT_TRUE(DiscardHandOverFile(first));
    EXPECT_FALSE(std::filesystem::exists(FolderAbove(first)));
    EXPECT_TRUE(std::filesystem::exists(second));
    SetLastError(0);
    EXPECT_FALSE(DiscardHandOverFile(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_TRUE(DiscardHandOverFile(second));

    for (const char* name : {"", ".", "..", "../scan.vek", "sub/scan.vek", HELD_FOLDER_RECORD,
                             HELD_FOLDER_RECORD_ASIDE}) {
        SetLastError(0);
        EXPECT_EQ(CreateHandOverFile(name), "") << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL)) << name;
    }
}

// A program handed a file: a script that waits until the test releases it
// (the end of a named pipe), then copies the file it was given (its one
// argument) to "read" in the test's folder. One a failed test left waiting
// is released as the test ends.
class HandedFileReader {
public:
    explicit HandedFileReader(const TempFolder& folder)
        : m_pipe(folder.Path("go")), m_script(folder.Path("reader")), m_read(folder.Path("read")) {
        m_bMade = mkfifo(m_pipe.c_str(), 0600) == 0;
        std::ofstream(m_script) << "#!/bin/sh\nread line < '" << m_pipe << "'\ncat \"$1\" > '"
                                << m_read << "'\n";
        m_bMade = m_bMade && chmod(m_script.c_str(), 0700) == 0;
    }
    ~HandedFileReader() { Open(O_NONBLOCK); }
    HandedFileReader(const HandedFileReader&) = delete;
    HandedFileReader& operator=(const HandedFileReader&) = delete;

    bool IsReady() const { return m_bMade; }
    const std::string& Program() const { return m_script; }
    // Lets it go on: waits until it reads the pipe (it must be running).
    void Release() const { Open(0); }
    // What it read.
    std::string Read() const { return ReadText(m_read); }

private:
    // Opens the pipe for writing and closes it, which ends the script's read.
    void Open(int flags) const {
        const int writer = open(m_pipe.c_str(), O_WRONLY | O_CLOEXEC | flags);
        if (writer >= 0) {
            close(writer);
        }
    }

    std::string m_pipe;
    std::string m_script;
    std::string m_read;
    bool m_bMade = false;
};

// A file handed over for a HandedFileReader, in a private folder of the
// test's own.
class HandedOverFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reader.IsReady());
        file = CreateHandOverFile("scan.vek");
        ASSERT_FALSE(file.empty());
        std::ofstream(file) << "scan data";
    }

    TempFolder base;
    ScopedEnv env{{"TMPDIR", base.Root().c_str()}};
    HandedFileReader reader{base};
    std::string file;
};

// The user goes on working in the program a file was handed to while other
// copies start and end and clean up: the file stays at its path. Once the
// program has ended it still stays while this copy runs: the program may
// have handed it on to a process of its own and ended (the copy's end, after
// which it goes, is tested with copies of their own in the document's tests).
TEST_F(HandedOverFile, StaysWhileItsProgramOrThisCopyRuns) {
    auto ended = std::make_shared<std::promise<int>>();
    std::future<int> exitCode = ended->get_future();
    int pid = -1;
    ASSERT_TRUE(StartProgramWithFile(reader.Program(), file, &pid,
                                     [ended](int code) { ended->set_value(code); }));
    const ProcessEnd program(pid);
    ASSERT_TRUE(program.IsKnown());
    EXPECT_FALSE(DiscardHandOverFile(file)) << "no longer this copy's to discard";
    TempFilesCopy other;
    ASSERT_TRUE(other.WaitUntilReady());
    ASSERT_TRUE(other.End());
    EXPECT_EQ(EndedTempFolders(), std::vector<std::string>{other.folder});
    EXPECT_EQ(ReadText(file), "scan data");

    reader.Release();
    // Told once the watcher has let go of the folder.
    ASSERT_EQ(exitCode.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(exitCode.get(), 0);
    EXPECT_EQ(reader.Read(), "scan data");
    EXPECT_EQ(ReadText(file), "scan data") << "held by this copy";
    EXPECT_TRUE(EndedTempFolders().empty());
    EXPECT_FALSE(DiscardHandOverFile(file));
}

// The watchers of the folder have ended (each that runs is waited for).
bool WatchersOfFolderEnded(const std::string& folder) {
    for (const int pid : WatchersOfFolder(folder)) {
        const ProcessEnd watcher(pid);
        if (watcher.IsKnown() && !watcher.Wait()) {
            return false;
        }
    }
    return true;
}

// A program that is found but cannot be executed (its interpreter is
// missing or cannot run, its format is unknown) did not take the file: the
// start fails with the system's error and the file stays this copy's, with
// what it holds, once the start's watcher has gone too.
TEST_F(HandedOverFile, ThatNoProgramCouldTakeStaysThisCopys) {
    const std::string text = base.Path("text");
    std::ofstream(text) << "not a program\n";
    const struct {
        const char* name;
        std::string content;
        DWORD error;
    } cases[] = {
        {"missing-interpreter", "#!" + base.Path("no-such-shell") + "\n", ENOENT},
        {"interpreter-not-executable", "#!" + text + "\n", EACCES},
        {"unknown-format", std::string("\x7f\x01\x02\x03not a program\n"), ENOEXEC},
    };
    for (const auto& c : cases) {
        const std::string program = base.Path(c.name);
        std::ofstream(program) << c.content;
        ASSERT_EQ(chmod(program.c_str(), 0700), 0);
        SetLastError(0);
        int pid = 0;
        EXPECT_FALSE(StartProgramWithFile(program, file, &pid)) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        EXPECT_EQ(pid, 0) << c.name;
        ASSERT_TRUE(WatchersOfFolderEnded(FolderAbove(file))) << c.name;
        EXPECT_EQ(ReadText(file), "scan data") << c.name;
    }
    EXPECT_TRUE(EndedTempFolders().empty());
    EXPECT_TRUE(DiscardHandOverFile(file));
    EXPECT_FALSE(std::filesystem::exists(FolderAbove(file)));
}

// A held folder whose holders have all let go (the copy ended, the watcher
// was killed) stays while the process noted in it runs, and goes once that
// process has ended: collected or not, or replaced by another process given
// the same id. Whichever way the last holder lets go: leaving it, or ending
// and leaving it to the next clean-up.
TEST(HeldFolders, StayWhileTheNotedProcessRuns) {
    TempFolder base;
    ScopedEnv env({{"TMPDIR", base.Root().c_str()}});
    ASSERT_FALSE(GetCopyTempFolder().empty());
    ChildProcess running("/bin/cat"); // runs until its input ends
    ASSERT_TRUE(running.IsStarted());
    PROCESS_IDENTITY runningId{};
    ASSERT_TRUE(IdentifyProcess(running.Pid(), runningId));
    const pid_t uncollected = fork();
    if (uncollected == 0) {
        _exit(0);
    }
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(uncollected), &info, WEXITED | WNOWAIT), 0);
    const pid_t collected = fork();
    if (collected == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(collected, nullptr, 0), collected);
    const auto noteAs = [](const PROCESS_IDENTITY& holder) {
        return [holder](int fd) {
            const int record =
                openat(fd, HELD_FOLDER_RECORD, O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
            const std::string line =
                std::to_string(holder.pid) + " " + std::to_string(holder.started) + "\n";
            const bool written = record >= 0 && write(record, line.data(), line.size()) ==
                                                    static_cast<ssize_t>(line.size());
            return close(record) == 0 && written;
        };
    };
    const struct {
        const char* what;
        std::function<bool(int fd)> note;
        bool kept;
    } cases[] = {
        {"running", [&](int fd) { return NoteHeldFolderHolder(fd, running.Pid()); }, true},
        {"ended, not collected", [&](int fd) { return NoteHeldFolderHolder(fd, uncollected); },
         false},
        {"ended and collected", [&](int fd) { return !NoteHeldFolderHolder(fd, collected); },
         false},
        {"its id given to another", noteAs({runningId.pid, runningId.started + 1}), false},
        {"none noted", [](int) { return true; }, false},
    };
    std::vector<std::string> kept;
    for (const bool leaving : {true, false}) {
        for (const auto& c : cases) {
            int fd = -1;
            const std::string folder =
                MakeHeldFolder(GetPrivateTempFolder(), HANDOVER_FOLDER_PREFIX, fd);
            ASSERT_FALSE(folder.empty());
            std::ofstream(folder + "/scan.vek") << "scan data";
            ASSERT_TRUE(c.note(fd)) << c.what;
            if (leaving) {
                LeaveHeldFolder(fd, folder.c_str());
            }
            close(fd);
            if (!leaving) {
                EndedTempFolders();
            }
            EXPECT_EQ(ReadText(folder + "/scan.vek"), c.kept ? "scan data" : "")
                << c.what << (leaving ? ", left" : ", cleaned up");
            if (c.kept) {
                kept.push_back(folder);
            }
        }
    }
    EXPECT_EQ(waitpid(uncollected, nullptr, 0), uncollected);
    ASSERT_EQ(running.Wait(), 0);
    std::vector<std::string> taken = EndedTempFolders();
    std::sort(taken.begin(), taken.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(taken, kept);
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
