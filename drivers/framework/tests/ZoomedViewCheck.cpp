#include "ZoomedViewCheck.h"

#include "platform/geometry/3DTransform.h"
#include "platform/ui/gdi/RasterWork.h"

#include <gmock/gmock.h>

namespace zoom_check {

namespace {

constexpr COLORREF kRulerColour = RGB(128, 128, 128);

} // namespace

uint64_t RedrawWork(CViewScreenBase& view, preview::CPicture& picture) {
    const uint64_t before = ui::RasterWorkOnThisThread();
    view.Draw(picture.DC());
    view.DrawAreas(picture.DC());
    return ui::RasterWorkOnThisThread() - before;
}

void ExpectZoomedRedrawsBounded(const ZoomedView& zoomed,
                                const std::function<std::string()>& atLimit) {
    CViewScreenBase& view = zoomed.view;
    const CRect& rect = view.GetViewRect();
    const uint64_t most = kMostViewsPerRedraw * static_cast<uint64_t>(rect.Width()) *
                          static_cast<uint64_t>(rect.Height());
    zoomed.setZoomMode();
    for (int click = 0; click <= kZoomClicks; ++click) {
        SCOPED_TRACE("after " + std::to_string(click) + " clicks of the zoom");
        preview::CPicture whole(rect.Width(), rect.Height());
        // A redraw past the bound only grows with the zoom: the first ends
        // the check.
        ASSERT_LE(RedrawWork(view, whole), most);
        const RulerLayout& layout = view.GetRulerLayout();
        EXPECT_THAT(ruler_check::LayoutFaults(layout), ::testing::IsEmpty());
        preview::CPicture alone(rect.Width(), rect.Height());
        ruler_check::DrawRulersOf(layout, zoomed.rulerFont, kRulerColour, alone);
        EXPECT_THAT(ruler_check::CrossedLabels(layout, whole, alone), ::testing::IsEmpty());
        if (zoomed.alsoCheck) {
            zoomed.alsoCheck();
        }
        if (click < kZoomClicks) {
            const POINT at = zoomed.clickAt();
            int changed = 0;
            view.OnLButtonDown(MK_LBUTTON, at, &changed);
            view.OnLButtonUp(0, at, nullptr, &changed);
        }
    }
    EXPECT_EQ(atLimit(), "");
}

void Expect3DZoomedRedrawsBounded(CViewScreen3D& view, CFont* rulerFont, bool aboutTheOrigin) {
    POINT at = view.ViewCentre();
    if (aboutTheOrigin) {
        const float origin[3] = {0, 0, 0};
        float ndc[3];
        view.GetTransform()->WorldToNDC(origin, ndc, nullptr);
        view.GetTransform()->NDCToPixel(ndc, &at);
    }
    ExpectZoomedRedrawsBounded(
        {view, rulerFont, [&] { view.SetMouseMode(VIEW3D_ZOOM); }, [&] { return at; }},
        [&]() -> std::string {
            // The last click zoomed by less than a click's zoom.
            const float zoom = view.GetZoom();
            const bool atLimit = zoom <= CViewScreen3D::MOST_ZOOM_IN * 1.0001f &&
                                 zoom > CViewScreen3D::MOST_ZOOM_IN / CViewScreen3D::CLICK_ZOOM;
            return atLimit ? "" : "zoomed " + std::to_string(zoom) + " times";
        });
}

} // namespace zoom_check
