// The command guard: nested guards, on any thread, keep commands away until
// the last one ends.
#include "app/shell/CmdMsgEnabler.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(CmdMsgEnabler, CommandsComeBackWhenTheLastGuardEnds) {
    // Commands start enabled only if no earlier test left a guard alive.
    EXPECT_TRUE(CCmdMsgEnabler::AreCommandsEnabled());
    auto outer = std::make_unique<CCmdMsgEnabler>();
    EXPECT_FALSE(CCmdMsgEnabler::AreCommandsEnabled());
    {
        CCmdMsgEnabler inner;
        EXPECT_FALSE(CCmdMsgEnabler::AreCommandsEnabled());
    }
    EXPECT_FALSE(CCmdMsgEnabler::AreCommandsEnabled()) << "the outer guard still holds";
    outer.reset();
    EXPECT_TRUE(CCmdMsgEnabler::AreCommandsEnabled());
}

TEST(CmdMsgEnabler, AGuardOnAWorkerOverlapsOneOnTheGuiThread) {
    auto gui = std::make_unique<CCmdMsgEnabler>();
    std::unique_ptr<CCmdMsgEnabler> worker;
    std::thread([&worker] { worker = std::make_unique<CCmdMsgEnabler>(); }).join();
    gui.reset();
    // Only the guard made on the worker thread remains, yet commands stay off. The guards share
    // one count across threads, not one count per thread.
    EXPECT_FALSE(CCmdMsgEnabler::AreCommandsEnabled());
    std::thread([&worker] { worker.reset(); }).join();
    EXPECT_TRUE(CCmdMsgEnabler::AreCommandsEnabled());
}

} // namespace

namespace {

TEST(CmdMsgEnabler, TheGateClosesWithTheFirstGuardAndOpensWithTheLast) {
    std::vector<BOOL> calls;
    // The gate callback records every state it is told, in order.
    CCmdMsgEnabler::SetCommandGate([&calls](BOOL bEnabled) { calls.push_back(bEnabled); });
    ASSERT_EQ(calls, std::vector<BOOL>{TRUE}) << "a new gate learns the state at once";
    {
        CCmdMsgEnabler outer;
        CCmdMsgEnabler inner;
        // Two nested guards add a single FALSE, not two: the gate hears only changes of the
        // overall state.
        EXPECT_EQ(calls, (std::vector<BOOL>{TRUE, FALSE}));
    }
    EXPECT_EQ(calls, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
    // The gate is removed while calls is still alive, so later guards cannot reach the captured
    // vector.
    CCmdMsgEnabler::SetCommandGate(nullptr);
    { CCmdMsgEnabler unwatched; }
    EXPECT_EQ(calls.size(), 3u) << "a removed gate hears nothing";
}

} // namespace
