// The sibling-program commands: the hand-over file each program receives,
// the checks before it, and the clean-up when writing or starting fails. A
// small script stands in for the program and copies the file it is given.
#include "app/shell/SiblingLauncher.h"
#include "app/shell/tests/ExportTestDocument.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/FileArrival.h"
#include "platform/core/tests/ProcessEnd.h"
#include "platform/core/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using exporttest::OutputFolder;

class SiblingLauncherTest : public ::testing::Test {
protected:
    SiblingLauncherTest() {
        SetResourceLanguage("en");
        doc.OnNewDocument();
        doc.SetTitle("scan.vkj");
        // A sibling that copies the file it is given (its one argument) and
        // then notes the arguments, which appear at once (written aside and
        // renamed), then ends.
        program = folder / "sibling";
        const std::string args = folder / "args";
        std::ofstream(program) << "#!/bin/sh\ncp \"$1\" '" << (folder / "received")
                               << "'\nprintf '%s\\n' \"$#\" \"$1\" > '" << args << ".part'\nmv '"
                               << args << ".part' '" << args << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    BOOL Run(LINK_APP app) {
        CSiblingLauncher launcher(doc, apps, [this](BOOL b) { busy.push_back(b); });
        const BOOL started = launcher.Run(app);
        handOver = launcher.GetHandOverPath().GetString();
        return started;
    }
    // What the program received, once it has run (empty after a minute):
    // its copy is complete when the arguments appear.
    std::string Received() {
        WaitForFile(folder / "args");
        return ReadBytes(folder / "received");
    }

    OutputFolder folder;
    OutputFolder temp;
    ScopedEnv env{{"TMPDIR", temp.path().c_str()}};
    CTestDocumentHost host;
    CSkavoDoc doc;
    CLinkAppInfo apps;
    ScriptedMessageBox boxes;
    std::string program;
    std::string handOver;
    std::vector<BOOL> busy;
};

TEST(SiblingHandOverName, ComesFromTheFlagOrTheDocumentTitle) {
    const struct {
        LINK_APP app;
        BOOL flag;
        const char* title;
        const char* name;
    } cases[] = {
        {LINK_APP_FRAVEN_PLAYER, TRUE, "scan.vkj", "$TEMP$.Q3D"},
        {LINK_APP_FRAVEN_PLAYER, FALSE, "scan.vkj", "$fraven$.dxf"},
        {LINK_APP_RELIEF_CARVER, TRUE, "scan.vkj", "scan.vek"},
        {LINK_APP_RELIEF_CARVER, TRUE, "scan", "scan.vek"},
        {LINK_APP_RELIEF_CARVER, TRUE, "part.final.vkj", "part.final.vek"},
        {LINK_APP_RELIEF_CARVER, TRUE, "../../etc/evil.vkj", "evil.vek"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiblingHandOverName(c.app, c.flag, c.title), c.name) << c.title;
}

TEST_F(SiblingLauncherTest, ReliefCarverReceivesTheTitlesTextStreamOfVersion303) {
    AddPlaneScan(doc);
    AddMeshInMeshMode(doc); // the scan objects are handed over all the same
    apps.m_strPath[LINK_APP_RELIEF_CARVER] = program.c_str();
    ASSERT_TRUE(Run(LINK_APP_RELIEF_CARVER)) << boxes.LastText();
    EXPECT_EQ(std::filesystem::path(handOver).filename(), "scan.vek");
    // A folder of its own in the user's private folder (under the test's
    // own), which the program's watcher holds while the program runs.
    EXPECT_EQ(std::filesystem::path(handOver).parent_path().parent_path(), GetPrivateTempFolder());
    EXPECT_EQ(std::filesystem::path(handOver).parent_path().parent_path().parent_path(),
              temp.path());
    const std::string received = Received();
    EXPECT_NE(received.find("\r\nASCII\r\nVersion=303\r\n"), std::string::npos) << received;
    EXPECT_EQ(ReadBytes(folder / "args"), "1\n" + handOver + "\n");
    EXPECT_EQ(busy, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SiblingLauncherTest, FravenPlayerReceivesTrx3DOrDxfByItsFlag) {
    AddMeshInMeshMode(doc);
    apps.m_strPath[LINK_APP_FRAVEN_PLAYER] = program.c_str();
    for (BOOL flag : {TRUE, FALSE}) {
        std::filesystem::remove(folder / "args");
        apps.m_bVersionOK[LINK_APP_FRAVEN_PLAYER] = flag;
        ASSERT_TRUE(Run(LINK_APP_FRAVEN_PLAYER)) << boxes.LastText();
        EXPECT_EQ(std::filesystem::path(handOver).filename(), flag ? "$TEMP$.Q3D" : "$fraven$.dxf");
        const std::string received = Received();
        EXPECT_EQ(received.find("SECTION") != std::string::npos, !flag) << flag;
        EXPECT_FALSE(received.empty());
    }
}

TEST_F(SiblingLauncherTest, MissingProgramSaysCantFindAndWritesNothing) {
    AddLineScan(doc);
    const struct {
        LINK_APP app;
        const char* text;
    } cases[] = {{LINK_APP_FRAVEN_PLAYER, "Can't find FRAVEN Player"},
                 {LINK_APP_MESH_TAILOR, "Can't find Mesh Tailor"},
                 {LINK_APP_RELIEF_CARVER, "Can't find Relief Carver"}};
    for (const auto& c : cases) {
        for (const std::string& path : {std::string(), folder / "absent", folder.path().string()}) {
            boxes.Clear();
            busy.clear();
            apps.m_strPath[c.app] = path.c_str();
            EXPECT_FALSE(Run(c.app));
            EXPECT_EQ(boxes.LastText(), c.text) << path;
            EXPECT_TRUE(handOver.empty());
            // Mesh Tailor shows no wait state before its checks pass.
            const std::vector<BOOL> expected = c.app == LINK_APP_MESH_TAILOR
                                                   ? std::vector<BOOL>{}
                                                   : std::vector<BOOL>{TRUE, FALSE};
            EXPECT_EQ(busy, expected);
        }
    }
}

TEST_F(SiblingLauncherTest, VersionGatesStopReliefCarverAndMeshTailor) {
    AddLineScan(doc);
    apps.m_strPath[LINK_APP_RELIEF_CARVER] = program.c_str();
    apps.m_strPath[LINK_APP_MESH_TAILOR] = program.c_str();
    apps.m_bVersionOK[LINK_APP_RELIEF_CARVER] = 0;
    apps.m_bVersionOK[LINK_APP_MESH_TAILOR] = 0;
    EXPECT_FALSE(Run(LINK_APP_RELIEF_CARVER));
    EXPECT_EQ(boxes.LastText(),
              "Relief Carver version 1.7 or later is required to run this program.");
    EXPECT_FALSE(Run(LINK_APP_MESH_TAILOR));
    EXPECT_EQ(boxes.LastText(),
              "Mesh Tailor version 2.0 or later is required to run this program.");
    EXPECT_TRUE(handOver.empty());
}

TEST_F(SiblingLauncherTest, WriterFailureDeletesTheHandOverFile) {
    // An empty document: the writers have nothing to write and say so.
    apps.m_strPath[LINK_APP_FRAVEN_PLAYER] = program.c_str();
    apps.m_strPath[LINK_APP_MESH_TAILOR] = program.c_str();
    for (LINK_APP app : {LINK_APP_FRAVEN_PLAYER, LINK_APP_MESH_TAILOR}) {
        boxes.Clear();
        EXPECT_FALSE(Run(app));
        EXPECT_FALSE(handOver.empty());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(handOver).parent_path()))
            << handOver;
        EXPECT_FALSE(boxes.Calls().empty()); // the writer's own message
    }
    // Nothing was started: a program is started before Run returns, and
    // runs (with its watcher) or has already noted its arguments.
    EXPECT_TRUE(ProcessesWithArgument(program).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "args"));
}

TEST_F(SiblingLauncherTest, FailedStartSaysCantFindAndDeletesTheFile) {
    AddPlaneScan(doc);
    // A file that exists but cannot be run.
    const std::string notProgram = folder / "not-a-program";
    std::ofstream(notProgram) << "text";
    std::filesystem::permissions(notProgram, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
    apps.m_strPath[LINK_APP_RELIEF_CARVER] = notProgram.c_str();
    EXPECT_FALSE(Run(LINK_APP_RELIEF_CARVER));
    EXPECT_EQ(boxes.LastText(), "Can't find Relief Carver");
    EXPECT_FALSE(handOver.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(handOver).parent_path()));
}

// Each run hands a file of its own over, at a new path, so a program still
// reading the file of an earlier run keeps it as it was.
TEST_F(SiblingLauncherTest, EachRunHandsOverAFileOfItsOwn) {
    AddPlaneScan(doc);
    apps.m_strPath[LINK_APP_RELIEF_CARVER] = program.c_str();
    ASSERT_TRUE(Run(LINK_APP_RELIEF_CARVER));
    const std::string first = handOver;
    ASSERT_TRUE(Run(LINK_APP_RELIEF_CARVER));
    EXPECT_NE(handOver, first);
    EXPECT_EQ(std::filesystem::path(handOver).filename(), "scan.vek");
}

} // namespace
