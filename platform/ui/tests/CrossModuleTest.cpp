// The program and a library with its own copy of the layer share windows,
// messages, message boxes and key state, as the program and its driver
// libraries do. The library is loaded by absolute path and bound by name.
#include "UiTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/system/Module.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/dialogs/GuiMessageBox.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A private message number above WM_USER, so the frame's handler cannot collide with a system
// message.
constexpr UINT WM_ASK = WM_USER + 20;

class CrossModuleTest : public UiTest {
protected:
    // Loads the library from the directory in the environment variable; a missing variable or file
    // ends the test here. The frame is activated and messages are pumped so each test starts with
    // a settled, active program window.
    void SetUp() override {
        UiTest::SetUp();
        const char* bin = std::getenv("SKAVO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        m_library = LoadLibrary((std::string(bin) + "/libskavo_ui_test_plugin.so").c_str());
        ASSERT_NE(m_library, nullptr);
        ASSERT_TRUE(frame.Create("program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200),
                                 nullptr));
        ui::WidgetOf(&frame)->activateWindow();
        PumpPendingMessages();
    }
    void TearDown() override {
        // The frame goes first, so library windows it owns are destroyed with it before
        // FreeLibrary unloads their code.
        frame.DestroyWindow();
        PumpPendingMessages();
        if (m_library != nullptr) {
            FreeLibrary(m_library);
        }
    }

    template <typename Fn> Fn Bind(const char* name) {
        // Looks up an export by name and casts it to the caller's signature. A missing name is
        // recorded as a failure and yields null, which each test then stops on with ASSERT_NE.
        auto fn = reinterpret_cast<Fn>(GetProcAddress(m_library, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }

    HMODULE m_library = nullptr;
    CWnd frame;
};

// Filled by the callback while the library's modal dialog runs. The defaults are the opposite of
// what the test expects, so a callback that never ran fails every check.
struct DialogLook {
    CWnd* frame;
    bool looked = false;
    bool frameEnabled = true;
    CWnd* owner = nullptr;
    bool stacksOverFrame = false;
};

TEST_F(CrossModuleTest, LibraryDialogIsOwnedByTheProgramWindowAndDisablesIt) {
    auto run = Bind<int (*)(HWND, void (*)(HWND, void*), void*)>("UiTestPluginRunDialog");
    ASSERT_NE(run, nullptr);
    DialogLook look{&frame};
    auto during = [](HWND dialog, void* context) {
        auto& l = *static_cast<DialogLook*>(context);
        l.looked = true;
        l.frameEnabled = l.frame->IsWindowEnabled();
        CWnd* wnd = CWnd::FromHandle(dialog); // the library's dialog, seen from the program
        l.owner = wnd != nullptr ? wnd->GetOwner() : nullptr;
        QWidget* widget = ui::WidgetOf(wnd);
        l.stacksOverFrame =
            widget != nullptr && widget->windowHandle() != nullptr &&
            widget->windowHandle()->transientParent() == ui::WidgetOf(l.frame)->windowHandle();
    };
    // While the dialog is up the frame must be disabled and must be both the dialog's owner and
    // its transient parent. Once run returns the dialog's result, the frame is enabled again.
    EXPECT_EQ(run(frame.m_hWnd, during, &look), 1011);
    EXPECT_TRUE(look.looked);
    EXPECT_FALSE(look.frameEnabled);
    EXPECT_EQ(look.owner, &frame);
    EXPECT_TRUE(look.stacksOverFrame);
    EXPECT_TRUE(frame.IsWindowEnabled());
}

TEST_F(CrossModuleTest, LibraryThreadSendsToAProgramWindow) {
    auto send = Bind<LRESULT (*)(HWND, UINT, WPARAM)>("UiTestPluginSendFromThread");
    ASSERT_NE(send, nullptr);
    std::thread::id handledOn;
    frame.SetMessageHandler(WM_ASK, [&](WPARAM wParam, LPARAM) {
        handledOn = std::this_thread::get_id();
        return static_cast<LRESULT>(wParam * 3);
    });
    // The library sends from its own thread, yet the handler runs on the test's thread and its
    // result travels back: 14 times 3 is 42.
    EXPECT_EQ(send(frame.m_hWnd, WM_ASK, 14), 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(CrossModuleTest, LibraryMessageBoxIsADialogOverTheProgramWindow) {
    auto box = Bind<int (*)(const char*)>("UiTestPluginMessageBox");
    ASSERT_NE(box, nullptr);
    std::string caption;
    bool overFrame = false;
    bool frameEnabled = true;
    // Answers the library's box with No, which reaches the library as IDNO. On the way it records
    // whether the box sits over the frame and whether the frame is disabled meanwhile.
    AnswerNextMessageBox([&](QMessageBox& shown) {
        caption = shown.windowTitle().toStdString();
        overFrame = shown.windowHandle()->transientParent() == ui::WidgetOf(&frame)->windowHandle();
        frameEnabled = frame.IsWindowEnabled();
        return static_cast<int>(QMessageBox::No);
    });
    EXPECT_EQ(box("Replace the scan?"), IDNO);
    EXPECT_EQ(caption, "UiTestPlugin");
    EXPECT_TRUE(overFrame);
    EXPECT_FALSE(frameEnabled);
}

TEST_F(CrossModuleTest, LibraryReadsKeysPressedInAProgramWindow) {
    auto keyState = Bind<int (*)(int)>("UiTestPluginKeyState");
    ASSERT_NE(keyState, nullptr);
    QWidget* widget = ui::WidgetOf(&frame);
    widget->setFocus();
    // Seen from the library, the state is negative while the key is down and zero or more
    // otherwise, following events sent to the program's window.
    EXPECT_GE(keyState('F'), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
    QApplication::sendEvent(widget, &press);
    EXPECT_LT(keyState('F'), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F, Qt::NoModifier, "f");
    QApplication::sendEvent(widget, &release);
    EXPECT_GE(keyState('F'), 0);
}

TEST_F(CrossModuleTest, WindowsOfEitherModuleAreWindowsOfBoth) {
    auto isWindow = Bind<BOOL (*)(HWND)>("UiTestPluginIsWindow");
    auto createTool = Bind<HWND (*)(HWND)>("UiTestPluginCreateTool");
    ASSERT_NE(isWindow, nullptr);
    ASSERT_NE(createTool, nullptr);
    // A window made by either side is a valid handle to both, and ownership crosses over: the
    // library's tool window reports the frame as owner.
    EXPECT_TRUE(isWindow(frame.m_hWnd));
    const HWND tool = createTool(frame.m_hWnd);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(IsWindow(tool));
    ASSERT_NE(CWnd::FromHandle(tool), nullptr);
    EXPECT_EQ(CWnd::FromHandle(tool)->GetOwner(), &frame);
    // Destroying the program's window takes the library's owned window with it.
    frame.DestroyWindow();
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_FALSE(isWindow(tool));
}

// Records where the program's window hears the mouse move.
class MoveWindow : public CWnd {
public:
    // Starts at (-1,-1) so that a move that never arrives differs from one at the origin.
    CPoint last{-1, -1};

protected:
    void OnMouseMove(UINT, CPoint point) override { last = point; }
};

TEST_F(CrossModuleTest, APointerConfinedByTheLibraryStaysInsideOverProgramWindows) {
    auto clip = Bind<BOOL (*)(const RECT*)>("UiTestPluginClipCursor");
    ASSERT_NE(clip, nullptr);
    MoveWindow window;
    ASSERT_TRUE(window.Create("moves", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80), nullptr));
    QWidget* widget = ui::WidgetOf(&window);
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    // Screen rectangle 10 to 50 across and 10 to 40 down from the window's origin; the program's
    // GetClipCursor returns what the library set.
    const RECT rect{origin.x() + 10, origin.y() + 10, origin.x() + 50, origin.y() + 40};
    ASSERT_TRUE(clip(&rect));
    RECT seen{};
    ASSERT_TRUE(GetClipCursor(&seen));
    EXPECT_EQ(seen.right, rect.right);
    auto moveTo = [&](QPoint local) {
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    // (100,70) lies outside the rectangle, so it is clamped to the last pixel inside, (49,39),
    // because right and bottom are exclusive. After the library clears the clip with null, the
    // same move arrives unchanged.
    moveTo(QPoint(100, 70));
    EXPECT_EQ(window.last, CPoint(49, 39));
    ASSERT_TRUE(clip(nullptr));
    moveTo(QPoint(100, 70));
    EXPECT_EQ(window.last, CPoint(100, 70));
}

} // namespace
