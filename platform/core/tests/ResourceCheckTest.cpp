/*
 * Checks the resource checker, which reports problems as "module/path:line: message" strings.
 * CheckInlineTexts is fed one dialog held in memory; CheckModuleResources walks a whole module
 * named by a string. The "test" module carries one planted fault of each kind. The parameterised
 * suite runs the same module check over each deliverable and turns every reported problem into a
 * failure of its own.
 */
#include "platform/core/resources/ResourceCheck.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The returned file points into text's bytes rather than holding a copy, so text must outlive the
// result.
CResourceFile TextFile(const char* path, const std::string& text) {
    const auto* begin = reinterpret_cast<const BYTE*>(text.data());
    return CResourceFile{path, begin, begin + text.size()};
}

TEST(ResourceCheck, InlineTextsMustExistInAllSixLanguages) {
    const std::string dialog = "# en=\"comment lines are skipped\"\n"
                               "dialog 0 0 10 10\n"
                               "caption en=\"a\" ja=\"b\" fr=\"c\" it=\"d\" de=\"e\" es=\"f\"\n"
                               "control static 1 0 0 5 5 WS_CHILD en=\"a\" de=\"b\"\n"
                               "control static 2 0 0 5 5 WS_CHILD \"neutral\" de=\"b\"\n"
                               "control static 3 0 0 5 5 WS_CHILD #10\n"
                               "control static 4 0 0 5 5 WS_CHILD #11\n"
                               "control static 5 0 0 5 5 WS_CHILD xx=\"what\"\n"
                               "control static 6 0 0 5 5 WS_CHILD \"open\n";
    const auto problems = CheckInlineTexts("test", TextFile("dialogs/1.dlg", dialog));
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "test/dialogs/1.dlg:4: text missing in ja, fr, it, es",
                            "test/dialogs/1.dlg:7: string 11 not in the string table",
                            "test/dialogs/1.dlg:8: unknown language 'xx'",
                            "test/dialogs/1.dlg:9: unterminated string",
                        }));
}

TEST(ResourceCheck, ModuleCheckFindsEachFaultOfTheFixture) {
    const std::vector<std::string> expected = {
        "test/cursors/1012.cursor: hot spot outside the image",
        "test/dialogs/300.dlg:4: text missing in ja, fr, it, es",
        "test/dialogs/300.dlg:6: string 9999 not in the string table",
        "test/menus/readme.txt: not named menus/<id>.menu with an id from 1 to 65535",
        "test/sounds/2.wav: no format chunk",
        "test/toolbars/201.tbr: bitmap 200 is 64 x 15, not a row of 16 x 16 images",
        "test/icons/stray.png: named by no icon or cursor",
    };
    // The expected order is the order the checker reports in, resource folder by folder, with the
    // unreferenced icon last.
    EXPECT_EQ(CheckModuleResources("test"), expected);
}

class ModuleResourcesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleResourcesTest, EveryResourceLoadsAndEveryTextExistsInAllSixLanguages) {
    // Each problem becomes its own failure, so one run lists all of them.
    for (const std::string& problem : CheckModuleResources(GetParam())) {
        ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, ModuleResourcesTest,
                         ::testing::Values("Framework", "Skavo", "VEKDrv", "QRNDrv", "Tessra"));

} // namespace
