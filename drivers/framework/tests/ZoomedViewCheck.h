// The check every view of the scan-area dialogs is held to when zoomed:
// clicked 40 times in its zoom mode, then 40 times out, each redraw of the
// whole view visits no more pixels than a fixed multiple of the view's
// (RasterWork.h: the drawing keeps to the view, whatever the zoom), the
// zoom stops at the view's limits, and at every step the rulers' labels hold the ruler check,
// nothing the view draws crosses them, and every ruler across the view
// still names two places.
#pragma once

#include "PreviewPicture.h"
#include "RulerLayoutCheck.h"

#include "drivers/framework/view/ViewScreen3D.h"
#include "drivers/framework/view/ViewScreenBase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zoom_check {

// Clicks of the zoom mode each check makes.
inline constexpr int kZoomClicks = 40;
// The most pixels one redraw of the whole view may visit, in views: the
// background and each face and line the view draws, each at most once over
// the view (the views come to about 7).
inline constexpr uint64_t kMostViewsPerRedraw = 16;

// A view to zoom: the view, its font of the ruler labels, the mouse mode
// of zooming set, the pixel to click (view-relative) before each click, and
// what else the view holds to after each redraw (none when empty).
struct ZoomedView {
    CViewScreenBase& view;
    CFont* rulerFont;
    std::function<void()> setZoomMode;
    std::function<POINT()> clickAt;
    std::function<void()> alsoCheck = {};
};

// The whole view (Draw, then DrawAreas) drawn on the picture; the pixels
// the drawing visited.
uint64_t RedrawWork(CViewScreenBase& view, preview::CPicture& picture);

// Zooms the view in kZoomClicks times, then out (right clicks) as many,
// redrawing it after each click: the work of each redraw stays within
// kMostViewsPerRedraw views, and the rulers hold their checks. After the
// clicks in atLimit(true), and after those out atLimit(false), is empty
// when the view stopped at its zoom limit that way, else it tells what is
// wrong.
void ExpectZoomedRedrawsBounded(const ZoomedView& zoomed,
                                const std::function<std::string(bool in)>& atLimit);

// A 3D view zoomed in and out by clicks about its middle, or about the
// pixel of the model's origin (the axis the machine turns about), held to
// the check; its zoom stops at its MostZoomIn and at MOST_ZOOM_OUT.
void Expect3DZoomedRedrawsBounded(CViewScreen3D& view, CFont* rulerFont, bool aboutTheOrigin);

} // namespace zoom_check
