// The splash window: shown only when enabled, once; ended by a key or mouse
// press anywhere or by its timer.
#include "app/dialogs/SplashWnd.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

namespace {

// The splash window is held statically between tests.
class SplashWndTest : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureQtApplication(); }
    // Destroys any splash and disables the screen, so the next test starts with none shown and
    // none enabled.
    void TearDown() override {
        if (CSplashWnd* splash = CSplashWnd::GetSplash())
            splash->DestroyWindow();
        CSplashWnd::EnableSplashScreen(FALSE);
    }
};

// Nothing is shown until EnableSplashScreen(TRUE). The client area is 400 × 250. A second
// ShowSplashScreen keeps the same window and does not make a new one.
TEST_F(SplashWndTest, ShownOnceAtThePicturesSizeWhenEnabled) {
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr) << "not enabled";

    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* splash = CSplashWnd::GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsWindowVisible());
    CRect client;
    splash->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 400);
    EXPECT_EQ(client.Height(), 250);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplash(), splash);
}

// Every listed key or mouse press, in the client area or the frame, ends the splash and returns
// TRUE, so the press goes no further. Mouse moves and key releases return FALSE and leave the
// splash up.
TEST_F(SplashWndTest, PressesEndItAndAreUsedUp) {
    CSplashWnd::EnableSplashScreen(TRUE);
    for (UINT press : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN,
                       WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN}) {
        CSplashWnd::ShowSplashScreen(nullptr);
        ASSERT_NE(CSplashWnd::GetSplash(), nullptr);
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(WM_MOUSEMOVE));
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(WM_KEYUP));
        EXPECT_NE(CSplashWnd::GetSplash(), nullptr);
        EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(press)) << press;
        EXPECT_EQ(CSplashWnd::GetSplash(), nullptr) << press;
    }
    // With no splash up, even a key press returns FALSE.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(WM_KEYDOWN)) << "no splash: passed on";
}

// Pumps messages for up to three times SPLASH_TIME_MS. The splash's own timer must end it within
// that time.
TEST_F(SplashWndTest, TimerEndsIt) {
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::GetSplash(), nullptr);
    EXPECT_TRUE(
        PumpMessagesUntil([] { return CSplashWnd::GetSplash() == nullptr; }, SPLASH_TIME_MS * 3));
}

} // namespace
