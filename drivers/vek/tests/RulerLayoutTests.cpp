// Every ruler of the family-VEK scan-area dialogs held to the one ruler check
// (drivers/framework/tests/RulerLayoutCheck.h): the table view's two rulers
// (dialog 2005) and the 3D previews' X and Z rulers (dialogs 27005 and
// 27007), each over the picture of its own dialog template, in millimetres
// and inches, in the fonts the languages' desktops give, with the table
// turned for the Z ruler, and the previews zoomed in and moved so that
// ticks lie at the picture's edges. The rulers' end labels are kept: "200" at the
// right end of the turntable machine's X ruler, three-digit labels on the
// table's Y ruler. Nothing the previews draw crosses a letter of their axis
// symbol. Every view, zoomed in 40 times, draws within a bounded number of
// pixels and keeps its labels whole, apart, clear of what it draws and two
// at least on a ruler across it.
#include "Preview3DFixture.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/tests/RulerLayoutCheck.h"
#include "drivers/framework/tests/ZoomedViewCheck.h"
#include "drivers/vek/AreaObjectRect.h"
#include "drivers/vek/ViewScreen3DPlanarH.h"
#include "drivers/vek/ViewScreen3DRotaryH.h"
#include "drivers/vek/ViewScreenRect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vek_rulers {
namespace {

using ruler_check::ExpectRulerHolds;
using ruler_check::kRulerFonts;
using ruler_check::RulerFont;
using ruler_check::Texts;

constexpr UINT kRectDialog = 2005;
constexpr UINT kRotaryDialog = 27005;
constexpr UINT kPlanarDialog = 27007;

// The single-mode machine: 300 x 200 mm at 1016 steps an inch.
tagSCANMODEINFO TableMode() {
    tagSCANMODEINFO mode{};
    const int res[3] = {1016, 1016, 1016};
    const int clip[6] = {0, 0, 400, 12192, 8128, 5200};
    std::memcpy(mode.Resolution, res, sizeof res);
    std::memcpy(mode.HardClip, clip, sizeof clip);
    return mode;
}

using VEKRulerTest = ruler_check::CRulerDialogTest;

TEST_F(VEKRulerTest, TheTableViewsRulersKeepEveryLabelWholeAndClear) {
    for (const RulerFont& font : kRulerFonts) {
        for (const BOOL metric : {TRUE, FALSE}) {
            SCOPED_TRACE(std::string(font.languages) + (metric ? ", millimetres" : ", inches"));
            auto screen = MakeScreen<CViewScreenRect, CScanParamRect>(
                kRectDialog, TableMode(), MakeBoxArea(1000, 1000, 4000, 3000, 600, 10, 10), metric,
                font, "VEK-0");
            const CRect& view = screen->GetViewRect();
            preview::CPicture picture(view.Width(), view.Height());
            screen->DrawRulers(picture.DC());
            ExpectRulerHolds(*screen, picture);
            const std::vector<std::string> texts = Texts(screen->GetRulerLayout());
            // 0 to 300 mm across, 0 to 200 mm up (in steps of 25 mm or more)
            // or 0 to 12 and 8 inches. Each ruler starts at 0; in the corner
            // where they meet, a large font has room for one "0" only.
            const bool large = font.height < -12;
            EXPECT_GE(std::count(texts.begin(), texts.end(), "0"), large ? 1 : 2);
            for (const char* end : metric ? std::vector<const char*>{"300", "200"}
                                          : std::vector<const char*>{"12", "8"}) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), end), texts.end()) << end;
            }
            // Zoomed in about the table's lower left corner, then moved a few
            // pixels at a time: ticks at every distance from the edges.
            int changed = 0;
            const POINT near{screen->GetTableRect().left + 10, screen->GetTableRect().bottom - 10};
            screen->SetMouseMode(CViewScreenRect::MODE_ZOOM);
            screen->OnLButtonDown(MK_LBUTTON, near, &changed);
            screen->OnLButtonUp(0, near, nullptr, &changed);
            screen->SetMouseMode(CViewScreenRect::MODE_MOVE);
            for (int move = 0; move < 8; ++move) {
                SCOPED_TRACE("zoomed in, moved by " + std::to_string(3 * move));
                preview::CPicture moved(view.Width(), view.Height());
                screen->DrawRulers(moved.DC());
                ExpectRulerHolds(*screen, moved);
                screen->OnLButtonDown(MK_LBUTTON, POINT{100, 100}, &changed);
                screen->OnMouseMove(MK_LBUTTON, POINT{103, 97}, nullptr, &changed);
                screen->OnLButtonUp(0, POINT{103, 97}, nullptr, &changed);
            }
        }
    }
}

// Nothing the table view draws crosses or covers a label: not the table,
// not the selected area's border nor its handles (a label a handle would
// cover is left out), in the whole table's area and in a smaller one. The
// table leaves the Y ruler its room: the ruler's line and ticks end left of
// the table's border (drawn 5 pixels out from the table), whatever the font.
TEST_F(VEKRulerTest, NothingTheTableViewDrawsCrossesALabel) {
    for (const tagSCAN_AREA& area : {MakeBoxArea(0, 0, 12192, 8128, 600, 10, 10),
                                     MakeBoxArea(1000, 1000, 4000, 3000, 600, 10, 10)}) {
        for (const RulerFont& font : kRulerFonts) {
            for (const BOOL metric : {TRUE, FALSE}) {
                SCOPED_TRACE(std::to_string(area.x2) + " wide, " + font.languages +
                             (metric ? ", millimetres" : ", inches"));
                auto screen = MakeScreen<CViewScreenRect, CScanParamRect>(
                    kRectDialog, TableMode(), area, metric, font, "VEK-0");
                screen->Select(0);
                const CRect& view = screen->GetViewRect();
                preview::CPicture whole(view.Width(), view.Height());
                screen->Draw(whole.DC());
                screen->DrawAreas(whole.DC());
                preview::CPicture alone(view.Width(), view.Height());
                screen->DrawRulers(alone.DC());
                EXPECT_GE(screen->GetRulerLayout().labels.size(), 4u);
                EXPECT_THAT(ruler_check::CrossedLabels(screen->GetRulerLayout(), whole, alone),
                            ::testing::IsEmpty());
                // The X ruler starts at the table's left edge, the Y ruler
                // left of it.
                const LONG tableLeft = screen->GetTableRect().left;
                const LONG border = tableLeft - 5;
                for (const RulerLine& line : screen->GetRulerLayout().lines) {
                    if (std::min(line.from.x, line.to.x) < tableLeft) {
                        EXPECT_LT(std::max(line.from.x, line.to.x), border)
                            << "a line of the Y ruler at y " << line.from.y;
                    }
                }
            }
        }
    }
}

TEST_F(VEKRulerTest, ThePreviewsRulersKeepEveryLabelWholeAndClear) {
    using preview3d::PlanarMode;
    using preview3d::RotaryMode;
    struct Case {
        const char* name;
        UINT dialog;
        bool planar;
    };
    const Case cases[] = {{"rotary", kRotaryDialog, false}, {"planar", kPlanarDialog, true}};
    for (const Case& c : cases) {
        for (const RulerFont& font : kRulerFonts) {
            for (const BOOL metric : {TRUE, FALSE}) {
                SCOPED_TRACE(std::string(c.name) + ", " + font.languages +
                             (metric ? ", millimetres" : ", inches"));
                const tagSCAN_AREA area =
                    preview3d::Area({0, 0, 0, 8000, c.planar ? 400 : 450, 800});
                // Zoomed in and moved in the view's own font only.
                const bool zoomToo = font.face == nullptr;
                std::unique_ptr<CViewScreen3DVEK> screen;
                if (c.planar) {
                    screen = MakeScreen<CViewScreen3DPlanarH, CScanParamPlanarH>(
                        c.dialog, PlanarMode(), area, metric, font, "VEK-0R");
                } else {
                    screen = MakeScreen<CViewScreen3DRotaryH, CScanParamRotaryH>(
                        c.dialog, RotaryMode(), area, metric, font, "VEK-0R");
                }
                const CRect& view = screen->GetViewRect();
                // The X ruler: 0 to 200 mm (or 0 to 7 inches), both ends kept.
                screen->SetTopView(0);
                preview::CPicture front(view.Width(), view.Height());
                screen->DrawXRuler(front.DC());
                ExpectRulerHolds(*screen, front);
                const std::vector<std::string> texts = Texts(screen->GetRulerLayout());
                ASSERT_GE(texts.size(), 2u);
                EXPECT_EQ(texts.front(), "0");
                EXPECT_EQ(texts.back(), metric ? "200" : "7");
                if (zoomToo) {
                    ruler_check::ExpectRulerHoldsZoomedAndMoved(
                        *screen, [&](CDC* dc) { screen->DrawXRuler(dc); });
                }
                // The Z ruler with the table turned by 0 to 90 degrees.
                for (int turn = 0; turn <= 90; turn += 45) {
                    SCOPED_TRACE("table turned by " + std::to_string(turn));
                    screen->SetTopView(1);
                    preview::CPicture top(view.Width(), view.Height());
                    screen->DrawZRuler(top.DC());
                    ExpectRulerHolds(*screen, top);
                    EXPECT_GE(screen->GetRulerLayout().labels.size(), 2u);
                    if (zoomToo) {
                        ruler_check::ExpectRulerHoldsZoomedAndMoved(
                            *screen, [&](CDC* dc) { screen->DrawZRuler(dc); });
                    }
                    for (int step = 0; step < 45 / 3; ++step) {
                        const POINT from{0, 10};
                        const POINT to{0, 0};
                        screen->Rotate(screen->GetTransform(), &from, &to);
                    }
                }
            }
        }
    }
}

// Nothing the previews draw crosses a letter of the axis symbol, in the
// front view and the top view: not the areas' borders, not the table, not
// the red axis line.
TEST_F(VEKRulerTest, NothingThePreviewsDrawCrossesAnAxisLetter) {
    using preview3d::PlanarMode;
    using preview3d::RotaryMode;
    for (const bool planar : {false, true}) {
        const tagSCAN_AREA area = preview3d::Area({0, 0, 0, 8000, planar ? 400 : 450, 800});
        std::unique_ptr<CViewScreen3DVEK> screen;
        if (planar) {
            screen = MakeScreen<CViewScreen3DPlanarH, CScanParamPlanarH>(
                kPlanarDialog, PlanarMode(), area, TRUE, kRulerFonts[0], "VEK-0R");
        } else {
            screen = MakeScreen<CViewScreen3DRotaryH, CScanParamRotaryH>(
                kRotaryDialog, RotaryMode(), area, TRUE, kRulerFonts[0], "VEK-0R");
        }
        for (const BOOL top : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(planar ? "planar" : "rotary") + (top ? ", top" : ", front"));
            screen->SetTopView(top);
            EXPECT_THAT(ruler_check::CrossedAxisLetters(*screen), ::testing::IsEmpty());
        }
    }
}

// The table view zoomed in by clicks about the table's lower left corner,
// where the two rulers meet, and about a corner of the selected area with
// its handles: each redraw keeps to the view and its rulers' labels stay
// clear, out of the corner where the rulers meet, each ruler names two
// places, and the zoom stops at the least scale the view keeps to.
TEST_F(VEKRulerTest, TheTableViewZoomedFortyTimesDrawsBoundedAndClear) {
    for (const BOOL metric : {TRUE, FALSE}) {
        for (const bool aboutTheArea : {false, true}) {
            SCOPED_TRACE(
                std::string(metric ? "millimetres" : "inches") +
                (aboutTheArea ? ", about the area's corner" : ", about the table's corner"));
            auto screen = MakeScreen<CViewScreenRect, CScanParamRect>(
                kRectDialog, TableMode(), MakeBoxArea(1000, 1000, 4000, 3000, 600, 10, 10), metric,
                kRulerFonts[0], "VEK-0");
            screen->Select(0);
            const RECT& table = screen->GetTableRect();
            RECT area;
            screen->RectArea(0)->GetRect(&area);
            const POINT at = aboutTheArea ? POINT{area.left + 3, area.bottom - 3}
                                          : POINT{table.left + 2, table.bottom - 2};
            zoom_check::ExpectZoomedRedrawsBounded(
                {*screen, screen->RulerFont(),
                 [&] { screen->SetMouseMode(CViewScreenRect::MODE_ZOOM); }, [&] { return at; },
                 [&] {
                     const CRect& corner = screen->GetRulerCorner();
                     for (const RulerLabel& label : screen->GetRulerLayout().labels) {
                         CRect both;
                         EXPECT_FALSE(both.IntersectRect(label.rect, corner))
                             << "\"" << label.text << "\" in the corner";
                     }
                 }},
                [&](bool in) -> std::string {
                    const double scale = screen->GetMap().dScaleX;
                    const double limit =
                        in ? screen->LeastScale(0) : screen->GetInitialMap().dScaleX;
                    return scale == limit ? "" : "steps per pixel " + std::to_string(scale);
                });
        }
    }
}

// The 3D previews, rotary and planar, in the front and the top view,
// zoomed in by clicks about the view's middle (millimetres) and about the
// axis (inches; in the top view millimetres too, as the Z ruler that runs
// through the axis leaves the view zoomed about its middle): each redraw
// keeps to the view, its ruler's labels stay clear and two or more name
// places when the ruler lies across the view, and the zoom stops at the
// view's limit.
TEST_F(VEKRulerTest, ThePreviewsZoomedFortyTimesDrawBoundedAndClear) {
    using preview3d::PlanarMode;
    using preview3d::RotaryMode;
    struct Zoom {
        BOOL top;
        BOOL metric;
        bool aboutTheAxis;
    };
    const Zoom zooms[] = {{FALSE, TRUE, false},
                          {FALSE, FALSE, true},
                          {TRUE, TRUE, false},
                          {TRUE, FALSE, true},
                          {TRUE, TRUE, true}};
    for (const bool planar : {false, true}) {
        for (const Zoom& zoom : zooms) {
            SCOPED_TRACE(std::string(planar ? "planar" : "rotary") +
                         (zoom.top ? ", top view" : ", front view") +
                         (zoom.metric ? ", millimetres" : ", inches") +
                         (zoom.aboutTheAxis ? ", about the axis" : ", about the middle"));
            const tagSCAN_AREA area = preview3d::Area({0, 0, 0, 8000, planar ? 400 : 450, 800});
            auto check = [&](CViewScreen3DVEK& screen, CFont* font) {
                screen.SetTopView(zoom.top);
                zoom_check::Expect3DZoomedRedrawsBounded(screen, font, zoom.aboutTheAxis);
            };
            if (planar) {
                auto screen = MakeScreen<CViewScreen3DPlanarH, CScanParamPlanarH>(
                    kPlanarDialog, PlanarMode(), area, zoom.metric, kRulerFonts[0], "VEK-0R");
                check(*screen, screen->RulerFont());
            } else {
                auto screen = MakeScreen<CViewScreen3DRotaryH, CScanParamRotaryH>(
                    kRotaryDialog, RotaryMode(), area, zoom.metric, kRulerFonts[0], "VEK-0R");
                check(*screen, screen->RulerFont());
            }
        }
    }
}

} // namespace
} // namespace vek_rulers
