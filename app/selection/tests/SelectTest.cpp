// The vertex pick tool: picking on a real device (the nearest corner of the
// polygon under the mouse, ties, background, far pixels), the pick sequence,
// the picked areas and the drawing of picks and pick line.
#include "app/selection/Select.h"
#include "app/selection/tests/RecordingOverlay.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/screen/PixelDistance.h"
#include "viewengine/tests/SoftSceneFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

// One square polygon with corners at the pixels (20, 20), (40, 20), (40, 40)
// and (20, 40), each the display of an object-model vertex with raw steps
// (corner, 10 x corner, 100 x corner).
class SelectTest : public SoftEngineTest {
protected:
    // Builds one polygon buffer whose four view vertices point back at the CVertex members, then
    // projects it. The asserts confirm each corner lands exactly on its pixel, so later mouse
    // positions map to known distances.
    void SetUp() override {
        SoftEngineTest::SetUp();
        const POINT pixels[4] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
        IGLViewVertexBuffer* b = Buffers()->CreateBuffer(GLVIEW_PRIM_POLYGONS, 4, 1);
        for (int i = 0; i < 4; ++i) {
            // Corner i gets raw steps i+1, 10(i+1) and 100(i+1). Corner 2, for example, gives 3,
            // 30, 300, so an area's six values show which corners were picked.
            vertices[i] = CVertex(i + 1, 10 * (i + 1), 100 * (i + 1), i);
            const Corner c = At(pixels[i].x, pixels[i].y);
            // The returned view vertex is kept so tests can read its projected pixel and overwrite
            // it to move a corner.
            vertices[i].m_pViewVertex = b->SetVertex(i, c.data(), &vertices[i]);
        }
        const int order[4] = {0, 1, 2, 3};
        b->SetIndex(0, order, 4, TRUE, nullptr);
        b->SetVisible(TRUE);
        Buffers()->Insert(b, nullptr);
        // Model matrices must be applied before ProjectBuffers, or the pixels checked below would
        // not match the corners.
        Buffers()->ApplyModelMatrices();
        device.GetScreenCtrl()->ProjectBuffers(Buffers(), TRUE);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(vertices[i].m_pViewVertex->GetPixel(0)->x, pixels[i].x);
            ASSERT_EQ(vertices[i].m_pViewVertex->GetPixel(0)->y, pixels[i].y);
        }
    }

    // Members, so their addresses stay fixed and picks can be compared by pointer.
    CVertex vertices[4];
    CSelect tool{&device};
};

// Outside the square spanning pixels 20 to 40 on both axes, so no corner is under it.
constexpr POINT BACKGROUND{80, 80};

TEST_F(SelectTest, PickTakesTheNearestCornerAndTheEarliestOnTies) {
    struct Case {
        POINT mouse;
        int corner;
    };
    const Case cases[] = {
        {{22, 23}, 0}, {{38, 22}, 1}, {{37, 38}, 2},
        {{21, 39}, 3}, {{30, 30}, 0}, // all four equally near
        {{30, 21}, 0},                // corners 0 and 1 equally near
        {{39, 30}, 1},                // corners 1 and 2 equally near
    };
    for (const Case& c : cases) {
        // The trace labels a case as x*100 + y, for example 3021 for the mouse at (30,21).
        SCOPED_TRACE(c.mouse.x * 100 + c.mouse.y);
        EXPECT_EQ(tool.PickVertex(c.mouse.x, c.mouse.y), &vertices[c.corner]);
    }
    EXPECT_EQ(tool.PickVertex(BACKGROUND.x, BACKGROUND.y), nullptr);
}

TEST_F(SelectTest, AFarCornerDoesNotWinThroughAnOverflowingSquare) {
    // 65536 pixels away: its square is 2^32, which wraps to 0 in 32 bits.
    *vertices[1].m_pViewVertex->GetPixel(0) = POINT{22 + 65536, 23};
    // Corner 0 at squared distance 13 must still win over corner 1, whose squared distance of 2^32
    // would wrap to 0 in 32 bits.
    EXPECT_EQ(tool.PickVertex(22, 23), &vertices[0]);
    const POINT low{INT_MIN, INT_MIN}, high{INT_MAX, INT_MAX};
    // From INT_MIN to INT_MAX the difference is 2^32 - 1 on each axis, and its square exceeds
    // int64. The expected maximum shows the result saturates rather than wrapping.
    EXPECT_EQ(SquaredPixelDistance(low, high), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SquaredPixelDistance(POINT{0, 0}, POINT{65536, 0}), int64_t{1} << 32);
}

TEST_F(SelectTest, ClicksFillFirstThenReplaceSecondAndTheBackgroundChangesNothing) {
    EXPECT_EQ(tool.PickClick(BACKGROUND.x, BACKGROUND.y), nullptr);
    EXPECT_EQ(tool.GetFirst(), nullptr);
    tool.PickClick(22, 22);
    EXPECT_EQ(tool.GetFirst(), &vertices[0]);
    EXPECT_EQ(tool.GetSecond(), nullptr);
    // The clicks at (38,22) and then (38,38) both land in the second slot, so only the later one,
    // corner 2, remains.
    tool.PickClick(38, 22);
    tool.PickClick(38, 38);
    EXPECT_EQ(tool.GetFirst(), &vertices[0]);
    EXPECT_EQ(tool.GetSecond(), &vertices[2]);
    tool.PickClick(BACKGROUND.x, BACKGROUND.y);
    EXPECT_EQ(tool.GetSecond(), &vertices[2]);
    EXPECT_EQ(tool.GetHover(), nullptr); // clicks do not hover
}

TEST_F(SelectTest, HoverOverTheBackgroundKeepsTheLastHoverVertex) {
    // PickHover returns the vertex under the mouse, or null over the background. A null result
    // leaves the stored hover vertex unchanged.
    EXPECT_EQ(tool.PickHover(38, 38), &vertices[2]);
    EXPECT_EQ(tool.PickHover(BACKGROUND.x, BACKGROUND.y), nullptr);
    EXPECT_EQ(tool.GetHover(), &vertices[2]);
    EXPECT_EQ(tool.GetFirst(), nullptr);
}

// AddArea needs both picks. It writes the first vertex's three raw steps, then the second's,
// without sorting: corner 2 then corner 0 gives 3,30,300,1,10,100.
TEST_F(SelectTest, AnAreaNeedsTwoPicksAndHoldsTheirRawCornersUnsorted) {
    int area[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_FALSE(tool.AddArea(area, nullptr));
    tool.PickClick(38, 38);
    EXPECT_FALSE(tool.AddArea(area, nullptr));
    EXPECT_EQ(area[0], -1);
    EXPECT_EQ(tool.GetAreas().GetSize(), 0);
    tool.PickClick(22, 22);
    ASSERT_TRUE(tool.AddArea(area, nullptr));
    const std::vector<int> corners(area, area + 6);
    EXPECT_EQ(corners, (std::vector<int>{3, 30, 300, 1, 10, 100}));
    ASSERT_EQ(tool.GetAreas().GetSize(), 1);
    EXPECT_EQ(tool.GetAreas()[0]->first, &vertices[2]);
    EXPECT_EQ(tool.GetAreas()[0]->second, &vertices[0]);
    EXPECT_EQ(tool.GetFirst(), &vertices[2]); // the picks stay
    EXPECT_EQ(tool.GetSecond(), &vertices[0]);
}

TEST_F(SelectTest, EqualPicksStillMakeAnAreaButDrawNoMarks) {
    tool.PickClick(22, 22);
    // (22,22) and (23,23) both pick corner 0. The area is still made, but with equal ends, and
    // DrawPickedArea over an empty object set records no calls.
    tool.PickClick(23, 23);
    int area[6] = {};
    ASSERT_TRUE(tool.AddArea(area, nullptr));
    EXPECT_EQ(area[0], area[3]);
    EXPECT_EQ(area[2], area[5]);
    C3DObjComplex objects;
    CRecordingOverlay overlay;
    tool.DrawPickedArea(&overlay, 0, &objects);
    EXPECT_TRUE(overlay.calls.empty());
}

TEST_F(SelectTest, ViewChangesForgetThePicksResetForgetsEverything) {
    int area[6] = {};
    tool.PickClick(22, 22);
    tool.PickClick(38, 38);
    tool.AddArea(area, nullptr);
    tool.PickHover(38, 22);
    // OnViewChanged clears the first and second picks but keeps the hover vertex and the stored
    // areas.
    tool.OnViewChanged(nullptr);
    EXPECT_EQ(tool.GetFirst(), nullptr);
    EXPECT_EQ(tool.GetSecond(), nullptr);
    EXPECT_EQ(tool.GetHover(), &vertices[1]);
    EXPECT_EQ(tool.GetAreas().GetSize(), 1);

    tool.PickClick(22, 22);
    tool.PickClick(38, 22);
    tool.AddArea(area, nullptr);
    // The newest area, corner 0 to corner 1, is removed. The earlier one, corner 0 to corner 2, is
    // kept.
    tool.RemoveLastArea();
    ASSERT_EQ(tool.GetAreas().GetSize(), 1);
    EXPECT_EQ(tool.GetAreas()[0]->second, &vertices[2]); // the older one stays
    tool.Reset();
    EXPECT_EQ(tool.GetHover(), nullptr);
    EXPECT_EQ(tool.GetFirst(), nullptr);
    EXPECT_EQ(tool.GetAreas().GetSize(), 0);
    tool.RemoveLastArea(); // on an empty list
    EXPECT_EQ(tool.GetAreas().GetSize(), 0);
}

TEST_F(SelectTest, PicksAreDrawnAsRedDotsWithAWidePen) {
    tool.PickHover(38, 38);
    tool.PickClick(22, 22);
    tool.PickClick(38, 22);
    CRecordingOverlay overlay;
    tool.DrawPicks(&overlay, 0);
    // The dots are drawn hover first, then the first and second picks: (40,40), (20,20), (40,20).
    // Each is size 3 and drawn with a width-4 pen, which is deleted afterwards.
    EXPECT_EQ(overlay.calls,
              (std::vector<std::string>{"pen 4 0000FF", "dot 40,40 0000FF 3", "dot 20,20 0000FF 3",
                                        "dot 40,20 0000FF 3", "pen deleted"}));
    EXPECT_EQ(overlay.selectedPens, 0);
}

TEST_F(SelectTest, ThePickLineRunsToTheHoverUntilASecondPickExists) {
    CRecordingOverlay none;
    tool.PickHover(38, 38);
    // With no first pick there is no line, even though a hover vertex exists.
    tool.DrawPickLine(&none, 0);
    EXPECT_TRUE(none.calls.empty()); // no first pick

    tool.PickClick(22, 22);
    CRecordingOverlay toHover;
    tool.DrawPickLine(&toHover, 0);
    EXPECT_EQ(toHover.Shapes(), (std::vector<std::string>{"line 20,20-40,40"}));
    EXPECT_EQ(toHover.calls.front(), "pen 2 0000FF");

    tool.PickHover(BACKGROUND.x, BACKGROUND.y); // the hover stays, so does the line
    CRecordingOverlay stillToHover;
    tool.DrawPickLine(&stillToHover, 0);
    EXPECT_EQ(stillToHover.Shapes(), toHover.Shapes());

    // Once a second pick exists, the line ends there instead of at the hover vertex (40,40).
    tool.PickClick(38, 22);
    CRecordingOverlay toSecond;
    tool.DrawPickLine(&toSecond, 0);
    EXPECT_EQ(toSecond.Shapes(), (std::vector<std::string>{"line 20,20-40,20"}));
    EXPECT_EQ(toSecond.selectedPens, 0);
}

} // namespace
