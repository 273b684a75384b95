// The operation marks of the scan-area views: hit squares by anchor, the 2D
// and 3D screen points, moving the Z-upper handle, the blink on a timer of
// the GUI thread (also when the mark goes first), the sensor move through
// the view's driver, and how the identify marks draw.
#include "drivers/framework/view/OpMark.h"

#include "StubDriver.h"

#include "drivers/framework/view/ViewScreenBase.h"
#include "platform/core/resources/Resources.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "platform/ui/windows/GuiThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class CTestMark : public COpMark {
public:
    using COpMark::COpMark;
    void Draw(CDC*) override {}
};

// A driver that records the sensor moves asked of it.
class CMoveRecordingDrv : public CStubDrv {
public:
    BOOL MoveSensor(int mode, const int xyz[3]) override {
        moves.push_back({mode, xyz[0], xyz[1], xyz[2]});
        return answer;
    }

    std::vector<std::vector<int>> moves;
    BOOL answer = TRUE;
};

// A view that counts its repaints; it needs no dialog.
class CCountingView : public CViewScreenBase {
public:
    CCountingView() : CViewScreenBase(nullptr) {}
    void Draw(CDC*) override {}
    CAreaObjectBase* CreateAreaObject() override { return nullptr; }
};

RECT Hit(const COpMark& mark) {
    return mark.m_rcHit;
}

bool SameRect(const RECT& a, const RECT& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(OpMark, HitSquareLiesAsTheAnchorSays) {
    const tagMAP_2D map{1.0, 1.0, 0, 0};
    CTestMark mark(&map);
    mark.m_nSize = 10;
    const struct {
        int anchor;
        RECT hit;
    } cases[] = {
        {4, {95, 45, 105, 55}}, {0, {100, 50, 110, 60}}, {8, {90, 40, 100, 50}},
        {1, {95, 50, 105, 60}}, {5, {90, 45, 100, 55}},  {6, {100, 40, 110, 50}},
    };
    for (const auto& c : cases) {
        mark.m_nAnchor = c.anchor;
        const int pt[3] = {100, -50, 0}; // y up: pixel y 50
        mark.SetPoint(pt);
        EXPECT_TRUE(SameRect(Hit(mark), c.hit)) << "anchor " << c.anchor;
    }
    // The left and top edges hit, the right and bottom ones do not.
    mark.m_nAnchor = 4;
    mark.Recalc();
    EXPECT_TRUE(mark.HitTest(POINT{95, 45}));
    EXPECT_TRUE(mark.HitTest(POINT{104, 54}));
    EXPECT_FALSE(mark.HitTest(POINT{105, 50}));
    EXPECT_FALSE(mark.HitTest(POINT{100, 55}));
}

TEST(OpMark, TwoDimensionalPointRoundsHalfAwayFromZero) {
    tagMAP_2D map{2.0, 4.0, 10, 300};
    CTestMark mark(&map);
    const int pt[3] = {101, 10, 7};
    mark.SetPoint(pt);
    EXPECT_EQ(mark.m_ptScreen.x, 61);  // 50.5 -> 51, + 10
    EXPECT_EQ(mark.m_ptScreen.y, 297); // 300 - round(2.5)
    const int negative[3] = {-101, -10, 0};
    mark.SetPoint(negative);
    EXPECT_EQ(mark.m_ptScreen.x, 10 - 51);
    EXPECT_EQ(mark.m_ptScreen.y, 303);
    // Far beyond the pixel range the point stays at the int range's ends.
    map.dScaleX = 1e-300;
    const int far[3] = {2000000000, 0, 0};
    mark.SetPoint(far);
    EXPECT_EQ(mark.m_ptScreen.x, INT_MAX);
}

TEST(ZUpperMark, TwoDimensionalMoveIsNotClamped) {
    const tagMAP_2D map{10.0, 10.0, 5, 200};
    CZUpperMark mark(&map);
    const int pt[3] = {100, 100, 33};
    mark.SetPoint(pt);
    ASSERT_EQ(mark.m_ptScreen.x, 15);
    ASSERT_EQ(mark.m_ptScreen.y, 190);
    mark.MoveBy(-50, 30);
    EXPECT_EQ(mark.m_pt[0], -400); // (15 - 50 - 5) x 10: left of any table
    EXPECT_EQ(mark.m_pt[1], -200); // (200 - 220) x 10
    EXPECT_EQ(mark.m_pt[2], 33);
}

class ZUpperMark3D : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&m_mode, 0, sizeof m_mode);
        for (int i = 0; i < 3; ++i) {
            m_mode.Resolution[i] = 1000;
        }
        const int clip[6] = {0, 0, 0, 8000, 4000, 2000};
        std::memcpy(m_mode.HardClip, clip, sizeof clip);
        // A top view of the table: x to the right, y up, 100 pixels an inch.
        tagGLVIEW_CAMERA camera{};
        camera.eye[0] = 4;
        camera.eye[1] = 2;
        camera.eye[2] = 50;
        camera.target[0] = 4;
        camera.target[1] = 2;
        camera.up[1] = 1;
        camera.zNear = 1;
        camera.zFar = 100;
        camera.viewport = RECT{0, 0, 800, 400};
        camera.projection = 0;
        camera.fovy = 30;
        camera.aspect = 2;
        camera.orthoLeft = 0;
        camera.orthoRight = 8;
        camera.orthoBottom = 0;
        camera.orthoTop = 4;
        m_transform.Setup(&camera, 0, 0, 0);
        m_transform.Update();
    }

    tagSCANMODEINFO m_mode;
    C3DSoftTransform m_transform;
};

TEST_F(ZUpperMark3D, DragInTheViewPlaneStopsAtTheHardClip) {
    CZUpperMark mark(&m_transform, &m_mode);
    const int pt[3] = {4000, 2000, 500};
    mark.SetPoint(pt);
    const POINT before = mark.m_ptScreen;
    mark.MoveBy(100, 0); // one inch to the right
    EXPECT_NEAR(mark.m_pt[0], 5000, 15);
    EXPECT_NEAR(mark.m_pt[1], 2000, 15);
    EXPECT_EQ(mark.m_pt[2], 500);
    EXPECT_NEAR(mark.m_ptScreen.x, before.x + 100, 1);
    mark.MoveBy(2000, -2000); // far beyond the table's right and back edge
    EXPECT_EQ(mark.m_pt[0], 8000);
    EXPECT_EQ(mark.m_pt[1], 4000);
    // Through a model matrix (a quarter turn about z) the move goes back
    // into the area's own axes.
    float quarter[16];
    MakeRotationZ(quarter, 3.14159265f / 2);
    std::memcpy(mark.m_matModel, quarter, sizeof quarter);
    const int middle[3] = {2000, 1000, 0};
    mark.SetPoint(middle);
    mark.MoveBy(0, -100); // one inch up the screen: along +y of the view
    EXPECT_NEAR(mark.m_pt[0], 3000, 15);
    EXPECT_NEAR(mark.m_pt[1], 1000, 15);
}

TEST(ZUpperMarkIcons, BlinkWinsOverHover) {
    ui::EnsureQtApplication();
    CResourceModuleScope module("VEKDrv");
    const tagMAP_2D map{1.0, 1.0, 0, 0};
    CZUpperMark mark(&map);
    mark.m_nIconNormal = 27006;
    mark.m_nIconBlink = 27007;
    mark.m_nIconHover = 27008;
    const int pt[3] = {20, -20, 0};
    mark.SetPoint(pt);
    CDC reference;
    auto centreOf = [&](BOOL blink, BOOL hover) {
        CVirtualDC dc;
        const RECT rect{0, 0, 40, 40};
        EXPECT_TRUE(dc.Create(&reference, &rect));
        dc.FillSolidRect(0, 0, 41, 41, RGB(1, 2, 3));
        mark.m_bBlink = blink;
        mark.m_bHover = hover;
        mark.Draw(&dc);
        return dc.GetPixel(20, 20);
    };
    const COLORREF normal = centreOf(FALSE, FALSE);
    const COLORREF hover = centreOf(FALSE, TRUE);
    const COLORREF blink = centreOf(TRUE, FALSE);
    EXPECT_NE(normal, RGB(1, 2, 3)) << "the icon covers its centre";
    EXPECT_NE(normal, hover);
    EXPECT_NE(normal, blink);
    EXPECT_NE(hover, blink);
    EXPECT_EQ(centreOf(TRUE, TRUE), blink);
}

class OpMarkBlink : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureQtApplication(); }
};

TEST_F(OpMarkBlink, BlinkEndsAfterHalfASecondOnTheGuiThread) {
    const tagMAP_2D map{1.0, 1.0, 0, 0};
    CTestMark mark(&map);
    CCountingView view;
    mark.Blink(&view);
    EXPECT_TRUE(mark.m_bBlink);
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_TRUE(mark.m_bBlink) << "still blinking a fifth of the time later";
    EXPECT_TRUE(PumpMessagesUntil([&] { return !mark.m_bBlink; }, 3000));
    // A second blink restarts the time.
    mark.Blink(&view);
    EXPECT_TRUE(mark.m_bBlink);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !mark.m_bBlink; }, 3000));
}

// A mark deleted while it blinks is not written afterwards (AddressSanitizer
// would see the write into freed memory).
TEST_F(OpMarkBlink, AMarkDeletedWhileBlinkingIsLeftAlone) {
    const tagMAP_2D map{1.0, 1.0, 0, 0};
    CCountingView view;
    for (int i = 0; i < 5; ++i) {
        auto mark = std::make_unique<CTestMark>(&map);
        mark->Blink(&view);
    }
    PumpMessagesUntil([] { return false; }, COpMark::BLINK_MS + 200);
    SUCCEED();
}

TEST(OpMarkSensor, MoveSensorHereBlinksAndMovesTheHead) {
    ui::EnsureQtApplication();
    const tagMAP_2D map{1.0, 1.0, 0, 0};
    CTestMark mark(&map);
    const int pt[3] = {120, 340, 56};
    mark.SetPoint(pt);
    CCountingView view;
    EXPECT_FALSE(mark.MoveSensorHere(0, &view)) << "no driver";
    CMoveRecordingDrv driver;
    view.SetDriver(&driver, 3);
    EXPECT_TRUE(mark.MoveSensorHere(3, &view));
    ASSERT_EQ(driver.moves.size(), 1u);
    EXPECT_EQ(driver.moves[0], (std::vector<int>{3, 120, 340, 56}));
    EXPECT_TRUE(mark.m_bBlink);
    driver.answer = FALSE;
    EXPECT_FALSE(mark.MoveSensorHere(3, &view));
}

// The identify marks on a memory DC: each shape in its colour, the
// triangles pointing at their edges.
TEST(IdentifyMarks, ShapesPointAtTheirEdges) {
    ui::EnsureQtApplication();
    const tagMAP_2D map{1.0, 1.0, 0, 0};
    CDC reference;
    auto draw = [&](CIdentifyMark& mark, BOOL blink) {
        mark.m_nSize = 10;
        mark.m_nAnchor = 0;
        const int pt[3] = {10, -10, 0}; // square (10, 10)-(20, 20)
        mark.SetPoint(pt);
        mark.m_bBlink = blink;
        auto dc = std::make_unique<CVirtualDC>();
        const RECT rect{0, 0, 30, 30};
        EXPECT_TRUE(dc->Create(&reference, &rect));
        dc->FillSolidRect(0, 0, 31, 31, RGB(255, 255, 255));
        mark.Draw(dc.get());
        return dc;
    };
    CIdentifyMarkCorner corner(&map);
    EXPECT_EQ(draw(corner, FALSE)->GetPixel(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(draw(corner, TRUE)->GetPixel(15, 15), RGB(0, 255, 255));
    CIdentifyMarkN north(&map);
    auto n = draw(north, FALSE);
    EXPECT_EQ(n->GetPixel(15, 12), RGB(255, 255, 0));   // wide at the top
    EXPECT_EQ(n->GetPixel(11, 18), RGB(255, 255, 255)); // narrow at the bottom
    CIdentifyMarkS south(&map);
    auto s = draw(south, FALSE);
    EXPECT_EQ(s->GetPixel(15, 18), RGB(255, 255, 0));
    EXPECT_EQ(s->GetPixel(11, 11), RGB(255, 255, 255));
    CIdentifyMarkW west(&map);
    auto w = draw(west, FALSE);
    EXPECT_EQ(w->GetPixel(11, 15), RGB(255, 255, 0)); // wide on the left
    EXPECT_EQ(w->GetPixel(18, 11), RGB(255, 255, 255));
    CIdentifyMarkE east(&map);
    auto e = draw(east, TRUE);
    EXPECT_EQ(e->GetPixel(18, 15), RGB(0, 255, 255));
    EXPECT_EQ(e->GetPixel(11, 11), RGB(255, 255, 255));
}

} // namespace
