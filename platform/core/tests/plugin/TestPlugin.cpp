// A small shared library for the module-loading tests: one answer, and the path
// its own copy of the platform layer reports as the current module.
#include "platform/core/Module.h"

#include <string>

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

TEST_PLUGIN_EXPORT int TestPluginAnswer() {
    return 42;
}

TEST_PLUGIN_EXPORT const char* TestPluginModulePath() {
    static const std::string path = GetCurrentModuleFilePath();
    return path.c_str();
}
