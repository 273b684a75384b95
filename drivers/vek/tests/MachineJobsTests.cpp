// The machine actions of the 3D previews' handles against the simulated
// machine: one of each kind at a time, their markers set while they run,
// the Z-upper measurement's message to its dialog, and sessions that never
// mix the two kinds' commands on the line.
#include "DriverScanSteps.h"

#include "drivers/vek/MachineJobs.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/windows/GuiMessagePump.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class MachineJobs : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        ui::InstallGuiMessagePump();
        m_sim = std::make_unique<CVekSimulator>();
        ASSERT_TRUE(m_sim->Start());
        ASSERT_TRUE(m_drv.SelectIOPort(m_sim->SlavePath().c_str()));
        ASSERT_TRUE(AttachRecorder(m_drv, m_rec));
    }
    void TearDown() override {
        EXPECT_TRUE(WaitUntilIdle());
        ClearScanState();
    }
    static bool WaitUntilIdle() { return WaitUntilNoMachineJob(60000); }
    // The position of the command in the machine's log, from index from on.
    size_t Find(const std::string& command, size_t from = 0) const {
        const std::vector<std::string> commands = m_sim->Commands();
        const auto it =
            std::find(commands.begin() + static_cast<long>(from), commands.end(), command);
        return static_cast<size_t>(it - commands.begin());
    }

    std::unique_ptr<CVekSimulator> m_sim;
    ScanRecorder m_rec;
    CVEKDrv m_drv;
};

TEST_F(MachineJobs, OneOfEachKindAtATimeAndTheirSessionsDoNotMix) {
    std::unique_lock<std::mutex> machineBusy(MachineSessionMutex());
    const int corner[3] = {30, 40, 500};
    ASSERT_TRUE(StartZUpperJob(m_drv, nullptr, 0, 11, 12, 450));
    ASSERT_TRUE(StartIdentifyJob(m_drv, 0, corner));
    // Both wait for the machine: their markers are set and a second request
    // of either kind is refused.
    EXPECT_NE(g_pZUpperJob.load(), nullptr);
    EXPECT_NE(g_pIdentifyJob.load(), nullptr);
    EXPECT_TRUE(IsMachineJobRunning());
    EXPECT_FALSE(StartZUpperJob(m_drv, nullptr, 0, 1, 2, 3));
    EXPECT_FALSE(StartIdentifyJob(m_drv, 0, corner));
    machineBusy.unlock();

    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(g_pZUpperJob.load(), nullptr);
    EXPECT_EQ(g_pIdentifyJob.load(), nullptr);
    // Each action's height and move follow each other on the line.
    const size_t limit = Find("H11,12;");
    const size_t move = Find("M30,40;");
    const std::vector<std::string> commands = m_sim->Commands();
    ASSERT_LT(limit, commands.size());
    ASSERT_LT(move, commands.size());
    ASSERT_GT(limit, 0u);
    ASSERT_GT(move, 0u);
    EXPECT_EQ(commands[limit - 1].front(), 'Z') << "the Z-upper height just before";
    EXPECT_EQ(commands[move - 1].front(), 'Z') << "the move's height just before";
    EXPECT_NE(limit - 1, move) << "no command of the other action in between";
    EXPECT_NE(move - 1, limit);
    EXPECT_EQ(m_sim->CountCommand("H1,2;"), 0) << "the refused request never ran";

    // Afterwards each kind can run again.
    ASSERT_TRUE(StartIdentifyJob(m_drv, 0, corner));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(m_sim->WaitForCommand("M30,40;", 2, 2000));
}

TEST_F(MachineJobs, ZUpperMeasurementTellsItsDialogWhenDone) {
    CDialog dialog;
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 50 20\n", t, error)) << error;
    dialog.SetTemplate(t);
    ASSERT_TRUE(dialog.Create(0));
    int done = 0;
    dialog.SetMessageHandler(WM_ZUPPER_DONE, [&](WPARAM, LPARAM) {
        ++done;
        return LRESULT{0};
    });
    ASSERT_TRUE(StartZUpperJob(m_drv, dialog.GetSafeHwnd(), 0, 60, 70, 450));
    CEvent never;
    for (int i = 0; i < 100 && done == 0; ++i) {
        WaitPumpingMessages(never.m_hObject, 20);
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_sim->CountCommand("H60,70;"), 1);
    ASSERT_TRUE(WaitUntilIdle());
    dialog.DestroyWindow();
}

TEST_F(MachineJobs, AMachineThatCannotBeOpenedEndsTheJobSilently) {
    CVEKDrv unconnected; // no port selected: Open fails
    const int corner[3] = {1, 2, 3};
    ASSERT_TRUE(StartIdentifyJob(unconnected, 0, corner));
    ASSERT_TRUE(StartZUpperJob(unconnected, nullptr, 0, 1, 2, 3));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(m_sim->CountCommand("M1,2;"), 0);
}

} // namespace
