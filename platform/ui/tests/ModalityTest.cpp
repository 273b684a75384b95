// Modal windows block their owner only: a modeless window of the program
// (the scan list, a progress dialog) stays usable while a modal dialog or a
// message box runs. And the GUI thread's waits: the pumping wait serves
// other threads, the sent-messages-only wait does not re-enter the window
// code, and a plain wait without time-out is a programming error.
#include "UiTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/GuiMessageBox.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

constexpr UINT WM_LOOK = WM_USER + 9;
constexpr int IDC_PRESS = 40;

DialogTemplate SmallTemplate() {
    return ParsedTemplate("dialog 0 0 100 40\n"
                          "style WS_POPUP|WS_CAPTION\n"
                          "control button 40 5 5 40 14 WS_CHILD|WS_VISIBLE \"Press\"\n");
}

// A modeless window that counts presses of its button.
class ToolDialog : public CDialog {
public:
    ToolDialog() { SetTemplate(SmallTemplate()); }
    int presses = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDC_PRESS) {
            ++presses;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

// A modal dialog that, once running, lets the test look around and ends.
class LookingDialog : public CDialog {
public:
    LookingDialog(CWnd* parent, std::function<void()> look)
        : CDialog(0, parent), m_look(std::move(look)) {
        SetTemplate(SmallTemplate());
    }

protected:
    BOOL OnInitDialog() override {
        SetMessageHandler(WM_LOOK, [this](WPARAM, LPARAM) {
            m_look();
            EndDialog(1106);
            return LRESULT{0};
        });
        PostMessage(WM_LOOK);
        return CDialog::OnInitDialog();
    }

private:
    std::function<void()> m_look;
};

class ModalityTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(frame.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200),
                                 nullptr));
        ASSERT_TRUE(tool.Create(0, &frame));
        tool.ShowWindow(SW_SHOW);
    }

    void PressToolButton() {
        QWidget* button = ui::WidgetOf(tool.GetDlgItem(IDC_PRESS));
        ClickAt(ui::WidgetOf(&tool), button->geometry().center());
    }

    CWnd frame;
    ToolDialog tool;
};

TEST_F(ModalityTest, ModalDialogDisablesItsOwnerOnly) {
    bool looked = false;
    LookingDialog modal(&frame, [&] {
        looked = true;
        EXPECT_FALSE(frame.IsWindowEnabled());
        EXPECT_TRUE(tool.IsWindowEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // Qt blocks no window itself
        PressToolButton();
        EXPECT_EQ(tool.presses, 1);
        EXPECT_EQ(modal.GetOwner(), &frame);
        EXPECT_TRUE(modal.IsWindowEnabled());
    });
    EXPECT_EQ(modal.DoModal(), 1106);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(frame.IsWindowEnabled());
}

TEST_F(ModalityTest, MessageBoxDisablesItsOwnerOnly) {
    CGuiMessageBox service;
    IMessageBoxService* previous = IMessageBoxService::Install(&service);
    bool looked = false;
    AnswerNextMessageBox([&](QMessageBox&) {
        looked = true;
        EXPECT_FALSE(frame.IsWindowEnabled());
        EXPECT_TRUE(tool.IsWindowEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        PressToolButton();
        return static_cast<int>(QMessageBox::Yes);
    });
    EXPECT_EQ(MessageBox(frame.m_hWnd, "Continue?", "Test", MB_YESNO), IDYES);
    EXPECT_TRUE(looked);
    EXPECT_EQ(tool.presses, 1);
    EXPECT_TRUE(frame.IsWindowEnabled());
    IMessageBoxService::Install(previous);
}

constexpr UINT WM_COUNT = WM_USER + 10;

TEST_F(ModalityTest, SentMessagesOnlyWaitServesOtherThreadsWithoutReenteringWindows) {
    int posted = 0;
    frame.SetMessageHandler(WM_COUNT, [&](WPARAM wParam, LPARAM) {
        if (wParam == 0) {
            ++posted;
        }
        return static_cast<LRESULT>(wParam + 1);
    });
    frame.PostMessage(WM_COUNT, 0);
    CEvent done(FALSE, TRUE);
    LRESULT sent = 0;
    std::thread worker([&] {
        sent = ::SendMessage(frame.m_hWnd, WM_COUNT, 41);
        done.SetEvent();
    });
    EXPECT_EQ(WaitPumpingMessages(done, 10000, QS_SENDMESSAGE), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(sent, 42);
    EXPECT_EQ(posted, 0); // the posted message waits for a full pump
    PumpPendingMessages();
    EXPECT_EQ(posted, 1);
}

TEST(GuiWaitDeathTest, PlainInfiniteWaitOnTheGuiThreadIsAProgrammingError) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is a debug-build assertion";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ui::EnsureQtApplication();
    CEvent never(FALSE, TRUE);
    EXPECT_DEBUG_DEATH(WaitForSingleObject(never, INFINITE),
                       "Wait without time-out on the GUI thread");
    // Another thread may wait without time-out.
    CEvent set(FALSE, TRUE);
    std::thread worker([&] { EXPECT_EQ(WaitForSingleObject(set, INFINITE), WAIT_OBJECT_0); });
    set.SetEvent();
    worker.join();
}

} // namespace
