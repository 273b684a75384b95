#include "document/export/ExportHandOver.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/HandOverCopy.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace exporttest;
namespace fs = std::filesystem;

namespace {

class HandOverFile : public ::testing::Test {
protected:
    HandOverFile() : env({{"TMPDIR", folder.path().c_str()}}) {}

    // Where a hand-over file of that name belongs: this copy's own folder.
    std::string Expected(const char* name) const { return GetCopyTempFolder() + "/" + name; }
    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    OutputFolder folder;
    ScopedEnv env;
    ScriptedMessageBox boxes;
};

TEST_F(HandOverFile, IsANewEmptyFileOfTheUserInThisCopysFolder) {
    for (const char* name : {HANDOVER_MESH_FILE, HANDOVER_SCAN_FILE}) {
        const CString path = ReserveHandOverFile(name);
        ASSERT_EQ(std::string(path), Expected(name));
        EXPECT_EQ(std::string(path).rfind(folder.path().string() + "/", 0), 0u) << path;
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(std::string(path))));
        EXPECT_EQ(fs::file_size(std::string(path)), 0u);
        EXPECT_EQ(fs::status(std::string(path)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(HandOverFile, ReplacesALeftoverFileAndNeverWritesThroughALink) {
    const std::string path = Expected(HANDOVER_SCAN_FILE);
    WriteText(path, "left from the last hand-over");
    ASSERT_EQ(std::string(ReserveHandOverFile(HANDOVER_SCAN_FILE)), path);
    EXPECT_EQ(ReadBytes(path), "");

    const std::string target = folder / "someone-elses-file";
    WriteText(target, "keep me");
    fs::remove(path);
    fs::create_symlink(target, path);
    ASSERT_EQ(std::string(ReserveHandOverFile(HANDOVER_SCAN_FILE)), path);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(path)));
    EXPECT_EQ(ReadBytes(target), "keep me");
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(HandOverFile, NameTakenByAFolderIsReportedAndGivesNoPath) {
    fs::create_directory(Expected(HANDOVER_MESH_FILE));
    EXPECT_TRUE(ReserveHandOverFile(HANDOVER_MESH_FILE).IsEmpty());
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(fs::is_directory(Expected(HANDOVER_MESH_FILE)));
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
        EXPECT_EQ(fs::path(firstFile), fs::path(first.folder) / name);
        EXPECT_EQ(fs::path(secondFile), fs::path(second.folder) / name);
        EXPECT_EQ(first.StartSibling(), "received " + firstFile + "\t" + first.Content());
        EXPECT_EQ(second.StartSibling(), "received " + secondFile + "\t" + second.Content());
        // The started programs keep their files.
        EXPECT_EQ(ReadBytes(firstFile), first.Content());
        EXPECT_EQ(ReadBytes(secondFile), second.Content());
    }
    EXPECT_TRUE(first.End());
    EXPECT_TRUE(second.End());
}

} // namespace
