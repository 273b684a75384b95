// A program that leaks 100 bytes on purpose, in a timer callback of the GUI
// thread, from a source file of the drivers' folder: the allocation's stack
// runs through the Qt event loop and through this file. Its test passes only
// when the leak checker of the sanitizer build reports that leak, so a leak
// suppression that matches our own files or Qt's event loop (rather than a
// system library by its file name) makes it fail.
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/CallbackTimer.h"
#include "platform/ui/windows/GuiMessagePump.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kLeakBytes = 100;

// Written through a volatile pointer, so the allocation is not optimised
// away, and cleared again, so nothing refers to it when the process ends.
char* volatile g_leaked = nullptr;

void LeakInTimerCallback() {
    g_leaked = new char[kLeakBytes];
    std::memset(g_leaked, 0x5A, kLeakBytes);
    g_leaked = nullptr;
}

} // namespace

int main() {
    ui::EnsureQtApplication();
    ui::InstallGuiMessagePump();
    bool called = false;
    CCallbackTimer timer;
    timer.Start(0, [&called] {
        LeakInTimerCallback();
        called = true;
    });
    if (!PumpMessagesUntil([&called] { return called; }, INFINITE)) {
        return 2;
    }
    std::puts("leaked 100 bytes in a timer callback");
    return 0;
}
