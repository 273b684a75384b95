/*
 * Checks that zoomed views keep their redraw work bounded. RedrawWork reads the thread's
 * raster-work counter around a full redraw (Draw, then DrawAreas) and returns the difference.
 * ExpectZoomedRedrawsBounded sets the view's zoom mode, clicks in and then out, and redraws after
 * every step. It checks that step's work against the bound and runs the ruler checks on a second
 * picture holding the rulers alone. Expect3DZoomedRedrawsBounded supplies a 3D view's click point
 * and its test for having stopped at the zoom limit.
 */
#include "ZoomedViewCheck.h"

#include "platform/geometry/3DTransform.h"
#include "platform/ui/gdi/RasterWork.h"

#include <gmock/gmock.h>

namespace zoom_check {

namespace {

// The rulers are drawn alone in this colour so their pixels can be compared with the full redraw.
constexpr COLORREF kRulerColour = RGB(128, 128, 128);

} // namespace

uint64_t RedrawWork(CViewScreenBase& view, preview::CPicture& picture) {
    // Only the difference is returned, so raster work done earlier on this thread does not count.
    const uint64_t before = ui::RasterWorkOnThisThread();
    view.Draw(picture.DC());
    view.DrawAreas(picture.DC());
    return ui::RasterWorkOnThisThread() - before;
}

void ExpectZoomedRedrawsBounded(const ZoomedView& zoomed,
                                const std::function<std::string(bool in)>& atLimit) {
    CViewScreenBase& view = zoomed.view;
    const CRect& rect = view.GetViewRect();
    // The operands are widened before multiplying. A 400 x 300 view allows 16 * 120000 = 1920000
    // pixels per redraw.
    const uint64_t most = kMostViewsPerRedraw * static_cast<uint64_t>(rect.Width()) *
                          static_cast<uint64_t>(rect.Height());
    // Redraws the view and holds it to the checks; false when the redraw
    // went past the bound, which only grows with the zoom and ends the check.
    auto redrawHolds = [&] {
        preview::CPicture whole(rect.Width(), rect.Height());
        const uint64_t work = RedrawWork(view, whole);
        EXPECT_LE(work, most);
        if (work > most) {
            return false;
        }
        const RulerLayout& layout = view.GetRulerLayout();
        EXPECT_THAT(ruler_check::LayoutFaults(layout), ::testing::IsEmpty());
        EXPECT_THAT(ruler_check::RulersWithoutTwoLabels(layout), ::testing::IsEmpty());
        preview::CPicture alone(rect.Width(), rect.Height());
        ruler_check::DrawRulersOf(layout, zoomed.rulerFont, kRulerColour, alone);
        EXPECT_THAT(ruler_check::CrossedLabels(layout, whole, alone), ::testing::IsEmpty());
        if (zoomed.alsoCheck) {
            zoomed.alsoCheck();
        }
        return true;
    };
    zoomed.setZoomMode();
    int changed = 0;
    // Click 0 redraws without clicking. The out pass starts from wherever the in pass stopped, and
    // both passes share changed.
    for (const bool in : {true, false}) {
        for (int click = 0; click <= kZoomClicks; ++click) {
            SCOPED_TRACE("after " + std::to_string(click) + " clicks of the zoom " +
                         (in ? "in" : "out"));
            if (click > 0) {
                const POINT at = zoomed.clickAt();
                if (in) {
                    view.OnLButtonDown(MK_LBUTTON, at, &changed);
                    view.OnLButtonUp(0, at, nullptr, &changed);
                } else {
                    view.OnRButtonDown(MK_RBUTTON, at, &changed);
                    view.OnRButtonUp(0, at, nullptr, &changed);
                }
            }
            if (!redrawHolds()) {
                return;
            }
        }
        // This runs after each full pass, while the view should rest at that direction's limit.
        EXPECT_EQ(atLimit(in), "") << (in ? "zoomed in" : "zoomed out");
    }
}

void Expect3DZoomedRedrawsBounded(CViewScreen3D& view, CFont* rulerFont, bool aboutTheOrigin) {
    const POINT centre = view.ViewCentre();
    // The origin's pixel is taken before each click: a pixel is half a
    // pixel off the origin at most, which a zoom of 1000 makes 500, and
    // the axis would leave the view.
    auto at = [&] {
        if (!aboutTheOrigin) {
            return centre;
        }
        const float origin[3] = {0, 0, 0};
        float ndc[3];
        POINT pixel;
        view.GetTransform()->WorldToNDC(origin, ndc, nullptr);
        view.GetTransform()->NDCToPixel(ndc, &pixel);
        return pixel;
    };
    ExpectZoomedRedrawsBounded(
        {view, rulerFont, [&] { view.SetMouseMode(VIEW3D_ZOOM); }, at},
        [&](bool in) -> std::string {
            // The last click zoomed by less than a click's zoom.
            const float zoom = view.GetZoom();
            // The limit counts as reached when the zoom is within 0.01% of it and one more full
            // click would have passed it, which shows the last click was cut short.
            const float limit = in ? view.MostZoomIn() : 1.0f / CViewScreen3D::MOST_ZOOM_OUT;
            const float click = in ? CViewScreen3D::CLICK_ZOOM : CViewScreen3D::RIGHT_CLICK_ZOOM;
            const bool atLimit = in ? zoom <= limit * 1.0001f && zoom > limit / click
                                    : zoom >= limit * 0.9999f && zoom < limit / click;
            return atLimit ? ""
                           : "zoomed " + std::to_string(zoom) + " times, the limit " +
                                 std::to_string(limit);
        });
}

} // namespace zoom_check
