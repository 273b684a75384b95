#include "document/export/ExportHandOver.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/HandOverCopy.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/tests/ChildProcess.h"
#include "platform/core/tests/ProcessEnd.h"
#include "platform/core/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace exporttest;
namespace fs = std::filesystem;

namespace {

class HandOverFile : public ::testing::Test {
protected:
    HandOverFile() : env({{"TMPDIR", folder.path().c_str()}}) {}

    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    OutputFolder folder;
    ScopedEnv env;
    ScriptedMessageBox boxes;
};

TEST_F(HandOverFile, IsANewEmptyFileOfTheUserInAFolderOfItsOwn) {
    for (const char* name : {HANDOVER_MESH_FILE, HANDOVER_SCAN_FILE}) {
        const std::string path(ReserveHandOverFile(name));
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).filename(), name);
        // In the user's private folder (under the test's own), apart from
        // this copy's folder, which goes when the copy ends.
        const fs::path own = fs::path(path).parent_path();
        EXPECT_EQ(own.parent_path(), GetPrivateTempFolder());
        EXPECT_EQ(own.parent_path().parent_path(), folder.path());
        EXPECT_NE(own, fs::path(GetCopyTempFolder()));
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(DiscardHandOverFile(path));
        EXPECT_FALSE(fs::exists(own));
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

// The program of a first hand-over may still be reading its file when the
// next hand-over of the same name is made: the next gets a file of its own.
TEST_F(HandOverFile, ANextHandOverOfTheNameLeavesTheFileInUseAlone) {
    const std::string first(ReserveHandOverFile(HANDOVER_SCAN_FILE));
    ASSERT_FALSE(first.empty());
    WriteText(first, "read by the first program");
    const std::string next(ReserveHandOverFile(HANDOVER_SCAN_FILE));
    ASSERT_FALSE(next.empty());
    EXPECT_NE(next, first);
    EXPECT_EQ(fs::path(next).filename(), fs::path(first).filename());
    EXPECT_EQ(ReadBytes(first), "read by the first program");
    EXPECT_EQ(ReadBytes(next), "");
    EXPECT_TRUE(DiscardHandOverFile(first));
    EXPECT_TRUE(DiscardHandOverFile(next));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(HandOverFile, NoPrivateFolderIsReportedAndGivesNoPath) {
    const std::string notAFolder = folder / "not-a-folder";
    WriteText(notAFolder, "x");
    ScopedEnv elsewhere({{"TMPDIR", notAFolder.c_str()}});
    EXPECT_TRUE(ReserveHandOverFile(HANDOVER_MESH_FILE).IsEmpty());
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// Two copies of the program hand files of the same names over, one right
// after the other, before either started program has read its file: each
// program receives the file of its own copy with what that copy wrote.
TEST_F(HandOverFile, TwoCopiesHandingOverAtOnceEachHandTheirOwnFile) {
    HandOverCopy first;
    HandOverCopy second;
    ASSERT_TRUE(first.WaitUntilReady());
    ASSERT_TRUE(second.WaitUntilReady());
    ASSERT_NE(first.folder, second.folder);
    for (const char* name : {HANDOVER_MESH_FILE, HANDOVER_SCAN_FILE, "scan.vek"}) {
        const std::string firstFile = first.Hand(name);
        const std::string secondFile = second.Hand(name);
        ASSERT_FALSE(firstFile.empty()) << name;
        ASSERT_FALSE(secondFile.empty()) << name;
        EXPECT_NE(firstFile, secondFile);
        EXPECT_EQ(fs::path(firstFile).filename(), name);
        EXPECT_EQ(fs::path(secondFile).filename(), name);
        ASSERT_GT(first.StartSibling(), 0) << name;
        ASSERT_GT(second.StartSibling(), 0) << name;
        EXPECT_EQ(first.ReleaseSibling(), "received " + firstFile + "\t" + first.Content());
        EXPECT_EQ(second.ReleaseSibling(), "received " + secondFile + "\t" + second.Content());
    }
    EXPECT_TRUE(first.End());
    EXPECT_TRUE(second.End());
}

// A copy hands a file over and starts its sibling program; the user closes
// the copy (or it is killed) and goes on working in the sibling while
// another copy starts and ends, each removing the folders of ended copies.
// The sibling then still reads and writes its file at its path; once the
// sibling has ended, its file goes. So too when the sibling's watcher was
// killed before: the file goes then with the first clean-up after the
// sibling has ended.
TEST_F(HandOverFile, StaysWhileItsProgramRunsWhateverCopiesStartOrEnd) {
    for (const bool watcherKilled : {false, true}) {
        for (const bool killed : {false, true}) {
            HandOverCopy handing;
            ASSERT_TRUE(handing.WaitUntilReady());
            const std::string file = handing.Hand(HANDOVER_MESH_FILE);
            ASSERT_FALSE(file.empty());
            const int sibling = handing.StartSibling();
            ASSERT_GT(sibling, 0);
            const ProcessEnd program(sibling);
            const ProcessEnd watcher(WatcherOf(sibling));
            ASSERT_TRUE(program.IsKnown());
            ASSERT_TRUE(watcher.IsKnown());
            if (watcherKilled) {
                ASSERT_EQ(kill(watcher.Pid(), SIGKILL), 0);
                ASSERT_TRUE(watcher.Wait());
            }
            ASSERT_TRUE(killed ? handing.Die() : handing.End());
            HandOverCopy next;
            ASSERT_TRUE(next.WaitUntilReady());
            ASSERT_TRUE(next.End());
            RemoveEndedTempFolders(); // this copy's clean-up
            EXPECT_FALSE(fs::exists(handing.folder)) << "the ended copy's own folder went";

            EXPECT_EQ(handing.ReleaseSibling(), "received " + file + "\t" + handing.Content())
                << watcherKilled << killed;
            ASSERT_TRUE(program.Wait());
            if (watcherKilled) {
                EXPECT_TRUE(fs::exists(file)) << "no clean-up has run since" << killed;
                RemoveEndedTempFolders();
            } else {
                ASSERT_TRUE(watcher.Wait());
            }
            EXPECT_FALSE(fs::exists(fs::path(file).parent_path())) << watcherKilled << killed;
        }
    }
}

// A file that no program took goes with the copy that made it: at once when
// the copy ends, with the next clean-up when it was killed.
TEST_F(HandOverFile, ThatNoProgramTookGoesWithItsCopy) {
    for (const bool killed : {false, true}) {
        HandOverCopy handing;
        ASSERT_TRUE(handing.WaitUntilReady());
        const std::string file = handing.Hand(HANDOVER_MESH_FILE);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(killed ? handing.Die() : handing.End());
        EXPECT_EQ(fs::exists(file), killed);
        RemoveEndedTempFolders();
        EXPECT_FALSE(fs::exists(fs::path(file).parent_path())) << killed;
    }
}

// A sibling may hand its file on and end at once: a launcher script that
// starts the real program in the background and ends, or a program that
// passes the file to its copy already running and ends. The file stays
// while the copy that handed it over runs, whatever other copies start or
// end, so the process that took it on reads and writes it; once the handing
// copy has ended too, the file goes with its folder.
TEST_F(HandOverFile, StaysWhileTheHandingCopyRunsAfterItsProgramHandedItOn) {
    const std::string standIn = HandOverCopy::StandIn();
    const struct {
        const char* what;
        bool passOn; // else through the launcher
    } cases[] = {{"launcher", false}, {"passed on", true}};
    for (const auto& c : cases) {
        SiblingChannel user; // of the process the file is handed on to
        const std::string launcher = folder / "launcher";
        std::ofstream(launcher) << "#!/bin/sh\nSKAVO_SIBLING_CHANNEL='" << user.Folder() << "' '"
                                << standIn << "' \"$1\" &\n"
                                << "head -c 1 \"$SKAVO_SIBLING_CHANNEL/go\" > /dev/null\n"
                                << "echo launched > \"$SKAVO_SIBLING_CHANNEL/report\"\n";
        fs::permissions(launcher, fs::perms::owner_all);
        std::optional<ChildProcess> running; // the sibling's copy running already
        if (c.passOn) {
            const ScopedEnv channel({{"SKAVO_SIBLING_CHANNEL", user.Folder().c_str()}});
            running.emplace(standIn);
            ASSERT_TRUE(running->IsStarted());
        }
        const ScopedEnv passOn(
            {{"SKAVO_SIBLING_PASS_ON", c.passOn ? user.PassPipe().c_str() : nullptr}});
        HandOverCopy handing;
        ASSERT_TRUE(handing.WaitUntilReady());
        const std::string file = handing.Hand(HANDOVER_SCAN_FILE);
        ASSERT_FALSE(file.empty());
        const int started = handing.StartSibling(c.passOn ? standIn : launcher);
        ASSERT_GT(started, 0) << c.what;
        const ProcessEnd watcher(WatcherOf(started));
        ASSERT_TRUE(watcher.IsKnown()) << c.what;
        EXPECT_EQ(handing.ReleaseSibling(), c.passOn ? "passed " + file : "launched");
        ASSERT_TRUE(watcher.Wait()) << "the started program has ended";
        HandOverCopy next;
        ASSERT_TRUE(next.WaitUntilReady());
        ASSERT_TRUE(next.End());
        RemoveEndedTempFolders(); // this copy's clean-up

        EXPECT_EQ(user.Release(), "received " + file + "\t" + handing.Content()) << c.what;
        ASSERT_TRUE(handing.End());
        EXPECT_FALSE(fs::exists(fs::path(file).parent_path())) << c.what;
        if (running) {
            EXPECT_EQ(running->Wait(), 0);
        }
    }
}

} // namespace
