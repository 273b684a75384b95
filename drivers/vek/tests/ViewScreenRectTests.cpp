// The table view of the rectangle dialog on an off-screen dialog: the
// mapping of the hard clip onto the table, zooming by click, right click,
// wheel and rectangle (never out past the first view, and without a jump
// where that limit cuts the zoom), moving the view with Shift, selecting
// areas, the Z-upper handle and its measurement, and the drawing.
#include "SimulatedMachine.h"

#include "drivers/framework/tests/PictureDialog.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/view/ViewCursors.h"
#include "drivers/vek/AreaObjectRect.h"
#include "drivers/vek/ScanParamUIRect.h"
#include "drivers/vek/ViewScreenRect.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/virtualdc/VirtualDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A block of the areas with the Z-upper limit set as given.
std::vector<int32_t> BlockOf(const std::vector<tagSCAN_AREA>& areas, int zUpper = 0, int zx = 0,
                             int zy = 0) {
    std::vector<int32_t> words = MakeScanBlock(areas);
    // MakeScanBlock puts the header at the start of the words, so the Z-upper fields are written
    // in place through a header pointer.
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(words.data());
    header->bZUpper = zUpper;
    header->ptZUpperX = zx;
    header->ptZUpperY = zy;
    return words;
}

// Only the corners and z1 vary between tests; z1 defaults to 600.
tagSCAN_AREA Box(int x1, int y1, int x2, int y2, int z1 = 600) {
    return MakeBoxArea(x1, y1, x2, y2, z1, 10, 10);
}

// Each test builds its screen through Screen on the dialog's picture control; the helpers then
// feed the screen's mouse handlers and gather in m_changed what they report.
class ViewScreenRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreatePictureDialog(m_dialog);
        // Tests that need another clip call SetClip again before Screen, which hands m_info to the
        // new screen.
        SetClip(4000, 3000);
    }
    void TearDown() override {
        // The screen, built on the dialog, is released before the dialog's window is destroyed.
        m_screen.reset();
        m_dialog.DestroyWindow();
    }
    void SetClip(int x2, int y2) {
        tagSCANMODEINFO mode{};
        for (int i = 0; i < 3; ++i) {
            // All three axes get resolution 1000, which the grid test's step count assumes.
            mode.Resolution[i] = 1000;
        }
        // The clip runs from zero to x2 and y2; the tests find the Z handle clamped to (0, y2) and
        // a closing grid line at x2.
        const int clip[6] = {0, 0, 0, x2, y2, 5200};
        std::memcpy(mode.HardClip, clip, sizeof clip);
        m_info.Set(mode);
    }
    CViewScreenRect& Screen(const std::vector<tagSCAN_AREA>& areas, int zUpper = 0, int zx = 0,
                            int zy = 0) {
        // SetBlock is checked with EXPECT only, so a rejected block fails the test without
        // stopping it.
        const std::vector<int32_t> block = BlockOf(areas, zUpper, zx, zy);
        EXPECT_TRUE(m_param.SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(block.data())));
        // A new screen replaces any earlier one, so a reference returned by an earlier call must
        // not be used after the next call.
        m_screen = std::make_unique<CViewScreenRect>(&m_dialog);
        EXPECT_TRUE(m_screen->Init(m_dialog.GetDlgItem(kPictureControl), &m_info.GetConverted(),
                                   &m_param, "VEK-0", 1));
        // m_ui is built on area 0 of the new parameters and is what the move, release and
        // right-click helpers pass on.
        m_ui = std::make_unique<CScanParamUIRect>(&m_info.GetConverted(), m_param.GetArea(0), 1);
        return *m_screen;
    }
    // The model point under a view pixel, and the pixel of a model point.
    POINT ModelAt(POINT pixel) const {
        // Both go through the screen's current map, so they follow every zoom and move.
        const tagMAP_2D& map = m_screen->GetMap();
        return POINT{MapFromPixelX(map, pixel.x), MapFromPixelY(map, pixel.y)};
    }
    POINT PixelOf(POINT model) const {
        const tagMAP_2D& map = m_screen->GetMap();
        return POINT{MapToPixelX(map, model.x), MapToPixelY(map, model.y)};
    }
    int Press(POINT pt, UINT flags = MK_LBUTTON) {
        // m_changed is cleared so that what a test reads after a press is that press's report;
        // Move and Release do not clear it.
        m_changed = 0;
        return m_screen->OnLButtonDown(flags, pt, &m_changed);
    }
    void Move(POINT pt, UINT flags = MK_LBUTTON) {
        m_screen->OnMouseMove(flags, pt, m_ui.get(), &m_changed);
    }
    void Release(POINT pt, UINT flags = 0) {
        m_screen->OnLButtonUp(flags, pt, m_ui.get(), &m_changed);
    }
    void Click(POINT pt) {
        Press(pt);
        Release(pt);
    }
    void RightClick(POINT pt) {
        // The right button goes down and up at the same point, the pair the zoom-out tests need.
        m_screen->OnRButtonDown(MK_RBUTTON, pt, &m_changed);
        m_screen->OnRButtonUp(0, pt, m_ui.get(), &m_changed);
    }

    CDialog m_dialog;
    CScanModeInfo m_info;
    CScanParamRect m_param{&m_info};
    std::unique_ptr<CViewScreenRect> m_screen;
    std::unique_ptr<CScanParamUIRect> m_ui;
    int m_changed = 0;
};

TEST_F(ViewScreenRectTest, AWideClipKeepsTwoScalesANarrowOneIsCentred) {
    // With 8000 by 3000 the clip is wider than the view, so each axis keeps its own scale.
    SetClip(8000, 3000);
    CViewScreenRect& wide = Screen({Box(1000, 1000, 2000, 2000)});
    const int width = wide.GetViewRect().Width();
    const int height = wide.GetViewRect().Height();
    // The table leaves 33 pixels on the left, 17 on the right, 12 above and 28 below; model units
    // per pixel are the clip size over what remains.
    const double sx = 8000.0 / (width - 17 - 33);
    const double sy = 3000.0 / (height - 28 - 12);
    ASSERT_GE(sx, sy) << "the test's clip is to be the wider";
    // The origin is the table's bottom-left pixel, so model y grows upward from height - 28.
    EXPECT_EQ(wide.GetMap(), (tagMAP_2D{sx, sy, 33, height - 28}));
    EXPECT_EQ(wide.GetInitialMap(), wide.GetMap());
    EXPECT_EQ(CRect(wide.GetTableRect()), CRect(33, 12, width - 17, height - 28));

    // With a 1000-wide clip the X scale would be finer than Y, so the coarser Y scale is used for
    // both and the narrower table is centred.
    SetClip(1000, 3000);
    CViewScreenRect& narrow = Screen({Box(100, 100, 900, 900)});
    const tagMAP_2D& map = narrow.GetMap();
    EXPECT_EQ(map.dScaleX, map.dScaleY);
    EXPECT_DOUBLE_EQ(map.dScaleY, sy);
    // The table width is truncated, as the origin check expects; with sy 10, for example, the
    // table is 100 pixels and the origin (width - 100) / 2.
    const int tableWidth = static_cast<int>(1000 / sy);
    EXPECT_EQ(map.nOriginX, (width - tableWidth) / 2);
    const RECT& table = narrow.GetTableRect();
    // Rounding of the two halves allows 2 pixels.
    EXPECT_NEAR(table.left + table.right, width, 2) << "centred";
    // The areas are laid out on the final mapping.
    RECT area;
    narrow.RectArea(0)->GetRect(&area);
    EXPECT_EQ(area.left, MapToPixelX(map, 100));
}

TEST_F(ViewScreenRectTest, AZoomClickKeepsTheClickedPointUnderThePointer) {
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)});
    screen.SetMouseMode(CViewScreenRect::MODE_ZOOM);
    const tagMAP_2D before = screen.GetMap();
    // Each click zooms in by 2/3 about the pointer; the model point taken before it must map back
    // within a pixel after it.
    for (POINT pt : {POINT{123, 77}, POINT{40, 130}, POINT{301, 20}}) {
        const POINT model = ModelAt(pt);
        Click(pt);
        const POINT after = PixelOf(model);
        EXPECT_NEAR(after.x, pt.x, 1);
        EXPECT_NEAR(after.y, pt.y, 1);
    }
    // Three clicks give (2/3)^3 = 8/27 of the first scale.
    EXPECT_NEAR(screen.GetMap().dScaleX, before.dScaleX * 8 / 27, 1e-9);
    // A zoom click leaves the mode as it was.
    EXPECT_EQ(screen.GetMouseMode(), CViewScreenRect::MODE_ZOOM);
}

TEST_F(ViewScreenRectTest, ZoomingOutStopsAtTheFirstViewWithoutAJump) {
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)});
    screen.SetMouseMode(CViewScreenRect::MODE_ZOOM);
    const tagMAP_2D first = screen.GetMap();
    // At the first view a right click changes nothing: the limit cuts the
    // whole zoom, so the origin stays too.
    RightClick(POINT{200, 50});
    EXPECT_EQ(screen.GetMap(), first);
    // In and back out about the same point returns to the first view.
    Click(POINT{150, 90});
    ASSERT_LT(screen.GetMap().dScaleX, first.dScaleX);
    RightClick(POINT{150, 90});
    // The compare is exact, not within a pixel.
    EXPECT_EQ(screen.GetMap(), first);
    // A zoom out that the limit cuts short still keeps the point under the
    // pointer where it was.
    Click(POINT{60, 60});
    for (int i = 0; i < 2; ++i) {
        POINT centre{screen.GetViewRect().CenterPoint()};
        // OnMouseWheel takes its point in screen coordinates, unlike the other handlers, so the
        // centre is converted first.
        m_dialog.ClientToScreen(&centre);
        screen.OnMouseWheel(0, -120, centre); // 1.1 out each
    }
    // A 1.5 right click from about 0.81 would reach about 1.21 of the first scale, so the limit
    // must cut it to exactly the first.
    ASSERT_GT(screen.GetMap().dScaleX * 1.5, first.dScaleX);
    const POINT pointer{170, 100};
    const POINT under = ModelAt(pointer);
    RightClick(pointer);
    EXPECT_EQ(screen.GetMap().dScaleX, first.dScaleX);
    const POINT after = PixelOf(under);
    EXPECT_NEAR(after.x, pointer.x, 1);
    EXPECT_NEAR(after.y, pointer.y, 1);
    // The wheel outward at the first view: nothing moves either.
    screen.ResetZoom();
    POINT centre{screen.GetViewRect().CenterPoint()};
    m_dialog.ClientToScreen(&centre);
    // The wheel reports the step as handled even when the limit leaves nothing to do.
    EXPECT_TRUE(screen.OnMouseWheel(0, -120, centre));
    EXPECT_EQ(screen.GetMap(), first);
    EXPECT_TRUE(screen.OnMouseWheel(0, 120, centre));
    // One inward notch divides the scale by 1.1.
    EXPECT_NEAR(screen.GetMap().dScaleX, first.dScaleX * 10 / 11, 1e-9);
}

TEST_F(ViewScreenRectTest, ADraggedRectangleFillsTheViewCentred) {
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)});
    screen.SetMouseMode(CViewScreenRect::MODE_ZOOM);
    const POINT a{60, 40}, b{140, 80};
    const POINT modelA = ModelAt(a), modelB = ModelAt(b);
    // In zoom mode a press, moves and a release drag a rectangle of 80 by 40 pixels from a to b.
    Press(a);
    Move(POINT{100, 60});
    Move(b);
    Release(b);
    const POINT pa = PixelOf(modelA), pb = PixelOf(modelB);
    const CRect view(0, 0, screen.GetViewRect().Width(), screen.GetViewRect().Height());
    // The dragged rectangle's centre lands on the view's centre, within 2 pixels.
    EXPECT_NEAR((pa.x + pb.x) / 2.0, view.Width() / 2.0, 2);
    EXPECT_NEAR((pa.y + pb.y) / 2.0, view.Height() / 2.0, 2);
    // The rectangle is scaled by the smaller of the two fit factors, so the limiting side fills
    // the view and the other fits.
    const double f = std::min(view.Width() / 80.0, view.Height() / 40.0);
    EXPECT_NEAR(pb.x - pa.x, 80 * f, 2);
    EXPECT_NEAR(pb.y - pa.y, 40 * f, 2);
}

TEST_F(ViewScreenRectTest, ShiftMovesTheViewForOneDrag) {
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)});
    CAreaObjectRect& area = *screen.RectArea(0);
    RECT rect;
    area.GetRect(&rect);
    const POINT inside = CRect(rect).CenterPoint();
    // The area is selected first, so the Shift press below lands on a selected area yet moves the
    // view, not the area.
    Click(inside); // selects the area
    ASSERT_TRUE(area.IsSelected());
    const tagMAP_2D before = screen.GetMap();
    // Shift with the left button switches to MODE_MOVE for this drag only; the release puts
    // MODE_SELECT back.
    Press(inside, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(screen.GetMouseMode(), CViewScreenRect::MODE_MOVE);
    Move(POINT{inside.x + 25, inside.y - 10}, MK_LBUTTON | MK_SHIFT);
    Release(POINT{inside.x + 25, inside.y - 10});
    EXPECT_EQ(screen.GetMouseMode(), CViewScreenRect::MODE_SELECT);
    // The origin moves by the pointer's travel, 25 pixels right and 10 up.
    EXPECT_EQ(screen.GetMap().nOriginX, before.nOriginX + 25);
    EXPECT_EQ(screen.GetMap().nOriginY, before.nOriginY - 10);
    EXPECT_EQ(area.GetArea()->x1, 1000) << "the area under the pointer stays";
    RECT moved;
    area.GetRect(&moved);
    EXPECT_EQ(moved.left, rect.left + 25) << "it is drawn where the view moved it";
}

TEST_F(ViewScreenRectTest, TheMoveAndZoomModesShowTheLibrarysCursors) {
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)});
    const POINT inView = screen.GetViewRect().CenterPoint();
    const struct {
        int mode;
        UINT resource;
        int standard;
    } cases[] = {{CViewScreenRect::MODE_MOVE, IDC_CURSOR_MOVE, IDC_SIZEALL},
                 {CViewScreenRect::MODE_ZOOM, IDC_CURSOR_ZOOM, IDC_CROSS}};
    for (const auto& c : cases) {
        // Each mode's cursor comes from the library's resources and must differ from the standard
        // cursor it could be mistaken for.
        const HCURSOR library = LoadCursor(c.resource);
        ASSERT_NE(library, nullptr) << c.resource;
        EXPECT_NE(library, LoadStandardCursor(c.standard));
        screen.SetMouseMode(c.mode);
        // The arrow is set first so that a cursor left from the last case cannot pass.
        SetCursor(LoadStandardCursor(IDC_ARROW));
        EXPECT_TRUE(screen.OnSetCursor(inView, HTCLIENT)) << c.mode;
        EXPECT_EQ(GetCursor(), library) << c.mode;
        // Outside the view OnSetCursor declines.
        EXPECT_FALSE(screen.OnSetCursor(POINT{-5, -5}, HTCLIENT)) << "outside the view";
    }
}

TEST_F(ViewScreenRectTest, APressSelectsTheAreaUnderIt) {
    CViewScreenRect& screen = Screen({Box(500, 500, 1500, 1500), Box(2000, 1000, 3500, 2500)});
    screen.Select(0);
    RECT second;
    screen.RectArea(1)->GetRect(&second);
    // A press that selects an area returns 0, as a press on nothing does; only m_changed tells
    // them apart.
    EXPECT_EQ(Press(CRect(second).CenterPoint()), 0);
    EXPECT_EQ(m_changed, 1);
    EXPECT_EQ(screen.GetSelected(), 1);
    EXPECT_FALSE(screen.RectArea(0)->IsSelected());
    // The release ends the first press before the next one.
    Release(CRect(second).CenterPoint());
    // (2, 2) lies in the panel outside the table, on no area, and the selection stays.
    EXPECT_EQ(Press(POINT{2, 2}), 0); // on no area
    EXPECT_EQ(m_changed, 0);
    EXPECT_EQ(screen.GetSelected(), 1);
}

TEST_F(ViewScreenRectTest, TheZUpperHandleIsDraggedInsideTheClip) {
    // bZUpper 1 with the point at (1500, 1500), inside the area.
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)}, 1, 1500, 1500);
    int point[2];
    ASSERT_TRUE(screen.GetZUpperPoint(point));
    EXPECT_EQ(point[0], 1500);
    const POINT handle = screen.GetZMark()->m_ptScreen;
    // A press on the handle returns 1, where a press on an area returns 0.
    EXPECT_EQ(Press(handle), 1);
    Move(POINT{handle.x + 10, handle.y});
    EXPECT_EQ(m_changed, 1);
    ASSERT_TRUE(screen.GetZUpperPoint(point));
    // Ten pixels right move the point by about ten pixels' worth of model units, with one pixel's
    // worth allowed for rounding.
    EXPECT_NEAR(point[0], 1500 + 10 * screen.GetMap().dScaleX, screen.GetMap().dScaleX);
    EXPECT_EQ(screen.RectArea(0)->GetArea()->x1, 1000) << "the area under it stays";
    // A drag far up and left is clamped to the clip: x to 0 and y to y2, 3000, since model y grows
    // upward.
    Move(POINT{-500, -500});
    ASSERT_TRUE(screen.GetZUpperPoint(point));
    EXPECT_EQ(point[0], 0);
    EXPECT_EQ(point[1], 3000);
    Release(POINT{-500, -500});
    EXPECT_FALSE(screen.GetZMark()->m_bDrag);
    // Without bZUpper the handle is not there for the mouse.
    CViewScreenRect& off = Screen({Box(1000, 1000, 2000, 2000)}, 0, 1500, 1500);
    const POINT hidden = off.GetZMark()->m_ptScreen;
    // The press at the hidden handle's position returns 0, not the handle's 1.
    EXPECT_EQ(Press(hidden), 0);
}

TEST_F(ViewScreenRectTest, TheZUpperLimitIsMeasuredAtTheHandle) {
    // The simulated machine records what the driver sends, so each measurement is checked by its
    // command text.
    SimulatedMachine machine;
    ASSERT_TRUE(machine.Connect());
    CViewScreenRect& screen =
        Screen({Box(1000, 1000, 2000, 2000, 900), Box(2500, 500, 3000, 1000, 700)}, 1, 1200, 1300);
    screen.SetDriver(&machine.Driver(), 0);
    // Measuring sends the handle's point as an H command and sets the handle blinking.
    EXPECT_TRUE(screen.MeasureZUpperLimit());
    EXPECT_TRUE(machine.m_sim->WaitForCommand("H1200,1300;", 1, 3000));
    EXPECT_TRUE(screen.GetZMark()->m_bBlink);
    // A double-click on the handle measures too; with bZUpper clear the
    // double-click goes to the areas (the selected one's identify handle).
    const POINT handle = screen.GetZMark()->m_ptScreen;
    screen.OnLButtonDblClk(MK_LBUTTON, handle);
    // Waiting for a second H shows that the double-click measured again.
    EXPECT_TRUE(machine.m_sim->WaitForCommand("H1200,1300;", 2, 3000));
    // With bZUpper clear and the point at (1000, 1000), the handle sits on area 0's x1, y1 corner.
    CViewScreenRect& off = Screen({Box(1000, 1000, 2000, 2000)}, 0, 1000, 1000);
    off.SetDriver(&machine.Driver(), 0);
    off.Select(0);
    ScriptedMessageBox boxes;
    off.OnLButtonDblClk(MK_LBUTTON, off.GetZMark()->m_ptScreen); // on the SW identify corner
    EXPECT_TRUE(machine.m_sim->WaitForCommand("M1000,1000;", 1, 3000));
    // The identify moves to that corner as an M command, and no further H has been sent.
    EXPECT_EQ(machine.m_sim->CountCommand("H1200,1300;"), 2);
}

TEST_F(ViewScreenRectTest, PanelTableGridAndRulersAreDrawn) {
    CViewScreenRect& screen = Screen({Box(1000, 1000, 2000, 2000)}, 1, 3000, 2500);
    CDC reference;
    CVirtualDC dc;
    const CRect& view = screen.GetViewRect();
    const RECT rect{0, 0, view.Width(), view.Height()};
    // The virtual DC matches the view's size, so view pixels address it directly.
    ASSERT_TRUE(dc.Create(&reference, &rect));
    screen.Draw(&dc);
    const tagMAP_2D& map = screen.GetMap();
    // (3, 3) lies in the left margin outside the table, so it shows the panel colour.
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(64, 64, 64)) << "panel";
    // Grid lines every 10 mm (394 steps at 1000 an inch), the table between.
    const int line1 = MapToPixelX(map, 394);
    const int between = MapToPixelX(map, 197);
    const int rowY = MapToPixelY(map, 100);
    EXPECT_EQ(dc.GetPixel(line1, rowY), RGB(0, 0, 0));
    // Lines at model 0 and at the clip's right edge, 4000, are drawn as well as the 394-step ones.
    EXPECT_EQ(dc.GetPixel(MapToPixelX(map, 0), rowY), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(MapToPixelX(map, 4000), rowY), RGB(0, 0, 0)) << "closing line";
    // Halfway between two lines the table colour shows.
    EXPECT_EQ(dc.GetPixel(between, rowY), RGB(128, 128, 255));
    // Areas are drawn by their own call; the area's centre shows its fill.
    screen.DrawAreas(&dc);
    RECT area;
    screen.RectArea(0)->GetRect(&area);
    EXPECT_EQ(dc.GetPixel(CRect(area).CenterPoint()), RGB(192, 192, 192));
    // The rulers: a grey XOR baseline 15 pixels above the bottom, or higher
    // where its labels need the room.
    ASSERT_FALSE(screen.GetRulerLayout().lines.empty());
    // The baseline's row comes from the ruler layout's first line rather than from a fixed row.
    const int baseline = screen.GetRulerLayout().lines.front().from.y;
    EXPECT_GE(view.Height() - baseline, 15);
    // The expected pixel is the panel grey XORed with the ruler grey.
    const COLORREF ruler = dc.GetPixel(MapToPixelX(map, 2000) + 3, baseline);
    EXPECT_EQ(ruler, RGB(64, 64, 64) ^ RGB(128, 128, 128));
    // The left ruler's labels end at x = 18: two-digit ones reach the
    // view's left part whole.
    int labelPixels = 0;
    // Columns 0 to 8 are counted for pixels in that XOR colour; more than ten show a label drawn
    // there.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < view.Height(); ++y) {
            labelPixels += dc.GetPixel(x, y) == (RGB(64, 64, 64) ^ RGB(128, 128, 128));
        }
    }
    EXPECT_GT(labelPixels, 10);
    // The Z handle's icon covers its point.
    const POINT z = screen.GetZMark()->m_ptScreen;
    // The handle's screen point no longer shows the table colour.
    EXPECT_NE(dc.GetPixel(z.x, z.y), RGB(128, 128, 255));
}

} // namespace
