// A small shared library with its own copy of the windowing layer, for the
// tests of what a library leaves in the program's GUI once it is unloaded.
#include "platform/core/KeyState.h"
#include "platform/ui/QtApplication.h"

#define UI_TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Joins the program's GUI as a library's layer does on its first GUI use.
UI_TEST_PLUGIN_EXPORT void UiTestPluginJoinGui() {
    ui::EnsureQtApplication();
}

// The key state as the library's own layer sees it.
UI_TEST_PLUGIN_EXPORT int UiTestPluginKeyState(int nVirtKey) {
    return GetKeyState(nVirtKey);
}
