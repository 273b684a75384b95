// The system menu of top-level windows: which windows have one, and what
// greying its Close does: the window manager is asked to offer no close
// (the toolkit window loses its close button) and a close request that
// still arrives never reaches the window; enabling it or reverting the menu
// gives both back.
#include "UiTestSupport.h"

#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/frames/SystemMenu.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QWidget>

namespace {

// Counts the close requests that reach it and keeps its window.
class CCloseCounter : public CWnd {
public:
    int closes = 0;

protected:
    void OnClose() override { ++closes; }
};

class SystemMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_window.Create("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                    CRect(20, 20, 220, 120), nullptr));
    }
    void TearDown() override { m_window.DestroyWindow(); }

    bool CloseButtonShown() {
        return ui::WidgetOf(&m_window)->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    }
    // A close request as the window manager's close button makes it.
    void RequestClose() { ui::WidgetOf(&m_window)->close(); }

    CCloseCounter m_window;
};

TEST_F(SystemMenuTest, OnlyTopLevelWindowsWithTheStyleHaveOne) {
    CMenu* menu = GetSystemMenu(&m_window, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(&m_window, FALSE), menu) << "one menu per window";
    EXPECT_EQ(menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND), UINT{MF_ENABLED});
    EXPECT_NE(menu->GetMenuState(SC_MOVE, MF_BYCOMMAND), MENU_ITEM_NONE);

    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, WS_CHILD | WS_SYSMENU, CRect(0, 0, 10, 10), &m_window));
    EXPECT_EQ(GetSystemMenu(&child, FALSE), nullptr);
    CWnd plain;
    ASSERT_TRUE(plain.Create("Plain", WS_POPUP | WS_CAPTION, CRect(0, 0, 50, 50), nullptr));
    EXPECT_EQ(GetSystemMenu(&plain, FALSE), nullptr);
    plain.DestroyWindow();
    CWnd none;
    EXPECT_EQ(GetSystemMenu(&none, FALSE), nullptr);
}

TEST_F(SystemMenuTest, GreyedCloseWithdrawsTheCloseButtonAndRefusesCloseRequests) {
    RequestClose();
    ASSERT_EQ(m_window.closes, 1) << "a close request reaches an ordinary window";
    ASSERT_TRUE(CloseButtonShown());

    for (const UINT off : {MF_GRAYED, MF_DISABLED, MF_GRAYED | MF_DISABLED}) {
        CMenu* menu = GetSystemMenu(&m_window, FALSE);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | off), UINT{MF_ENABLED});
        EXPECT_FALSE(CloseButtonShown()) << off;
        EXPECT_TRUE(ui::WidgetOf(&m_window)->windowFlags().testFlag(Qt::WindowTitleHint))
            << "the title bar stays";
        EXPECT_TRUE(m_window.IsWindowVisible()) << "the window is not made again hidden";
        RequestClose();
        EXPECT_EQ(m_window.closes, 1) << "refused while Close is off (" << off << ")";

        EXPECT_EQ(menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_ENABLED), off);
        EXPECT_TRUE(CloseButtonShown());
        RequestClose();
        EXPECT_EQ(m_window.closes, 2) << off;
        m_window.closes = 1;
    }
}

TEST_F(SystemMenuTest, RevertingTheMenuEnablesCloseAgain) {
    GetSystemMenu(&m_window, FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    ASSERT_FALSE(CloseButtonShown());
    EXPECT_EQ(GetSystemMenu(&m_window, TRUE), nullptr);
    EXPECT_TRUE(CloseButtonShown());
    RequestClose();
    EXPECT_EQ(m_window.closes, 1);
    EXPECT_EQ(GetSystemMenu(&m_window, FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND),
              UINT{MF_ENABLED});
}

} // namespace
