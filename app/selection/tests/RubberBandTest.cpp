// The rectangle, ellipse and polygon rubber bands: their rectangles and
// points and what they draw.
#include "app/selection/SelectEllipse.h"
#include "app/selection/SelectPoly.h"
#include "app/selection/SelectRect.h"
#include "app/selection/tests/RecordingOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Formats a rectangle as "left,top,right,bottom", so an expectation shows at a glance whether the
// corners were reordered or left as passed.
std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Formats each point as "x,y" in the list's order, so a polygon's points, rubber point included,
// compare as one vector of strings.
std::vector<std::string> Texts(const std::vector<POINT>& points) {
    std::vector<std::string> out;
    for (const POINT& p : points) {
        out.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    }
    return out;
}

// SetCurrent with (50,40) and (10,60) yields 10,40,50,60, taking the smaller x and y as left and
// top. AddCompleted stores the same two corners unsorted, as 50,40,10,60. ClearCurrent zeroes only
// the current rectangle and leaves the completed list alone.
TEST(RubberBand, TheCurrentRectangleIsPutInOrderTheCompletedOnesAreNot) {
    CSelectRect band;
    band.SetCurrent(POINT{50, 40}, POINT{10, 60});
    EXPECT_EQ(Text(band.GetCurrent()), "10,40,50,60");
    band.AddCompleted(POINT{50, 40}, POINT{10, 60});
    band.AddCompleted(POINT{1, 2}, POINT{3, 4});
    band.ClearCurrent();
    EXPECT_EQ(Text(band.GetCurrent()), "0,0,0,0");
    ASSERT_EQ(band.GetCompleted().size(), 2u);
    EXPECT_EQ(Text(band.GetCompleted()[0]), "50,40,10,60");
    // RemoveLast drops the newest completed rectangle (1,2,3,4), so the older one stays first.
    band.RemoveLast();
    ASSERT_EQ(band.GetCompleted().size(), 1u);
    EXPECT_EQ(Text(band.GetCompleted()[0]), "50,40,10,60");
    band.RemoveLast();
    band.RemoveLast(); // on an empty list
    EXPECT_TRUE(band.GetCompleted().empty());
}

TEST(RubberBand, RectangleAndEllipseDrawTheirShapeHollowInRed) {
    struct Case {
        std::unique_ptr<CSelectRect> band;
        std::string shape;
    };
    // Each case owns its band through a unique_ptr, so the ellipse band runs through the same
    // CSelectRect calls as the rectangle.
    Case cases[2];
    cases[0] = {std::make_unique<CSelectRect>(), "rectangle 10,40,50,60"};
    cases[1] = {std::make_unique<CSelectEllipse>(), "ellipse 10,40,50,60"};
    for (Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CRecordingOverlay idle;
        c.band->Draw(&idle);
        // With no current rectangle, Draw records nothing at all: no pen or brush is created.
        EXPECT_TRUE(idle.calls.empty()); // no drag runs

        c.band->SetCurrent(POINT{50, 60}, POINT{10, 40});
        CRecordingOverlay overlay;
        c.band->Draw(&overlay);
        EXPECT_EQ(overlay.calls, (std::vector<std::string>{"pen 2 0000FF", "brush hollow", c.shape,
                                                           "brush deleted", "pen deleted"}));
        // Both counts back at zero show that every pen and brush selected for the shape was
        // deselected again before Draw returned.
        EXPECT_EQ(overlay.selectedPens, 0);
        EXPECT_EQ(overlay.selectedBrushes, 0);

        c.band->ClearCurrent();
        CRecordingOverlay after;
        c.band->Draw(&after);
        EXPECT_TRUE(after.calls.empty());
    }
}

TEST(RubberBand, APolygonFixesItsRubberPointAtEachPress) {
    CSelectPoly poly;
    // State -1 means no press yet. It becomes 0 after the first press and rises by one each time a
    // rubber point is fixed.
    EXPECT_EQ(poly.GetState(), -1);
    poly.Drag(POINT{5, 5}); // nothing before the first press
    EXPECT_EQ(poly.GetCount(), 0);

    poly.Press(POINT{10, 10});
    EXPECT_EQ(poly.GetState(), 0);
    poly.Press(POINT{10, 10}); // no rubber point yet: nothing is added
    EXPECT_EQ(poly.GetCount(), 1);
    EXPECT_EQ(poly.GetState(), 0);

    poly.Drag(POINT{20, 10});
    poly.Drag(POINT{30, 12}); // the rubber point follows the mouse
    EXPECT_EQ(Texts(poly.GetPoints()), (std::vector<std::string>{"10,10", "30,12"}));
    EXPECT_TRUE(poly.HasRubberPoint());
    // The press position is ignored. The rubber point at (30,12) becomes a fixed point and the
    // state goes from 0 to 1.
    poly.Press(POINT{99, 99}); // fixed where it is, not at the press
    EXPECT_EQ(poly.GetState(), 1);
    EXPECT_FALSE(poly.HasRubberPoint());
    poly.Drag(POINT{30, 30});
    EXPECT_EQ(Texts(poly.GetPoints()), (std::vector<std::string>{"10,10", "30,12", "30,30"}));

    // Only the trailing rubber point (30,30) is removed. The fixed points stay.
    poly.DropRubberPoint();
    EXPECT_EQ(Texts(poly.GetPoints()), (std::vector<std::string>{"10,10", "30,12"}));
    poly.Clear();
    EXPECT_EQ(poly.GetState(), -1);
    EXPECT_EQ(poly.GetCount(), 0);
}

TEST(RubberBand, APolygonDrawsStrokesAtItsPointsAndAnOpenLine) {
    CSelectPoly poly;
    poly.Press(POINT{10, 10});
    poly.Drag(POINT{30, 10});
    poly.Press(POINT{30, 10});
    poly.Drag(POINT{30, 30});
    CRecordingOverlay points;
    poly.DrawPoints(&points);
    // Each point is marked by a one-pixel stroke from (x,y) to (x+1,y+1), drawn with the band's
    // red width-2 pen.
    EXPECT_EQ(points.calls,
              (std::vector<std::string>{"pen 2 0000FF", "line 10,10-11,11", "line 30,10-31,11",
                                        "line 30,30-31,31", "pen deleted"}));
    CRecordingOverlay lines;
    poly.DrawLines(&lines);
    // Consecutive points are joined, the rubber point (30,30) included, and no segment closes back
    // to (10,10).
    EXPECT_EQ(lines.Shapes(), (std::vector<std::string>{"line 10,10-30,10", "line 30,10-30,30"}));
    EXPECT_EQ(lines.selectedPens, 0);
}

} // namespace
