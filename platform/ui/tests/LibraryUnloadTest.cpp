// A library joins the program's GUI with its own copy of the layer; once the
// library is unloaded, nothing of it may remain in the GUI's event handling.
#include "platform/core/Module.h"
#include "platform/core/tests/MappedFiles.h"
#include "platform/ui/Keys.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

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

} // namespace
