// A small shared library for the module-loading tests: one answer, the path
// its own copy of the platform layer reports as the current module and the
// name its message boxes are captioned with, a count of
// calls kept the way inline and template code keeps its state, and a thread
// started and waited for.
#include "platform/core/MessageBox.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/system/Module.h"
#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Wait.h"

#include <string>

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// An inline static member of a class with default visibility: the compiler
// gives it a unique symbol, as it does the static state of standard templates.
struct __attribute__((visibility("default"))) PluginState {
    static inline int calls = 0;
};

namespace {

DWORD CountToAThousand(LPVOID param) {
    int& total = *static_cast<int*>(param);
    for (int i = 0; i < 1000; ++i)
        total += 1;
    return static_cast<DWORD>(total);
}

} // namespace

TEST_PLUGIN_EXPORT int TestPluginAnswer() {
    return 42;
}

TEST_PLUGIN_EXPORT const char* TestPluginModulePath() {
    static const std::string path = GetCurrentModuleFilePath();
    return path.c_str();
}

TEST_PLUGIN_EXPORT const char* TestPluginAppName() {
    return AfxGetAppName();
}

// The number of calls so far, this one included; 0 when the plugin's own
// resource module is not current.
TEST_PLUGIN_EXPORT int TestPluginCountCalls() {
    if (AfxGetResourceModule() != "test")
        return 0;
    return ++PluginState::calls;
}

// Starts a thread of the layer, waits until its handle is signalled and
// returns the thread's exit code (1000).
TEST_PLUGIN_EXPORT int TestPluginRunThread() {
    int total = 0;
    HANDLE thread = CreateThread(nullptr, 0, &CountToAThousand, &total, 0, nullptr);
    if (thread == nullptr)
        return -1;
    WaitForSingleObject(thread, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeThread(thread, &exitCode);
    CloseHandle(thread);
    return static_cast<int>(exitCode);
}
