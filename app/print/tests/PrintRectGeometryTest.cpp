// The page setup's arithmetic: units to and from twips, and the rectangle
// kept on the paper when moved or resized with the view's aspect.
#include "app/print/PrintRectGeometry.h"

#include "platform/ui/Geometry.h"

#include <gtest/gtest.h>

namespace {

// The paper for every clamping case, 10000 by 14000 twips; the expected rectangles below touch
// these edges.
constexpr SIZE kPaper{10000, 14000};

TEST(PrintRectGeometryTest, TwipsConvertToBothUnits) {
    // One inch is 1440 twips, or 25.4 mm, so 720 twips is half of each unit.
    EXPECT_DOUBLE_EQ(TwipsToUnit(1440, PRINT_UNIT_MM), 25.4);
    EXPECT_DOUBLE_EQ(TwipsToUnit(720, PRINT_UNIT_MM), 12.7);
    EXPECT_DOUBLE_EQ(TwipsToUnit(1440, PRINT_UNIT_INCH), 1.0);
    EXPECT_DOUBLE_EQ(TwipsToUnit(720, PRINT_UNIT_INCH), 0.5);
    // The same conversions run back through UnitToTwips, with negative and sub-twip values added
    // to pin the rounding on each side of zero.
    const struct {
        double value;
        int unit;
        int twips;
    } cases[] = {
        {25.4, PRINT_UNIT_MM, 1440},
        {12.7, PRINT_UNIT_MM, 720},
        {1.0, PRINT_UNIT_INCH, 1440},
        {0.5, PRINT_UNIT_INCH, 720},
        {-1.0, PRINT_UNIT_INCH, -1440},
        // Half a twip rounds away from zero on both sides.
        {0.5 / 1440, PRINT_UNIT_INCH, 1},
        {-0.5 / 1440, PRINT_UNIT_INCH, -1},
        {0.1, PRINT_UNIT_MM, 6}, // 5.669 twips
    };
    for (const auto& c : cases) {
        // The streamed value and unit identify the failing row.
        EXPECT_EQ(UnitToTwips(c.value, c.unit), c.twips) << c.value << " unit " << c.unit;
    }
    // Millimetres show one decimal and inches two.
    EXPECT_EQ(UnitDecimals(PRINT_UNIT_MM), 1);
    EXPECT_EQ(UnitDecimals(PRINT_UNIT_INCH), 2);
}

TEST(PrintRectGeometryTest, AMovedRectangleStopsAtTheEdgeWithItsSize) {
    // Each row is a rectangle dragged partly off the paper and where it must end: shifted back
    // inside with its width and height unchanged. For example, {-500, 100, 1500, 1100} is 2000
    // wide, so it becomes 0..2000. The corner row is shifted on both axes, and the last row is
    // already inside and stays put.
    const struct {
        RECT in, out;
    } cases[] = {
        {{-500, 100, 1500, 1100}, {0, 100, 2000, 1100}},
        {{100, -300, 2100, 700}, {100, 0, 2100, 1000}},
        {{9000, 100, 11000, 1100}, {8000, 100, 10000, 1100}},
        {{100, 13500, 2100, 14500}, {100, 13000, 2100, 14000}},
        {{9500, 13900, 11500, 14900}, {8000, 13000, 10000, 14000}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        RECT r = c.in;
        // ClampMovedPrintRect changes r in place.
        ClampMovedPrintRect(r, kPaper);
        EXPECT_EQ(CRect(r), CRect(c.out)) << c.in.left << "," << c.in.top;
    }
}

TEST(PrintRectGeometryTest, AWidthPastThePaperEndsAtTheEdgeWithTheAspectsHeight) {
    // Trace: the right edge is cut to the paper's 10000, leaving a width of 9000, and the 2:1
    // aspect gives a height of 4500 below the unchanged top.
    RECT r{1000, 1000, 13000, 2000}; // typed width 12000 from left 1000
    // PRINT_EDITED_HORIZONTAL means the width was typed and the height follows it.
    ClampResizedPrintRect(r, PRINT_EDITED_HORIZONTAL, kPaper, SIZE{2, 1});
    EXPECT_EQ(r.left, 1000);
    EXPECT_EQ(r.right, 10000);
    EXPECT_EQ(r.top, 1000);
    EXPECT_EQ(r.bottom, 1000 + 4500);
}

TEST(PrintRectGeometryTest, AHeightSetsTheWidthByTheAspect) {
    // With a 2:1 aspect, a height of 2000 gives a width of 4000 from the unchanged left.
    RECT r{1000, 1000, 3000, 3000}; // typed height 2000
    ClampResizedPrintRect(r, PRINT_EDITED_VERTICAL, kPaper, SIZE{2, 1});
    EXPECT_EQ(r.right, 1000 + 4000);
    EXPECT_EQ(r.bottom, 3000);
    // A height whose width would leave the paper is cut there.
    RECT tall{2000, 0, 3000, 8000};
    ClampResizedPrintRect(tall, PRINT_EDITED_VERTICAL, kPaper, SIZE{2, 1});
    EXPECT_EQ(tall.right, 10000);
    EXPECT_EQ(tall.bottom, 4000);
}

TEST(PrintRectGeometryTest, EveryResizeKeepsTheWidthTwiceTheHeightOnThePaper) {
    // 200:100 is the same ratio as SIZE{2, 1} above.
    const SIZE aspect{200, 100};
    // The starts lie past each edge, larger than the paper, wholly off it, or inside near the
    // limit: the last one is 8900 by 4450.
    const RECT starts[] = {
        {-3000, 500, 4000, 4000},     {9000, 100, 16000, 3600},   {500, -2000, 4500, 0},
        {500, 13000, 8500, 17000},    {-500, -500, 30000, 14500}, {11000, 15000, 13000, 16000},
        {-4000, -4000, -2000, -3000}, {100, 100, 9000, 4550},
    };
    // PRINT_EDITED_NONE is included as well: the bounds and the ratio must hold whichever side was
    // edited.
    for (int edited : {PRINT_EDITED_NONE, PRINT_EDITED_HORIZONTAL, PRINT_EDITED_VERTICAL}) {
        for (const RECT& start : starts) {
            RECT r = start;
            ClampResizedPrintRect(r, edited, kPaper, aspect);
            const int width = r.right - r.left;
            const int height = r.bottom - r.top;
            SCOPED_TRACE(testing::Message()
                         << "edited " << edited << " from " << start.left << "," << start.top << ","
                         << start.right << "," << start.bottom);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, kPaper.cx);
            EXPECT_LE(r.bottom, kPaper.cy);
            // The 2-twip tolerance absorbs integer rounding of the derived side.
            EXPECT_NEAR(width, 2 * height, 2);
        }
    }
}

} // namespace
