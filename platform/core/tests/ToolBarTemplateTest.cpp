/*
 * Checks the toolbar template loader in two ways: it loads a whole template from the test module's
 * resources and checks its bitmap against the button size, and it feeds malformed template texts
 * to the parser, which must refuse each one with its own error.
 */
#include "platform/core/resources/ToolBarTemplate.h"

#include "MalformedCases.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolBarTemplate, LoadsButtonsSeparatorsAndChecksTheStrip) {
    ToolBarTemplate toolBar;
    std::string error;
    ASSERT_TRUE(LoadToolBarTemplate("test", 200, toolBar, error)) << error;
    EXPECT_EQ(toolBar.buttonWidth, 16);
    EXPECT_EQ(toolBar.buttonHeight, 15);
    EXPECT_EQ(toolBar.bitmapId, 200u);
    // Three of the four entries are nonzero, which matches the image count of 3 below; the zero
    // entry takes no image.
    EXPECT_EQ(toolBar.commands, (std::vector<UINT>{57600, 0, 57601, 57603}));
    EXPECT_EQ(toolBar.GetImageButtonCount(), 3);

    // Bitmap 200 is 64 x 15: button images 16 high do not fit.
    EXPECT_FALSE(LoadToolBarTemplate("test", 201, toolBar, error));
    // This error starts with the template's own path, test/toolbars/201.tbr. The error for a
    // missing template below starts with the module name alone.
    EXPECT_EQ(error, "test/toolbars/201.tbr: bitmap 200 is 64 x 15, not a row of 16 x 16 images");
    EXPECT_FALSE(LoadToolBarTemplate("test", 202, toolBar, error));
    EXPECT_EQ(error, "test: no toolbars/202.tbr");
}

TEST(ToolBarTemplate, MalformedToolbarsAreRefused) {
    ExpectEachRefused(ParseToolBarTemplate,
                      {
                          {"bitmap 1\nbutton 5\n", "no 'size' line"},
                          {"size 16 15\nbutton 5\n", "no 'bitmap' line"},
                          {"size 16 15\nsize 16 15\n", "line 2: not one 'size <width> <height>'"},
                          {"size 0 15\n", "line 1: not one 'size"},
                          {"size 16 257\n", "line 1: not one 'size"},
                          {"size 16\n", "line 1: not one 'size"},
                          {"bitmap 0\n", "line 1: not one 'bitmap <id>'"},
                          {"bitmap 1\nbitmap 2\n", "line 2: not one 'bitmap <id>'"},
                          {"button 0\n", "line 1: button without a command id"},
                          {"button 5 6\n", "line 1: button without a command id"},
                          {"separator 5\n", "line 1: malformed 'separator'"},
                          {"image 5\n", "line 1: malformed 'image'"},
                      });
}

} // namespace
