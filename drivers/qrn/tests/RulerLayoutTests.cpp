// The rulers of the family-QRN scan-area views held to the one ruler check
// (drivers/framework/tests/RulerLayoutCheck.h): the height ruler of the
// front view and the radius ruler of the top view, over the pictures of the
// rotary and planar dialogs' templates, in millimetres and inches, in the
// fonts the languages' desktops give, also zoomed in and moved so that
// ticks lie at the picture's edges. The height ruler's ends stay whole in
// the picture: "0" at its foot and "200" at its top.
#include "ModeRecords.h"

#include "drivers/framework/tests/RulerLayoutCheck.h"
#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/view/ViewScreen3DPlanar.h"
#include "drivers/qrn/view/ViewScreen3DRotary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qrn_rulers {
namespace {

using ruler_check::ExpectRulerHolds;
using ruler_check::kRulerFonts;
using ruler_check::RulerFont;
using ruler_check::Texts;

// A view of the rotary or the planar dialog with one area.
struct ViewCase {
    const char* name;
    bool planar;
    tagSCAN_AREA area;
};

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
                    std::unique_ptr<CViewScreen3DQRN> view;
                    if (c.planar) {
                        view = MakeScreen<CViewScreen3DPlanar, CScanParamPlanar>(
                            27007, PlanarRecord(), c.area, metric, font, "QRN-0");
                    } else {
                        view = MakeScreen<CViewScreen3DRotary, CScanParamRotary>(
                            27005, RotaryRecord(), c.area, metric, font, "QRN-0");
                    }
                    check(*view, font, metric);
                }
            }
        }
    }
};

TEST_F(QRNRulerTest, TheHeightAndRadiusRulersKeepEveryLabelWholeAndClear) {
    const ViewCase cases[] = {{"rotary", false, MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)},
                              {"planar", true, MakeBoxArea(-500, 0, 500, 4000, 3000, 10, 10)}};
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

// Nothing the views draw crosses or covers a label in the views as fitted:
// not the area's borders, not the turntable, not the guide circles.
TEST_F(QRNRulerTest, NothingTheViewsDrawCrossesALabel) {
    const ViewCase cases[] = {
        {"rotary, the whole cylinder", false, MakeBoxArea(0, 0, 3600, 8128, 0, 18, 40)},
        {"rotary, half the height", false, MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)},
        {"planar, the whole plane", true, MakeBoxArea(-2000, 0, 2000, 8128, 3000, 10, 10)},
        {"planar, a small area", true, MakeBoxArea(-500, 0, 500, 4000, 3000, 10, 10)},
    };
    ForEachView(cases, [&](CViewScreen3DQRN& view, const RulerFont&, BOOL) {
        const CRect& rect = view.GetViewRect();
        for (const BOOL top : {FALSE, TRUE}) {
            SCOPED_TRACE(top ? "top view" : "front view");
            view.SetTopView(top);
            preview::CPicture whole(rect.Width(), rect.Height());
            view.Draw(whole.DC());
            view.DrawAreas(whole.DC());
            preview::CPicture alone(rect.Width(), rect.Height());
            if (top) {
                view.DrawRadiusRuler(alone.DC());
            } else {
                view.DrawHeightRuler(alone.DC());
            }
            EXPECT_GE(view.GetRulerLayout().labels.size(), 3u);
            EXPECT_THAT(ruler_check::CrossedLabels(view.GetRulerLayout(), whole, alone),
                        ::testing::IsEmpty());
        }
    });
}

} // namespace
} // namespace qrn_rulers
