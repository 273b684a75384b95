#include "platform/core/system/Process.h"

#include "platform/core/system/LastError.h"

#include "FileArrival.h"
#include "HeldOpener.h"
#include "ProcessEnd.h"
#include "ScopedEnv.h"
#include "TempFilesCopy.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;

std::string ArgumentWriter() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/skavo_test_argument_writer";
}

// What the argument writer recorded: its first line and its arguments.
struct Record {
    std::string header;
    std::vector<std::string> arguments;
};

// Waits for the record the argument writer leaves at path.
bool WaitForRecord(const std::string& path, Record& record) {
    if (!WaitForFile(path)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t newline = text.find('\n');
    if (newline == std::string::npos) {
        return false;
    }
    record.header = text.substr(0, newline);
    std::size_t start = newline + 1;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        record.arguments.push_back(text.substr(start, end - start));
    }
    return start == text.size();
}

// Whether the process has ended and its exit was collected (no zombie left).
bool WaitUntilGone(int pid) {
    const ProcessEnd end(pid);
    if (!end.IsKnown()) {
        return kill(pid, 0) != 0 && errno == ESRCH; // collected already
    }
    return end.WaitCollected();
}

TEST(StartProgram, ArgumentsArriveUnchangedAndNothingIsInherited) {
    TempFolder folder;
    const std::string record = folder.Path("args");
    ScopedEnv env({{"SKAVO_ARGUMENT_FILE", record.c_str()}});
    // A file this program has open without close-on-exec stays its own.
    const int inheritable = open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 0);
    const std::vector<std::string> arguments = {"with spaces  and\ttab",
                                                "\"double\" and 'single' quotes",
                                                "a; rm -rf /tmp/x; echo",
                                                "$HOME `id` $(id) * ? [a] ~",
                                                "",
                                                "back\\slash\\\"",
                                                "-not-an-option",
                                                "line\nbreak",
                                                "ünïcödé 日本"};
    int pid = 0;
    ASSERT_TRUE(StartProgram(ArgumentWriter(), arguments, &pid));
    close(inheritable);
    Record written;
    ASSERT_TRUE(WaitForRecord(record, written));
    EXPECT_EQ(written.arguments, arguments);
    EXPECT_EQ(written.header, "session-leader=1 open-files=0");
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(WaitUntilGone(pid));
}

// Threads of this process, from the kernel's list.
std::set<std::string> ThreadIds() {
    std::set<std::string> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        threads.insert(entry.path().filename().string());
    }
    return threads;
}

// Nothing of the starting module may run for a program after the call: a
// library that started one can be unloaded while it runs. (A thread of an
// earlier case, such as the one that told a watched program's end, may still
// be ending meanwhile: only threads that were not there count.)
TEST(StartProgram, NoThreadWaitsForTheProgram) {
    const std::set<std::string> before = ThreadIds();
    int pid = 0;
    ASSERT_TRUE(StartProgram("/bin/sleep", {"1"}, &pid));
    std::vector<std::string> started;
    std::ranges::set_difference(ThreadIds(), before, std::back_inserter(started));
    EXPECT_TRUE(started.empty()) << started.size() << " threads started";
    EXPECT_EQ(kill(pid, 0), 0) << "the program runs";
    EXPECT_TRUE(WaitUntilGone(pid)) << "its end is collected without this process";
}

// How a watched program ended: its exit code, -1 when a signal ended it;
// -2 when it was not told within a minute.
int WatchedEnd(const std::string& program, const std::vector<std::string>& arguments,
               int* pid = nullptr) {
    auto ended = std::make_shared<std::promise<int>>();
    std::future<int> code = ended->get_future();
    if (!StartProgram(program, arguments, pid,
                      [ended](int exitCode) { ended->set_value(exitCode); })) {
        return -3;
    }
    return code.wait_for(60s) == std::future_status::ready ? code.get() : -2;
}

TEST(StartProgram, AWatchedProgramTellsHowItEndedAndLeavesNoProcess) {
    const struct {
        const char* script;
        int code;
    } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -KILL $$", -1}};
    for (const auto& c : cases) {
        int pid = 0;
        EXPECT_EQ(WatchedEnd("/bin/sh", {"-c", c.script}, &pid), c.code) << c.script;
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(WaitUntilGone(pid)) << "collected by its watcher";
    }
    SetLastError(0);
    EXPECT_EQ(WatchedEnd("skavo-no-such-program-anywhere", {}), -3);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

// The open files of a process: descriptor and what it refers to.
std::map<int, std::string> OpenFiles(int pid) {
    std::map<int, std::string> files;
    std::error_code failure;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failure)) {
        files[std::stoi(entry.path().filename().string())] =
            std::filesystem::read_symlink(entry.path(), failure).string();
    }
    return files;
}

// The watcher of a program may outlive this process by far (the opener's
// browser stays open): it must hold nothing of this process's but its pipes
// and standard streams, no display connection, lock, log or port, and none
// of its memory (it runs the small watcher program, not a copy of this one),
// and it must not end with this process's terminal or process group.
TEST(StartProgram, AWatcherHoldsNothingOfTheCallerButItsPipes) {
    TempFolder folder;
    HeldOpener opener(folder.Path("release"));
    ASSERT_TRUE(opener.IsReady());
    // A file of this process's, as its display connection or a log is, open
    // without close-on-exec (as a library may open one).
    const int own = open(folder.Path("own").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(own, 0);
    auto ended = std::make_shared<std::promise<int>>();
    std::future<int> code = ended->get_future();
    ASSERT_TRUE(StartProgram(HeldOpener::Program(), opener.Arguments(), &opener.pid,
                             [ended](int exitCode) { ended->set_value(exitCode); }));
    const int watcher = ParentOf(opener.pid);
    ASSERT_GT(watcher, 0);
    ASSERT_NE(watcher, getpid());
    std::error_code failure;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/" + std::to_string(watcher) + "/exe", failure);
    EXPECT_EQ(program.filename().string(), "skavo-watcher") << failure.message();
    // A signal to this process's terminal or group does not reach it.
    EXPECT_EQ(getsid(watcher), watcher) << "a session of its own";
    const std::map<int, std::string> held = OpenFiles(watcher);
    close(own);
    ASSERT_FALSE(held.empty());
    std::vector<std::string> others;
    int pipes = 0;
    for (const auto& [descriptor, target] : held) {
        if (descriptor <= STDERR_FILENO) {
            continue;
        }
        if (target.rfind("pipe:", 0) == 0) {
            ++pipes;
        } else {
            others.push_back(target);
        }
    }
    EXPECT_TRUE(others.empty()) << others.size() << " files, first "
                                << (others.empty() ? "" : others.front());
    EXPECT_LE(pipes, 2);
    opener.Release();
    ASSERT_EQ(code.wait_for(60s), std::future_status::ready);
}

std::string HelperProgram(const char* name) {
    return std::filesystem::path(ArgumentWriter()).parent_path().string() + "/" + name;
}

// On a kernel without close_range (before Linux 5.9, or 5.11 for marking
// files to be closed on exec) neither a program, watched or not, nor its
// watcher keeps a file that the caller has open without close-on-exec.
TEST(StartProgram, NothingIsInheritedWithoutCloseRange) {
    TempFolder folder;
    ScopedEnv env({{"TMPDIR", folder.Root().c_str()}});
    const std::string own = folder.Path("own");
    TempFilesCopy copy(HelperProgram("skavo_test_without_close_range"), {own});
    ASSERT_TRUE(copy.WaitUntilReady());
    const auto holdsOwn = [&own](int pid) {
        for (const auto& [descriptor, target] : OpenFiles(pid)) {
            if (target == own) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(holdsOwn(copy.Pid()));
    for (const bool watched : {true, false}) {
        HeldOpener opener(folder.Path(watched ? "release-watched" : "release"));
        ASSERT_TRUE(opener.IsReady());
        opener.pid = watched ? copy.StartWatched(HeldOpener::Program(), opener.Arguments())
                             : copy.StartUnwatched(HeldOpener::Program(), opener.Arguments());
        ASSERT_GT(opener.pid, 0) << watched;
        EXPECT_FALSE(holdsOwn(opener.pid)) << watched;
        if (watched) {
            const int watcher = WatcherOf(opener.pid);
            ASSERT_GT(watcher, 0);
            EXPECT_FALSE(holdsOwn(watcher));
        }
        opener.Release();
    }
    EXPECT_TRUE(copy.End());
}

TEST(StartProgram, ProgramsThatCannotRunAreReported) {
    TempFolder folder;
    const std::string text = folder.Path("not-a-program");
    std::ofstream(text) << "plain text\n";
    const struct {
        std::string program;
        DWORD error;
    } cases[] = {
        {folder.Path("missing"), ENOENT},           {text, EACCES}, {folder.Path(""), EACCES},
        {"skavo-no-such-program-anywhere", ENOENT}, {"", ENOENT},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        int pid = -1;
        EXPECT_FALSE(StartProgram(c.program, {"x"}, &pid)) << c.program;
        EXPECT_EQ(GetLastError(), c.error) << c.program;
        EXPECT_EQ(pid, -1);
    }
}

TEST(StartProgram, NamesWithoutFolderAreSearchedInThePath) {
    TempFolder folder;
    const std::string record = folder.Path("args");
    const std::string bin = std::filesystem::path(ArgumentWriter()).parent_path().string();
    const std::string path = "/nonexistent:" + bin;
    ScopedEnv env({{"SKAVO_ARGUMENT_FILE", record.c_str()}, {"PATH", path.c_str()}});
    ASSERT_TRUE(StartProgram("skavo_test_argument_writer", {"found"}));
    Record written;
    ASSERT_TRUE(WaitForRecord(record, written));
    EXPECT_EQ(written.arguments, (std::vector<std::string>{"found"}));
}

class HtmlHelpTest : public ::testing::Test {
protected:
    void SetUp() override { SetDesktopOpener(ArgumentWriter().c_str()); }
    void TearDown() override { SetDesktopOpener(nullptr); }
    TempFolder m_folder;
};

TEST_F(HtmlHelpTest, TheOpenerGetsTheFileAsOneAbsolutePath) {
    const std::string record = m_folder.Path("args");
    const std::string page = m_folder.Path("-help; page \"1\".html");
    std::ofstream(page) << "<html></html>\n";
    ScopedEnv env({{"SKAVO_ARGUMENT_FILE", record.c_str()}});
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(std::filesystem::path(page).parent_path());
    const BOOL shown = ShowHtmlHelpFile("-help; page \"1\".html");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(shown);
    Record written;
    ASSERT_TRUE(WaitForRecord(record, written));
    EXPECT_EQ(written.arguments, (std::vector<std::string>{page}));
}

// An opener that starts but cannot show the page (no browser set up) ends
// with an error status; the caller is told.
TEST_F(HtmlHelpTest, AnOpenerThatEndsWithAnErrorIsTold) {
    const std::string page = m_folder.Path("index.html");
    std::ofstream(page) << "<html></html>\n";
    const struct {
        const char* opener;
        BOOL failed;
    } cases[] = {{"false", TRUE}, {"true", FALSE}};
    for (const auto& c : cases) {
        SetDesktopOpener(c.opener);
        auto told = std::make_shared<std::promise<BOOL>>();
        std::future<BOOL> failed = told->get_future();
        ASSERT_TRUE(ShowHtmlHelpFile(page, [told](BOOL f) { told->set_value(f); })) << c.opener;
        ASSERT_EQ(failed.wait_for(60s), std::future_status::ready) << c.opener;
        EXPECT_EQ(failed.get(), c.failed) << c.opener;
    }
}

TEST_F(HtmlHelpTest, MissingFilesAndOpenersAreReported) {
    SetLastError(0);
    EXPECT_FALSE(ShowHtmlHelpFile(m_folder.Path("missing.html")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_FALSE(ShowHtmlHelpFile(""));
    EXPECT_FALSE(ShowHtmlHelpFile(m_folder.Path(""))); // a folder

    const std::string page = m_folder.Path("index.html");
    std::ofstream(page) << "<html></html>\n";
    SetDesktopOpener(m_folder.Path("no-opener").c_str());
    SetLastError(0);
    EXPECT_FALSE(ShowHtmlHelpFile(page));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

} // namespace
