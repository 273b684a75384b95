// The rulers of the family-QRN scan-area views held to the one ruler check
// (drivers/framework/tests/RulerLayoutCheck.h): the height ruler of the
// front view and the radius ruler of the top view, over the pictures of the
// rotary and planar dialogs' templates, in millimetres and inches, in the
// fonts the languages' desktops give, also zoomed in and moved so that
// ticks lie at the picture's edges. The height ruler's ends stay whole in
// the picture: "0" at its foot and "200" at its top. Nothing the views draw
// crosses a ruler's label or a letter of the axis symbol. Every view,
// zoomed in 40 times, draws within a bounded number of pixels and keeps its
// labels whole, apart, clear of what it draws and two at least.
#include "ModeRecords.h"

#include "drivers/framework/tests/RulerLayoutCheck.h"
#include "drivers/framework/tests/ZoomedViewCheck.h"
#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/view/ViewScreen3DPlanar.h"
#include "drivers/qrn/view/ViewScreen3DRotary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrn_rulers {
namespace {

using ruler_check::ExpectRulerHolds;
using ruler_check::kRulerFonts;
using ruler_check::RulerFont;
using ruler_check::Texts;

// A view of the rotary or the planar dialog of the mode with one area, or
// with the areas the dialog first shows (the mode's default block) when
// there is none.
struct ViewCase {
    const char* name;
    tagSCANMODEINFO mode;
    std::optional<tagSCAN_AREA> area;
    const char* model = "QRN-0";
};

// The planar mode of the simulated machine's model QRN-560 (tools/qrn-sim)
// as the driver converts it: a plane 136.8 mm wide and 203.2 mm high on a
// turntable about Y, whose first areas are four surfaces of a turn.
tagSCANMODEINFO SimulatedPlanarRecord() {
    tagSCANMODEINFO mode = PlanarRecord();
    mode.Resolution[0] = 1016;
    const int clip[6] = {-2736, 0, 0, 2736, 8128, 5080};
    std::copy(std::begin(clip), std::end(clip), std::begin(mode.HardClip));
    mode.RotateAxis = 2;
    return mode;
}

class QRNRulerTest : public ruler_check::CRulerDialogTest {
protected:
    // Runs check on a view of each case (a planar view over the picture of
    // dialog 27007, a rotary one over that of 27005) in each ruler font, in
    // millimetres and in inches.
    void ForEachView(std::span<const ViewCase> cases,
                     const std::function<void(CViewScreen3DQRN&, const RulerFont&, BOOL)>& check) {
        for (const ViewCase& c : cases) {
            for (const RulerFont& font : kRulerFonts) {
                for (const BOOL metric : {TRUE, FALSE}) {
                    SCOPED_TRACE(std::string(c.name) + ", " + font.languages +
                                 (metric ? ", millimetres" : ", inches"));
                    const std::vector<int32_t> block =
                        c.area ? MakeScanBlock({*c.area}) : std::vector<int32_t>{};
                    const auto* param =
                        c.area ? reinterpret_cast<const tagSCAN_PARAM*>(block.data()) : nullptr;
                    std::unique_ptr<CViewScreen3DQRN> view;
                    if (c.mode.CoordSys[0] == ROTARY) {
                        auto made = MakeScreenOf<CViewScreen3DRotary, CScanParamRotary>(
                            27005, c.mode, param, metric, font, c.model);
                        m_pRulerFont = made->RulerFont();
                        view = std::move(made);
                    } else {
                        auto made = MakeScreenOf<CViewScreen3DPlanar, CScanParamPlanar>(
                            27007, c.mode, param, metric, font, c.model);
                        m_pRulerFont = made->RulerFont();
                        view = std::move(made);
                    }
                    check(*view, font, metric);
                }
            }
        }
    }

    // The font of the ruler labels of the view ForEachView checks.
    CFont* m_pRulerFont = nullptr;
};

TEST_F(QRNRulerTest, TheHeightAndRadiusRulersKeepEveryLabelWholeAndClear) {
    const ViewCase cases[] = {
        {"rotary", RotaryRecord(), MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)},
        {"planar", PlanarRecord(), MakeBoxArea(-500, 0, 500, 4000, 3000, 10, 10)}};
    ForEachView(cases, [&](CViewScreen3DQRN& view, const RulerFont& font, BOOL metric) {
        const CRect& rect = view.GetViewRect();
        // Heights from 0 to 203.2 mm (8 inches): both ends labelled.
        view.SetTopView(0);
        preview::CPicture front(rect.Width(), rect.Height());
        view.DrawHeightRuler(front.DC());
        ExpectRulerHolds(view, front);
        const std::vector<std::string> heights = Texts(view.GetRulerLayout());
        ASSERT_GE(heights.size(), 2u);
        EXPECT_EQ(heights.front(), "0");
        EXPECT_EQ(heights.back(), metric ? "200" : "8");
        view.SetTopView(1);
        preview::CPicture top(rect.Width(), rect.Height());
        view.DrawRadiusRuler(top.DC());
        ExpectRulerHolds(view, top);
        EXPECT_GE(view.GetRulerLayout().labels.size(), 3u) << "0 and both sides";
        if (font.face == nullptr) { // zoomed in and moved in the view's own font only
            ruler_check::ExpectRulerHoldsZoomedAndMoved(view,
                                                        [&](CDC* dc) { view.DrawRadiusRuler(dc); });
            view.SetTopView(0);
            ruler_check::ExpectRulerHoldsZoomedAndMoved(view,
                                                        [&](CDC* dc) { view.DrawHeightRuler(dc); });
        }
    });
}

// Nothing the views draw crosses or covers a label in the views as fitted,
// a ruler's or a letter of the axis symbol: not the area's borders, not the
// turntable, not the guide circles.
TEST_F(QRNRulerTest, NothingTheViewsDrawCrossesALabel) {
    const ViewCase cases[] = {
        {"rotary, the whole cylinder", RotaryRecord(), MakeBoxArea(0, 0, 3600, 8128, 0, 18, 40)},
        {"rotary, half the height", RotaryRecord(), MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)},
        {"planar, the whole plane", PlanarRecord(),
         MakeBoxArea(-2000, 0, 2000, 8128, 3000, 10, 10)},
        {"planar, a small area", PlanarRecord(), MakeBoxArea(-500, 0, 500, 4000, 3000, 10, 10)},
        {"planar, the simulated machine's first four surfaces", SimulatedPlanarRecord(), {}},
    };
    ForEachView(cases, [&](CViewScreen3DQRN& view, const RulerFont&, BOOL) {
        const CRect& rect = view.GetViewRect();
        for (const BOOL top : {FALSE, TRUE}) {
            SCOPED_TRACE(top ? "top view" : "front view");
            view.SetTopView(top);
            preview::CPicture whole(rect.Width(), rect.Height());
            view.Draw(whole.DC());
            view.DrawAreas(whole.DC());
            // The rulers as the whole view drew them, alone.
            preview::CPicture alone(rect.Width(), rect.Height());
            ruler_check::DrawRulersOf(view.GetRulerLayout(), m_pRulerFont,
                                      CViewScreen3DQRN::RULER_COLOUR, alone);
            EXPECT_GE(view.GetRulerLayout().labels.size(), 3u);
            EXPECT_THAT(ruler_check::CrossedLabels(view.GetRulerLayout(), whole, alone),
                        ::testing::IsEmpty());
            EXPECT_THAT(ruler_check::CrossedAxisLetters(view), ::testing::IsEmpty());
        }
    });
}

// The views of the rotary and the planar dialog of the simulated machine
// QRN-560 (its planar mode's four surfaces) and of QRN-520 (its guide
// circles), in the front and the top view, zoomed in by clicks about the
// view's middle and about the turntable's axis, where the sensor line
// starts and the radius ruler has its 0: each redraw keeps to the view,
// the rulers' labels stay clear and two or more name places on a ruler
// across the view, and the zoom stops at the view's limit.
TEST_F(QRNRulerTest, TheViewsZoomedFortyTimesDrawBoundedAndClear) {
    const ViewCase cases[] = {
        {"rotary, guide circles", RotaryRecord(), MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40),
         "QRN-520"},
        {"planar, the simulated machine's first four surfaces",
         SimulatedPlanarRecord(),
         {},
         "QRN-560"},
    };
    for (const ViewCase& c : cases) {
        for (const BOOL top : {FALSE, TRUE}) {
            for (const BOOL metric : {TRUE, FALSE}) {
                SCOPED_TRACE(
                    std::string(c.name) + (top ? ", top view" : ", front view") +
                    (metric ? ", millimetres, about the middle" : ", inches, about the axis"));
                const std::vector<int32_t> block =
                    c.area ? MakeScanBlock({*c.area}) : std::vector<int32_t>{};
                const auto* param =
                    c.area ? reinterpret_cast<const tagSCAN_PARAM*>(block.data()) : nullptr;
                auto check = [&](CViewScreen3DQRN& view, CFont* font) {
                    view.SetTopView(top);
                    zoom_check::Expect3DZoomedRedrawsBounded(view, font, !metric);
                };
                if (c.mode.CoordSys[0] == ROTARY) {
                    auto view = MakeScreenOf<CViewScreen3DRotary, CScanParamRotary>(
                        27005, c.mode, param, metric, kRulerFonts[0], c.model);
                    check(*view, view->RulerFont());
                } else {
                    auto view = MakeScreenOf<CViewScreen3DPlanar, CScanParamPlanar>(
                        27007, c.mode, param, metric, kRulerFonts[0], c.model);
                    check(*view, view->RulerFont());
                }
            }
        }
    }
}

} // namespace
} // namespace qrn_rulers
