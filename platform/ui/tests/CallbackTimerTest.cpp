// The GUI thread's callback timer: one call after the delay, a restart
// replacing the pending call, and no call after Stop or destruction.
#include "UiTestSupport.h"

#include "platform/ui/windows/CallbackTimer.h"
#include "platform/ui/windows/GuiThread.h"

#include <memory>

namespace {

using CallbackTimerTest = UiTest;

TEST_F(CallbackTimerTest, CallsOnceAfterTheDelay) {
    CCallbackTimer timer;
    int calls = 0;
    timer.Start(20, [&] { ++calls; });
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(calls, 0) << "not before the messages are processed";
    EXPECT_TRUE(PumpMessagesUntil([&] { return calls == 1; }, 2000));
    PumpMessagesUntil([] { return false; }, 60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer.IsActive());
}

TEST_F(CallbackTimerTest, ARestartReplacesThePendingCall) {
    CCallbackTimer timer;
    int first = 0, second = 0;
    timer.Start(30, [&] { ++first; });
    timer.Start(30, [&] { ++second; });
    EXPECT_TRUE(PumpMessagesUntil([&] { return second == 1; }, 2000));
    PumpMessagesUntil([] { return false; }, 60);
    EXPECT_EQ(first, 0);
    // The callback may start its own timer again.
    int chained = 0;
    timer.Start(5, [&] {
        if (++chained < 3) {
            timer.Start(5, [&] { ++chained; });
        }
    });
    EXPECT_TRUE(PumpMessagesUntil([&] { return chained == 2; }, 2000));
}

TEST_F(CallbackTimerTest, StopAndDestructionCancelTheCall) {
    int calls = 0;
    CCallbackTimer stopped;
    stopped.Start(10, [&] { ++calls; });
    stopped.Stop();
    EXPECT_FALSE(stopped.IsActive());
    {
        auto gone = std::make_unique<CCallbackTimer>();
        gone->Start(10, [&] { ++calls; });
    }
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
}

} // namespace
