/*
 * Tests of the Windows-style module calls on shared libraries. They load a test plugin by absolute
 * path, bind its exports and check the paths and titles of modules. Reference-counted unloading is
 * checked through IsFileMapped: a library is counted as unloaded once its file no longer shows as
 * mapped. Counters inside the plugin show whether a load got a fresh copy of the library or the
 * one already loaded.
 */
#include "platform/core/system/Module.h"
#include "platform/core/tests/MappedFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string PluginPath() {
    // The plugin's folder comes from SKAVO_BIN_DIR; without it, the current folder is used.
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/libskavo_test_plugin.so";
}

TEST(Module, LoadsLibraryByAbsolutePathAndBindsExports) {
    HMODULE module = LoadLibrary(PluginPath().c_str());
    ASSERT_NE(module, nullptr);
    using AnswerProc = int (*)();
    auto answer = reinterpret_cast<AnswerProc>(GetProcAddress(module, "TestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // An unknown export gives null rather than an error.
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);

    // The library's own copy of the layer names the library, not the program.
    using PathProc = const char* (*)();
    auto pathOf = reinterpret_cast<PathProc>(GetProcAddress(module, "TestPluginModulePath"));
    ASSERT_NE(pathOf, nullptr);
    char buffer[MAX_PATH];
    // For a library handle, GetModuleFileName returns the library's file, which must match what
    // the library's own copy of the layer reports.
    ASSERT_GT(GetModuleFileName(module, buffer, MAX_PATH), 0u);
    EXPECT_EQ(std::string(pathOf()), std::string(buffer));
    EXPECT_EQ(FolderOfPath(buffer), FolderOfPath(PluginPath()));
    // Its message boxes are captioned with its name, taken from its file.
    auto appName = reinterpret_cast<PathProc>(GetProcAddress(module, "TestPluginAppName"));
    ASSERT_NE(appName, nullptr);
    // The caption name follows ModuleTitleOfPath, so the "lib" prefix and the ".so" suffix are
    // dropped.
    EXPECT_EQ(std::string(appName()), "skavo_test_plugin");
    EXPECT_TRUE(FreeLibrary(module));
}

// The title strips the folder, one leading "lib" and everything from the first suffix. For
// example, "libQRNDrv.so.1.0.8" gives "QRNDrv". "lib.so" keeps "lib" because nothing would be left
// after the prefix, and "liblib.so" loses only one prefix.
TEST(Module, AModulesTitleIsItsFileNameWithoutFolderLibraryPrefixAndSuffixes) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/opt/skavo/libVEKDrv.so", "VEKDrv"},
        {"/opt/skavo/libQRNDrv.so.1.0.8", "QRNDrv"},
        {"libTessra.so", "Tessra"},
        {"/opt/skavo/skavo", "skavo"},
        {"/opt/lib/VEKDrv.dll", "VEKDrv"},
        {"/opt/skavo/lib.so", "lib"},
        {"/opt/library/liblib.so", "lib"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModuleTitleOfPath(c.path), c.title) << c.path;
    }
}

// Casts a looked-up export to the function type the caller names. It gives null when the export is
// missing.
template <typename Fn> Fn Bind(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

TEST(Module, FreeLibraryUnloadsAndTheNextLoadStartsFresh) {
    const std::string path = PluginPath();
    for (int round = 0; round < 3; ++round) {
        HMODULE module = LoadLibrary(path.c_str());
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(IsFileMapped(path));
        auto count = Bind<int (*)()>(module, "TestPluginCountCalls");
        ASSERT_NE(count, nullptr);
        // The count restarts at 1 in every round. A count of 3 would mean the round got the copy
        // that the last FreeLibrary should have unloaded.
        EXPECT_EQ(count(), 1) << "round " << round << " got an old copy of the library";
        EXPECT_EQ(count(), 2);
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_FALSE(IsFileMapped(path)) << "round " << round;
    }
}

TEST(Module, EveryLoadNeedsItsOwnFree) {
    const std::string path = PluginPath();
    HMODULE first = LoadLibrary(path.c_str());
    HMODULE second = LoadLibrary(path.c_str());
    ASSERT_NE(first, nullptr);
    // Loading the same path again returns the same handle and adds one reference.
    ASSERT_EQ(second, first);
    auto count = Bind<int (*)()>(first, "TestPluginCountCalls");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(FreeLibrary(first));
    // One FreeLibrary balances one load, so the library stays until the second free.
    EXPECT_TRUE(IsFileMapped(path)) << "still loaded once";
    EXPECT_EQ(count(), 2) << "the same copy";
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(IsFileMapped(path));
}

// A thread of the library whose handle is signalled is still finishing inside
// the library; freeing the library at once must neither crash it nor keep the
// library.
TEST(Module, FreeingRightAfterALibraryThreadEndedIsSafe) {
    const std::string path = PluginPath();
    // Two hundred rounds give the race between a thread ending inside the library and the unload
    // many chances to show.
    for (int round = 0; round < 200; ++round) {
        HMODULE module = LoadLibrary(path.c_str());
        ASSERT_NE(module, nullptr);
        auto run = Bind<int (*)()>(module, "TestPluginRunThread");
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run(), 1000);
        // ASSERT stops at the first failing round instead of repeating the failure.
        ASSERT_TRUE(FreeLibrary(module));
        ASSERT_FALSE(IsFileMapped(path)) << "round " << round;
    }
}

TEST(Module, RefusesRelativeAndMissingLibraries) {
    // A bare file name is refused, even though the plugin may sit in the current folder.
    EXPECT_EQ(LoadLibrary("libskavo_test_plugin.so"), nullptr);
    EXPECT_EQ(LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "TestPluginAnswer"), nullptr);
}

TEST(Module, ProgramPathAndCurrentModuleAreThisTestProgram) {
    const std::string program = GetProgramFilePath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    EXPECT_EQ(GetCurrentModuleFilePath(), program);
    // An address inside this program's own code resolves to the program file.
    EXPECT_EQ(GetModuleFilePathOf(reinterpret_cast<const void*>(&PluginPath)), program);

    char buffer[MAX_PATH];
    // The return value is the length of the path without its terminator.
    const DWORD length = GetModuleFileName(nullptr, buffer, MAX_PATH);
    EXPECT_EQ(std::string(buffer, length), program);
    // A buffer too small gets a cut, terminated path and the result is its size.
    char tiny[4];
    // A buffer that is too small receives three characters and a terminator. The return value then
    // equals the buffer size, which signals the cut.
    EXPECT_EQ(GetModuleFileName(nullptr, tiny, sizeof tiny), sizeof tiny);
    EXPECT_EQ(std::string(tiny), program.substr(0, 3));
}

} // namespace
