// The user dragging a frame's border: the window manager resizes the frame
// while the mouse button is held on its border, out of the program's sight.
// The frame hears the drag begin at the first such size and end when the
// button comes up; sizes the program sets, and the window manager's sizes
// without a held button (a maximise), are no drag.
#include "UiTestSupport.h"

#include "platform/core/threads/Wait.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/qt/FrameSizing.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The button as the test holds it on the window manager's border.
std::atomic<bool> g_buttonHeld{false};

class SizingFrame : public CFrameWnd {
public:
    std::vector<std::string> heard;

protected:
    void OnEnterSizeMove() override { heard.push_back("enter"); }
    void OnExitSizeMove() override { heard.push_back("exit"); }
};

class FrameSizingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::SetPointerButtonQuery([] { return g_buttonHeld.load(); });
        frame = new SizingFrame;
        ASSERT_TRUE(frame->LoadFrame(700, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        frame->MoveWindow(0, 0, 400, 300);
        frame->ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    void TearDown() override {
        frame->DestroyWindow();
        ui::SetPointerButtonQuery(nullptr);
        g_buttonHeld = false;
    }
    // The window manager gives the frame a new width, as at each step of a drag.
    void SizeBySystem(int width) {
        QWidget* widget = ui::WidgetOf(frame);
        widget->windowHandle()->resize(width, widget->height());
        EXPECT_TRUE(PumpMessagesUntil([widget, width] { return widget->width() == width; }, 10000))
            << width;
    }

    SizingFrame* frame = nullptr;
};

TEST_F(FrameSizingTest, ADragOfTheBorderBeginsAtItsFirstSizeAndEndsWithTheButton) {
    g_buttonHeld = true;
    SizeBySystem(420);
    SizeBySystem(440);
    EXPECT_EQ(frame->heard, (std::vector<std::string>{"enter"}));
    g_buttonHeld = false;
    EXPECT_TRUE(PumpMessagesUntil([this] { return frame->heard.size() == 2; }, 10000));
    EXPECT_EQ(frame->heard, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(FrameSizingTest, SizesTheProgramSetsOrTheSystemSetsWithoutAHeldButtonAreNoDrag) {
    g_buttonHeld = true;
    frame->MoveWindow(0, 0, 450, 320);
    QApplication::processEvents();
    g_buttonHeld = false;
    SizeBySystem(470);
    QApplication::processEvents();
    EXPECT_TRUE(frame->heard.empty());
}

} // namespace
