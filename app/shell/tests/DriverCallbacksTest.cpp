// The driver callbacks: each sends its scan message from the driver's thread
// to the main view and returns what the view answered.
#include "app/shell/DriverCallbacks.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// One message as the view's handler received it, kept in arrival order.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DriverCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        ASSERT_TRUE(m_view.Create("view", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr));
        // Each handler records the message and returns m_answer as the view's reply. For
        // WM_ESTIMATEMEMORY it also treats wParam as the estimate record's address and writes 77
        // into it.
        for (UINT message : {WM_SCANBEGIN, WM_SCANEND, WM_SCANLINE, WM_ESTIMATEMEMORY}) {
            m_view.SetMessageHandler(message, [this, message](WPARAM wParam, LPARAM lParam) {
                m_received.push_back({message, wParam, lParam});
                if (message == WM_ESTIMATEMEMORY)
                    reinterpret_cast<tagMEM_ESTIMATE*>(wParam)->nKBytes = 77;
                return static_cast<LRESULT>(m_answer);
            });
        }
        // Points the callbacks at this view. TearDown clears the target before destroying the
        // window, so no callback sends to a dead handle.
        SetDriverCallbackTarget(m_view.m_hWnd);
    }
    void TearDown() override {
        SetDriverCallbackTarget(nullptr);
        m_view.DestroyWindow();
    }

    // Calls fn on a driver thread while the GUI thread dispatches messages.
    int OnDriverThread(SCANNOTIFYPROC fn, intptr_t arg) {
        std::atomic<bool> done{false};
        int result = 0;
        std::thread driver([&] {
            result = fn(arg);
            done = true;
        });
        // The GUI thread must pump while the driver thread waits, because the callback's message
        // is handled here; the wait gives up at the 10000 limit.
        EXPECT_TRUE(PumpMessagesUntil([&] { return done.load(); }, 10000));
        driver.join();
        return result;
    }

    CWnd m_view;
    std::vector<Received> m_received;
    int m_answer = 0;
};

TEST_F(DriverCallbacksTest, RecordNamesTheFourCallbacks) {
    const tagDRV_CALLBACKS callbacks = MakeDriverCallbacks();
    EXPECT_EQ(callbacks.nReserved, 0);
    EXPECT_EQ(callbacks.pfnScanBegin, &ScanBeginCallback);
    EXPECT_EQ(callbacks.pfnScanEnd, &ScanEndCallback);
    EXPECT_EQ(callbacks.pfnScanLine, &ScanLineCallback);
    EXPECT_EQ(callbacks.pfnEstimateMemory, &EstimateMemoryCallback);
}

TEST_F(DriverCallbacksTest, EachEventReachesTheViewWithItsValue) {
    m_answer = -1;
    EXPECT_EQ(OnDriverThread(ScanBeginCallback, 3), -1) << "the view refuses the scan";
    EXPECT_EQ(OnDriverThread(ScanLineCallback, 120), -1) << "the view aborts the scan";
    // ScanEndCallback returns 0 although the view answers -1.
    EXPECT_EQ(OnDriverThread(ScanEndCallback, 1), 0) << "the end's answer is not passed on";
    tagMEM_ESTIMATE estimate = {10, 20, 0};
    m_answer = 0;
    EXPECT_EQ(OnDriverThread(EstimateMemoryCallback, reinterpret_cast<intptr_t>(&estimate)), 0);
    EXPECT_EQ(estimate.nKBytes, 77);

    ASSERT_EQ(m_received.size(), 4u);
    // Listed in the order the callbacks were called above. Each message carries the callback's
    // argument in wParam and 0 in lParam.
    const UINT messages[] = {0x466, 0x468, 0x467, 0x46D};
    const WPARAM values[] = {3, 120, 1, reinterpret_cast<WPARAM>(&estimate)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_received[i].message, messages[i]);
        EXPECT_EQ(m_received[i].wParam, values[i]);
        EXPECT_EQ(m_received[i].lParam, 0);
    }
}

TEST_F(DriverCallbacksTest, WithoutATargetTheCallbacksAnswerZero) {
    // With the target cleared, the callbacks send nothing and answer 0 whatever m_answer holds.
    SetDriverCallbackTarget(nullptr);
    m_answer = -1;
    EXPECT_EQ(OnDriverThread(ScanBeginCallback, 0), 0);
    EXPECT_TRUE(m_received.empty());
}

} // namespace
