/*
 * Loads icon and cursor resources of the "test" module and parses their description texts.
 * LoadIconResource gives every image of an icon, with its path, its module file and its header
 * info. FindImage then picks one image for a wanted size. LoadCursorResource adds a hot spot and
 * refuses one outside the image. ParseIconDescription checks the "image" and "hotspot" lines, and
 * ExpectEachRefused matches each refusal against the start of its error.
 */
#include "platform/core/resources/IconResource.h"

#include "MalformedCases.h"

#include <gtest/gtest.h>

namespace {

TEST(IconResource, LoadsEveryImageAndPicksTheBestSize) {
    IconResource icon;
    std::string error;
    ASSERT_TRUE(LoadIconResource("test", 142, icon, error)) << error;
    ASSERT_EQ(icon.images.size(), 2u);
    EXPECT_EQ(icon.images[0].path, "icons/142-32.png");
    EXPECT_EQ(icon.images[0].info.format, ImageFormat::Png);
    EXPECT_EQ(icon.images[0].info.width, 32);
    EXPECT_EQ(icon.images[1].path, "icons/142-16.bmp");
    EXPECT_EQ(icon.images[1].info.format, ImageFormat::Bmp);
    EXPECT_EQ(icon.images[1].info.height, 16);
    // The image's file is the one FindModuleResource finds for the same module and relative path.
    EXPECT_EQ(icon.images[1].file, FindModuleResource("test", "icons/142-16.bmp"));

    EXPECT_EQ(icon.FindImage(16, 16), &icon.images[1]);
    EXPECT_EQ(icon.FindImage(32, 32), &icon.images[0]);
    // No image is 20 by 20, and 32 is the smallest size at least that large.
    EXPECT_EQ(icon.FindImage(20, 20), &icon.images[0]); // the smallest larger one
    // At 8 by 8 the 16 by 16 image is the smallest larger one.
    EXPECT_EQ(icon.FindImage(8, 8), &icon.images[1]);
    // Nothing is as large as 48, so the largest image is taken.
    EXPECT_EQ(icon.FindImage(48, 48), &icon.images[0]); // the largest
    // An icon without images has nothing to offer at any size.
    EXPECT_EQ(IconResource{}.FindImage(16, 16), nullptr);
}

TEST(IconResource, CursorHasItsImageAndHotSpot) {
    CursorResource cursor;
    std::string error;
    ASSERT_TRUE(LoadCursorResource("test", 1011, cursor, error)) << error;
    EXPECT_EQ(cursor.image.path, "cursors/1011.png");
    EXPECT_EQ(cursor.image.info.width, 32);
    EXPECT_EQ(cursor.image.info.height, 32);
    EXPECT_EQ(cursor.hotSpot.x, 9);
    EXPECT_EQ(cursor.hotSpot.y, 1);

    // The error gives the module and the description file's path before its reason.
    EXPECT_FALSE(LoadCursorResource("test", 1012, cursor, error));
    EXPECT_EQ(error, "test/cursors/1012.cursor: hot spot outside the image");
    EXPECT_FALSE(LoadCursorResource("test", 142, cursor, error));
    // Icon 142 has no cursor description. A missing file gives "module: no relative path".
    EXPECT_EQ(error, "test: no cursors/142.cursor");
}

TEST(IconResource, DescriptionsAreChecked) {
    ExpectEachRefused(ParseIconDescription,
                      {
                          {"image\n", "line 1: not 'image <file name>'"},
                          {"image a.png b.png\n", "line 1: not 'image <file name>'"},
                          {"image ../strings/x.png\n", "line 1: not 'image <file name>'"},
                          {"image sub/x.png\n", "line 1: not 'image <file name>'"},
                          {"image .hidden.png\n", "line 1: not 'image <file name>'"},
                          {"hotspot 1\n", "line 1: not one 'hotspot <x> <y>'"},
                          {"hotspot 1 2\nhotspot 1 2\n", "line 2: not one 'hotspot <x> <y>'"},
                          {"hotspot a 2\n", "line 1: not one 'hotspot <x> <y>'"},
                          {"size 32\n", "line 1: malformed 'size'"},
                      });
    IconDescription description;
    std::string error;
    // A line starting with "#" is skipped. The parser alone accepts a hot spot of -1, 40. Only
    // loading against the image refuses such a spot, as cursor 1012 shows.
    ASSERT_TRUE(ParseIconDescription("# c\nimage a.png\nhotspot -1 40\n", description, error));
    EXPECT_EQ(description.imageNames, (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(description.hasHotSpot);
    EXPECT_EQ(description.hotSpot.x, -1);
}

} // namespace
