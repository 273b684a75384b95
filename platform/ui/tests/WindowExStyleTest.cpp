// Extended styles: a top-level window becomes a tool window and back, keeping
// its owner, place and visibility; child windows have no such style.
#include "platform/ui/windows/WindowExStyle.h"
#include "UiTestSupport.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QWidget>
#include <QWindow>

namespace {

// Derives from UiTest so that a Qt application exists before any window is made.
class WindowExStyleTest : public UiTest {};

TEST_F(WindowExStyleTest, ATopLevelWindowBecomesAToolWindowAndBack) {
    CWnd owner;
    ASSERT_TRUE(
        owner.Create("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr));
    CWnd tool;
    ASSERT_TRUE(
        tool.Create("Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(40, 30, 200, 120), &owner));
    // A popup made without extended styles reports 0.
    EXPECT_EQ(GetWindowStyleEx(&tool), 0u);
    // ModifyWindowStyleEx takes the bits to remove, then the bits to add; here it adds
    // WS_EX_TOOLWINDOW.
    EXPECT_TRUE(ModifyWindowStyleEx(&tool, 0, WS_EX_TOOLWINDOW));
    EXPECT_EQ(GetWindowStyleEx(&tool), WS_EX_TOOLWINDOW);
    QWidget* widget = ui::WidgetOf(&tool);
    // The widget's window type becomes Qt::Tool, while its visibility, owner, transient parent and
    // title all survive the change.
    EXPECT_EQ(widget->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(tool.IsWindowVisible());
    EXPECT_EQ(tool.GetOwner(), &owner);
    ASSERT_NE(widget->windowHandle(), nullptr);
    EXPECT_EQ(widget->windowHandle()->transientParent(), ui::WidgetOf(&owner)->windowHandle());
    EXPECT_EQ(tool.GetWindowText(), "Tool");

    // Removing the bit returns the style to 0 and keeps the window shown.
    EXPECT_TRUE(ModifyWindowStyleEx(&tool, WS_EX_TOOLWINDOW, 0));
    EXPECT_EQ(GetWindowStyleEx(&tool), 0u);
    EXPECT_TRUE(tool.IsWindowVisible());
    owner.DestroyWindow();
}

TEST_F(WindowExStyleTest, ChildrenAndWindowsNotMadeRefuse) {
    CWnd parent;
    ASSERT_TRUE(parent.Create("Parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent));
    // A child window refuses the change, returning false and keeping style 0.
    EXPECT_FALSE(ModifyWindowStyleEx(&child, 0, WS_EX_TOOLWINDOW));
    EXPECT_EQ(GetWindowStyleEx(&child), 0u);
    CWnd none;
    // A CWnd that was never created has no window, so it refuses too.
    EXPECT_FALSE(ModifyWindowStyleEx(&none, 0, WS_EX_TOOLWINDOW));
    EXPECT_EQ(GetWindowStyleEx(&none), 0u);
    parent.DestroyWindow();
}

} // namespace
