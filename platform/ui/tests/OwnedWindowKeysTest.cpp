// Keys typed into a window owned by a frame: each window from the one with
// the focus up to its top-level window sees them first (PreTranslateMessage),
// innermost first; a window that uses a key up keeps it from the windows
// above it and from the control. The owner's accelerators are not asked by
// themselves, but a key the owned window posts to its owner reaches them, as
// a key typed into the frame does.
#include "UiTestSupport.h"

#include "platform/core/system/KeyState.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/WinApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr UINT kOwnerFindCommand = 701; // Ctrl+F in accelerator table 700
constexpr int kToolEditId = 1001;

// What the windows saw of the keys, Ctrl itself left out.
std::vector<std::string> g_keysSeen;

void Note(const char* who, WPARAM key) {
    if (key != static_cast<WPARAM>(VK_CONTROL)) {
        g_keysSeen.push_back(who + std::to_string(key));
    }
}

class KeyOwnerFrame : public CFrameWnd {
public:
    KeyOwnerFrame() { MapCommand(kOwnerFindCommand, &KeyOwnerFrame::OnFind); }
    void OnFind() { g_keysSeen.push_back("frame command"); }

protected:
    void OnKeyDown(UINT nChar, UINT, UINT) override { Note("frame key ", nChar); }
};

// An edit that uses up the keys it is given to keep.
class KeyKeepingEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        return pMsg->message == WM_KEYDOWN && pMsg->wParam == m_keep ? TRUE : FALSE;
    }
    WPARAM m_keep = 0;
};

// A tool window of the frame. With forwarding on, it posts every key typed
// into it to its owner and lets the key go on to its control.
class KeyForwardingTool : public CDialog {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) {
            Note("dialog saw ", pMsg->wParam);
        }
        if (m_bForward && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
            GetOwner()->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        }
        return FALSE;
    }
    BOOL m_bForward = FALSE;
    KeyKeepingEdit m_edit;

protected:
    BOOL OnInitDialog() override {
        m_edit.SubclassDlgItem(kToolEditId, this);
        return CDialog::OnInitDialog();
    }
};

class OwnedWindowKeysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_keysSeen.clear();
        frame = new KeyOwnerFrame();
        ASSERT_TRUE(frame->LoadFrame(700));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        tool.SetTemplate(ParsedTemplate(
            "dialog 0 0 120 40\nstyle WS_POPUP|WS_CAPTION\nfont 8 \"DejaVu Sans\"\n"
            "control edit 1001 5 5 100 12 WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_AUTOHSCROLL\n"));
        ASSERT_TRUE(tool.Create(0, frame));
        ASSERT_EQ(tool.GetOwner(), frame);
        tool.ShowWindow(SW_SHOW);
        ui::WidgetOf(&tool)->activateWindow();
        edit = qobject_cast<QLineEdit*>(ui::WidgetOf(&tool.m_edit));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        PumpPendingMessages();
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    void TearDown() override {
        tool.DestroyWindow();
        if (IsWindow(frame->m_hWnd)) {
            frame->DestroyWindow();
        }
    }
    // Ctrl+F typed into the edit; what was posted is run while Ctrl is held.
    void TypeCtrlF() {
        QTest::keyPress(edit, Qt::Key_F, Qt::ControlModifier);
        PumpPendingMessages();
        QTest::keyRelease(edit, Qt::Key_F, Qt::ControlModifier);
        PumpPendingMessages();
    }

    CWinApp app{"OwnedWindowKeysTest"};
    KeyOwnerFrame* frame = nullptr;
    KeyForwardingTool tool;
    QLineEdit* edit = nullptr;
};

const std::string kToolSawF = "dialog saw " + std::to_string('F');

TEST_F(OwnedWindowKeysTest, KeysOfAnOwnedWindowDoNotReachTheOwnersAcceleratorsByThemselves) {
    TypeCtrlF();
    QTest::keyClick(edit, Qt::Key_X);
    PumpPendingMessages();
    EXPECT_EQ(g_keysSeen,
              (std::vector<std::string>{kToolSawF, "dialog saw " + std::to_string('X')}));
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(OwnedWindowKeysTest, AKeyTheOwnedWindowPostsToItsOwnerReachesTheOwnersAccelerators) {
    tool.m_bForward = TRUE;
    TypeCtrlF();
    EXPECT_EQ(g_keysSeen, (std::vector<std::string>{kToolSawF, "frame command"}));

    // A key without accelerator reaches the owner as a key; the control has it too.
    g_keysSeen.clear();
    QTest::keyClick(edit, Qt::Key_X);
    PumpPendingMessages();
    const std::string x = std::to_string('X');
    EXPECT_EQ(g_keysSeen, (std::vector<std::string>{"dialog saw " + x, "frame key " + x}));
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(OwnedWindowKeysTest, AKeyTheControlUsesUpReachesNeitherItsDialogNorTheOwner) {
    tool.m_bForward = TRUE;
    tool.m_edit.m_keep = 'F';
    TypeCtrlF();
    QTest::keyClick(edit, Qt::Key_F);
    PumpPendingMessages();
    EXPECT_TRUE(g_keysSeen.empty()) << g_keysSeen.front();
    EXPECT_EQ(edit->text(), "") << "used up: the control never got it";
}

TEST_F(OwnedWindowKeysTest, AKeyPostedToAFrameRunsItsAcceleratorInsteadOfArrivingAsAKey) {
    QTest::keyPress(edit, Qt::Key_Control);
    frame->PostMessage(WM_KEYDOWN, 'F', 1);
    PumpPendingMessages();
    QTest::keyRelease(edit, Qt::Key_Control);
    frame->PostMessage(WM_KEYDOWN, 'F', 1);
    PumpPendingMessages();
    EXPECT_EQ(g_keysSeen,
              (std::vector<std::string>{"frame command", "frame key " + std::to_string('F')}));
}

} // namespace
