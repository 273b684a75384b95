// The rectangular area object of the rectangle dialog's table view: handle
// places and hit codes, selecting, moving against the hard clip, resizing to
// the minimum extent, the identify handles along their edges, inactive
// handles, drawing, the cursors over the handles and the machine actions of
// its identify handles.
#include "SimulatedMachine.h"

#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/vek/AreaObjectRect.h"
#include "drivers/vek/IdentifyCursor.h"
#include "drivers/vek/ScanParamUIRect.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "platform/ui/windows/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A view without a dialog, for the driver and mode the handles act with.
class CBareView : public CViewScreenBase {
public:
    CBareView() : CViewScreenBase(nullptr) {}
    void Draw(CDC*) override {}
    CAreaObjectBase* CreateAreaObject() override { return nullptr; }
};

tagSCAN_AREA Box(int x1, int y1, int x2, int y2) {
    return MakeBoxArea(x1, y1, x2, y2, 500, 10, 10);
}

class AreaObjectRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        std::memset(&m_mode, 0, sizeof m_mode);
        for (int i = 0; i < 3; ++i) {
            m_mode.Resolution[i] = 1000;
        }
        const int clip[6] = {0, 0, 0, 4000, 3000, 1000};
        std::memcpy(m_mode.HardClip, clip, sizeof clip);
        m_ui = std::make_unique<CScanParamUIRect>(&m_mode, nullptr, 1);
        Attach(Box(1000, 1000, 2000, 2000));
    }
    // 10 steps a pixel, model (0, 0) at pixel (0, 400): the area above is
    // the screen rectangle (100, 200)-(200, 300).
    void Attach(const tagSCAN_AREA& area) {
        ASSERT_TRUE(m_area.Attach(&area, &m_mode.HardClip[3], &m_mode.HardClip[0]));
    }
    int Press(int x, int y) {
        int redraw = 0;
        return m_area.OnLButtonDown(MK_LBUTTON, POINT{x, y}, &redraw);
    }
    int Drag(int x, int y) {
        int redraw = 0;
        return m_area.OnMouseMove(MK_LBUTTON, POINT{x, y}, m_ui.get(), &redraw);
    }
    void Release(int x, int y) { m_area.OnLButtonUp(MK_LBUTTON, POINT{x, y}, m_ui.get(), nullptr); }
    // Selects the area, then drags from one point to another.
    void DragFromTo(POINT from, POINT to) {
        m_area.SetSelected(TRUE);
        ASSERT_TRUE(Press(from.x, from.y));
        Drag(to.x, to.y);
        Release(to.x, to.y);
    }
    const tagSCAN_AREA& Area() const { return *m_area.GetArea(); }
    int MinimumWidth() const {
        tagSCAN_AREA point = Box(0, 0, 0, 0);
        m_ui->EnforceMinSize(&point, MINSIZE_MOVE_X2);
        return point.x2;
    }

    tagSCANMODEINFO m_mode;
    tagMAP_2D m_map{10.0, 10.0, 0, 400};
    std::unique_ptr<CScanParamUIRect> m_ui;
    CAreaObjectRect m_area{nullptr, &m_map};
};

TEST_F(AreaObjectRectTest, HandlesLieOnTheAreaAndResizeWinsWhereTheyOverlap) {
    RECT screen;
    m_area.GetRect(&screen);
    EXPECT_EQ(CRect(screen), CRect(100, 200, 200, 300));
    const COpMarkArray& resize = m_area.GetResizeMarks();
    ASSERT_EQ(resize.GetSize(), 8);
    EXPECT_EQ(CRect(resize[CAreaObjectRect::NE]->m_rcHit), CRect(190, 200, 200, 210));
    EXPECT_EQ(CRect(resize[CAreaObjectRect::SW]->m_rcHit), CRect(100, 290, 110, 300));
    // The edge handles span between the corner handles.
    EXPECT_EQ(CRect(resize[CAreaObjectRect::E]->m_rcHit), CRect(190, 210, 200, 290));
    EXPECT_EQ(CRect(resize[CAreaObjectRect::N]->m_rcHit), CRect(110, 200, 190, 210));
    const struct {
        POINT pt;
        int hit;
    } cases[] = {
        {{197, 202}, 0},  // NE resize, under the NE identify corner too
        {{202, 197}, 8},  // the identify corner outside the area
        {{195, 250}, 1},  // E resize
        {{205, 250}, 9},  // E identify, outside the right edge
        {{150, 305}, 11}, // S identify, below the bottom edge
        {{150, 195}, 15}, // N identify, above the top edge
        {{150, 250}, 16}, // inside
        {{200, 250}, 9},  // the right edge itself is outside the rectangle
        {{50, 50}, 17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_area.HitTest(c.pt.x, c.pt.y), c.hit) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(AreaObjectRectTest, TheCursorTellsWhatAPressThereWouldDo) {
    m_area.SetSelected(TRUE);
    const HCURSOR identify = LoadCursor(IDC_VEK_IDENTIFY);
    ASSERT_NE(identify, nullptr) << "the library's identify cursor";
    EXPECT_NE(identify, LoadStandardCursor(IDC_HAND));
    const struct {
        POINT pt;
        HCURSOR cursor;
    } cases[] = {
        {{197, 202}, LoadStandardCursor(IDC_SIZENESW)}, // NE resize
        {{195, 250}, LoadStandardCursor(IDC_SIZEWE)},   // E resize
        {{202, 197}, identify},                         // NE identify corner
        {{205, 250}, identify},                         // E identify handle
        {{150, 195}, identify},                         // N identify handle
        {{150, 250}, LoadStandardCursor(IDC_SIZEALL)},  // inside: a move
    };
    for (const auto& c : cases) {
        SetCursor(LoadStandardCursor(IDC_ARROW));
        EXPECT_TRUE(m_area.OnSetCursor(c.pt, 0)) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(GetCursor(), c.cursor) << c.pt.x << "," << c.pt.y;
    }
    EXPECT_FALSE(m_area.OnSetCursor(POINT{50, 50}, 0));
}

TEST_F(AreaObjectRectTest, APressSelectsFirstAndMovesOnlyOnTheNextPress) {
    EXPECT_FALSE(m_area.IsSelected());
    EXPECT_FALSE(Press(50, 50));
    EXPECT_TRUE(Press(150, 250));
    EXPECT_TRUE(m_area.IsSelected());
    EXPECT_FALSE(Drag(170, 250)) << "the selecting press starts no drag";
    EXPECT_EQ(Area().x1, 1000);
    Release(170, 250);
    EXPECT_TRUE(Press(150, 250));
    EXPECT_TRUE(Drag(170, 240));
    EXPECT_EQ(Area().x1, 1200);
    EXPECT_EQ(Area().x2, 2200);
    EXPECT_EQ(Area().y1, 1100);
    EXPECT_EQ(Area().z1, 500);
}

TEST_F(AreaObjectRectTest, AMovePushedAgainstAnEdgeKeepsTheSize) {
    DragFromTo({150, 250}, {0, 250}); // 150 pixels left: 500 steps past x = 0
    EXPECT_EQ(Area().x1, 0);
    EXPECT_EQ(Area().x2, 1000);
    DragFromTo({50, 250}, {400, 250}); // far past the right edge
    EXPECT_EQ(Area().x2, 4000);
    EXPECT_EQ(Area().x1, 3000);
    // A jump that takes the area wholly past the back edge keeps its depth.
    DragFromTo({350, 250}, {350, 0});
    EXPECT_EQ(Area().y2, 3000);
    EXPECT_EQ(Area().y1, 2000);
    EXPECT_EQ(Area().x2 - Area().x1, 1000);
}

TEST_F(AreaObjectRectTest, ResizingStopsAtTheMinimumExtent) {
    const int minimum = MinimumWidth();
    ASSERT_GT(minimum, 150);           // 5 mm at 1000 steps an inch
    DragFromTo({195, 205}, {20, 205}); // NE far past the west edge
    EXPECT_EQ(Area().x1, 1000);
    EXPECT_EQ(Area().x2, 1000 + minimum);
    EXPECT_EQ(Area().y2, 2000);
    DragFromTo({105, 295}, {0, 395}); // SW beyond the hard clip's corner
    EXPECT_EQ(Area().x1, 0);
    EXPECT_EQ(Area().y1, 0);
}

TEST_F(AreaObjectRectTest, EdgeIdentifyHandlesFollowResizeAndMove) {
    const COpMarkArray& identify = m_area.GetIdentifyMarks();
    EXPECT_EQ(identify[CAreaObjectRect::N]->m_pt[0], 1500);
    // A resize of the right edge keeps the north handle's x and changes its
    // fraction; a narrower edge takes it along.
    DragFromTo({195, 250}, {165, 250}); // x2 to 1700
    EXPECT_EQ(Area().x2, 1700);
    EXPECT_EQ(identify[CAreaObjectRect::N]->m_pt[0], 1500);
    EXPECT_NEAR(m_area.m_fIdentN, 500.0 / 700.0, 1e-9);
    DragFromTo({165, 250}, {125, 250}); // x2 to 1300
    EXPECT_EQ(identify[CAreaObjectRect::N]->m_pt[0], 1300);
    EXPECT_NEAR(m_area.m_fIdentN, 1.0, 1e-9);
    // A move keeps the fraction: the handle stays on the right corner.
    DragFromTo({110, 250}, {140, 250});
    EXPECT_EQ(Area().x2, 1600);
    EXPECT_EQ(identify[CAreaObjectRect::N]->m_pt[0], 1600);
    EXPECT_EQ(identify[CAreaObjectRect::N]->m_pt[1], Area().y2);
}

TEST_F(AreaObjectRectTest, IdentifyHandlesSlideAlongTheirEdgeOnly) {
    const tagSCAN_AREA before = Area();
    DragFromTo({150, 305}, {180, 330}); // the south handle, 30 pixels right
    EXPECT_EQ(std::memcmp(&Area(), &before, sizeof before), 0) << "the area stays";
    const COpMark& south = *m_area.GetIdentifyMarks()[CAreaObjectRect::S];
    EXPECT_EQ(south.m_pt[0], 1800);
    EXPECT_EQ(south.m_pt[1], 1000);
    EXPECT_NEAR(m_area.m_fIdentS, 0.8, 1e-9);
    DragFromTo({180, 305}, {400, 305});
    EXPECT_EQ(south.m_pt[0], 2000);
    DragFromTo({205, 250}, {205, 100}); // the east handle up past the top
    EXPECT_EQ(m_area.GetIdentifyMarks()[CAreaObjectRect::E]->m_pt[1], 2000);
    EXPECT_NEAR(m_area.m_fIdentE, 1.0, 1e-9);
    // The corners do not move.
    DragFromTo({202, 197}, {250, 150});
    EXPECT_EQ(m_area.GetIdentifyMarks()[CAreaObjectRect::NE]->m_pt[0], 2000);
}

// An area without width during a resize: the fractions stay finite.
TEST_F(AreaObjectRectTest, AnEdgeWithoutLengthKeepsTheFraction) {
    m_area.SetSelected(TRUE);
    ASSERT_TRUE(Press(195, 250)); // a resize: handles keep their place
    Attach(Box(1500, 1000, 1500, 1000));
    for (double fraction :
         {m_area.m_fIdentN, m_area.m_fIdentS, m_area.m_fIdentE, m_area.m_fIdentW}) {
        EXPECT_TRUE(std::isfinite(fraction));
        EXPECT_EQ(fraction, 0.5);
    }
    EXPECT_EQ(m_area.GetIdentifyMarks()[CAreaObjectRect::N]->m_pt[0], 1500);
}

TEST_F(AreaObjectRectTest, InactiveHandlesOnlyDraw) {
    m_area.SetSelected(TRUE);
    m_area.EnableHandles(FALSE);
    EXPECT_FALSE(Press(150, 250));
    EXPECT_FALSE(Drag(170, 250));
    EXPECT_EQ(Area().x1, 1000);
    EXPECT_FALSE(m_area.OnSetCursor(POINT{150, 250}, 0));
    CDC reference;
    CVirtualDC dc;
    const RECT rect{0, 0, 300, 400};
    ASSERT_TRUE(dc.Create(&reference, &rect));
    m_area.Draw(&dc);
    EXPECT_EQ(dc.GetPixel(150, 250), RGB(255, 128, 0));
    EXPECT_EQ(dc.GetPixel(105, 295), RGB(255, 128, 0)) << "no resize handle drawn";
}

TEST_F(AreaObjectRectTest, DrawingShowsSelectionAndHandles) {
    CDC reference;
    auto draw = [&] {
        auto dc = std::make_unique<CVirtualDC>();
        const RECT rect{0, 0, 300, 400};
        EXPECT_TRUE(dc->Create(&reference, &rect));
        dc->FillSolidRect(0, 0, 301, 401, RGB(0, 0, 0));
        m_area.Draw(dc.get());
        return dc;
    };
    auto plain = draw();
    EXPECT_EQ(plain->GetPixel(150, 250), RGB(192, 192, 192));
    EXPECT_EQ(plain->GetPixel(100, 250), RGB(128, 128, 128));
    EXPECT_EQ(plain->GetPixel(200, 250), RGB(128, 128, 128)) << "right edge drawn";
    m_area.SetSelected(TRUE);
    auto selected = draw();
    EXPECT_EQ(selected->GetPixel(150, 250), RGB(255, 128, 0));
    EXPECT_EQ(selected->GetPixel(100, 250), RGB(0, 0, 0));
    EXPECT_EQ(selected->GetPixel(200, 200), RGB(255, 0, 0)) << "identify corner";
    EXPECT_EQ(selected->GetPixel(150, 307), RGB(255, 255, 0)) << "south identify handle";
    EXPECT_EQ(selected->GetPixel(104, 294), RGB(255, 255, 255)) << "SW resize handle";
}

TEST_F(AreaObjectRectTest, ResetTakesTheWholeHardClip) {
    DragFromTo({150, 305}, {180, 305});
    m_area.Reset();
    EXPECT_EQ(Area().x1, 0);
    EXPECT_EQ(Area().z1, 0);
    EXPECT_EQ(Area().x2, 4000);
    EXPECT_EQ(Area().y2, 3000);
    EXPECT_EQ(m_area.m_fIdentS, 0.5);
    EXPECT_EQ(m_area.GetIdentifyMarks()[CAreaObjectRect::S]->m_pt[0], 2000);
}

// The identify handles' machine actions, on the simulated machine.
TEST_F(AreaObjectRectTest, IdentifyHandlesSendTheHead) {
    SimulatedMachine machine;
    ASSERT_TRUE(machine.Connect());
    CBareView view;
    view.SetDriver(&machine.Driver(), 0);
    ScriptedMessageBox boxes;
    m_area.SetSelected(TRUE);
    m_area.OnLButtonDblClk(MK_LBUTTON, POINT{150, 305}, &view); // the south handle
    EXPECT_TRUE(machine.m_sim->WaitForCommand("M1500,1000;", 1, 3000));
    m_area.OnLButtonDblClk(MK_LBUTTON, POINT{150, 250}, &view); // inside: nothing
    m_area.IdentifyRect(&view);
    EXPECT_TRUE(machine.m_sim->WaitForCommand("P1000,2000,2000,1000;", 1, 3000));
    EXPECT_EQ(machine.CommandsStartingWith("M").size(), 1u);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(AreaObjectRectTest, AFailedSensorMoveIsReported) {
    CVEKDrv unconnected; // no port: every move fails
    CBareView view;
    view.SetDriver(&unconnected, 0);
    ScriptedMessageBox boxes;
    m_area.SetSelected(TRUE);
    m_area.OnLButtonDblClk(MK_LBUTTON, POINT{150, 195}, &view);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString("Cannot communicate with present scanner."));
}

} // namespace
