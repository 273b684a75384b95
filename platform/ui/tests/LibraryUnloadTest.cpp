// A library joins the program's GUI with its own copy of the layer; once the
// library is unloaded, nothing of it may remain in the GUI's event handling.
#include "platform/core/system/Module.h"
#include "platform/core/tests/MappedFiles.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "platform/ui/windows/Keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string PluginPath() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/libskavo_ui_test_plugin.so";
}

class LibraryUnloadTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_widget = std::make_unique<QWidget>();
    }
    void SendKey(QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_widget.get(), &event);
    }

    std::unique_ptr<QWidget> m_widget;
};

TEST_F(LibraryUnloadTest, UnloadedLibraryLeavesNoKeyTrackerAndAReloadTracksKeysAgain) {
    const std::string path = PluginPath();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HMODULE module = LoadLibrary(path.c_str());
        ASSERT_NE(module, nullptr);
        auto join = reinterpret_cast<void (*)()>(GetProcAddress(module, "UiTestPluginJoinGui"));
        auto keyState =
            reinterpret_cast<int (*)(int)>(GetProcAddress(module, "UiTestPluginKeyState"));
        ASSERT_TRUE(join != nullptr && keyState != nullptr);
        join();
        SendKey(QEvent::KeyPress, Qt::Key_R);
        EXPECT_LT(keyState('R'), 0) << "the library's layer sees the program's keys";
        SendKey(QEvent::KeyRelease, Qt::Key_R);
        EXPECT_GE(keyState('R'), 0);

        ASSERT_TRUE(FreeLibrary(module));
        ASSERT_FALSE(IsFileMapped(path));
        // Events pass the application's filters: none of the library's is left.
        SendKey(QEvent::KeyPress, Qt::Key_R);
        SendKey(QEvent::KeyRelease, Qt::Key_R);
    }
}

// Runs the call on a worker while the GUI thread waits pumping (as the
// About box's driver query loads and frees a driver library).
template <class Call> void OnWorker(Call call) {
    CEvent done(FALSE, TRUE);
    std::thread worker([&] {
        call();
        done.SetEvent();
    });
    EXPECT_EQ(WaitPumpingMessages(done, 20000), WAIT_OBJECT_0);
    worker.join();
}

TEST_F(LibraryUnloadTest, ALibraryOfAnotherThreadTakesItsWindowsAndFiltersBackWhenFreed) {
    const std::string path = PluginPath();
    CWnd owner;
    ASSERT_TRUE(owner.Create("owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr));
    HMODULE module = nullptr;
    OnWorker([&] { module = LoadLibrary(path.c_str()); });
    ASSERT_NE(module, nullptr);
    auto join = reinterpret_cast<void (*)()>(GetProcAddress(module, "UiTestPluginJoinGui"));
    auto createTool =
        reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(module, "UiTestPluginCreateTool"));
    ASSERT_TRUE(join != nullptr && createTool != nullptr);
    join();
    // A window of the library, closed again: its widget waits for deletion.
    HWND tool = createTool(owner.m_hWnd);
    ASSERT_NE(tool, nullptr);
    CWnd::FromHandle(tool)->DestroyWindow();

    // The last reference goes on a worker too (a driver query given up).
    BOOL result = FALSE;
    OnWorker([&] { result = FreeLibrary(module); });
    EXPECT_TRUE(result);
    EXPECT_FALSE(IsFileMapped(path));

    // The application goes on: keys pass its filters, deferred deletions
    // run, windows come and go.
    SendKey(QEvent::KeyPress, Qt::Key_R);
    SendKey(QEvent::KeyRelease, Qt::Key_R);
    PumpPendingMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CWnd another;
    ASSERT_TRUE(another.Create("another", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), &owner));
    another.DestroyWindow();
    owner.DestroyWindow();
    PumpPendingMessages();
}

} // namespace
