/*
 * Checks the ruler and axis-letter layouts that views record, each returning a list of readable
 * fault messages that is empty when everything holds, so tests can match it with IsEmpty and still
 * print every fault. The geometric checks read only the recorded lines, labels and bounds. The ink
 * checks compare pictures drawn by the caller with that layout, so a picture must come from the
 * same draw that recorded the layout. The zoom helper and the dialog fixture drive real views and
 * dialogs and feed them through the same checks.
 */
#include "RulerLayoutCheck.h"

#include "drivers/framework/view/XorPen.h"
#include "drivers/framework/view/rulers/XorTextLayer.h"
#include "platform/ui/QtApplication.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ruler_check {

namespace {

// StrayInk stops scanning once it has this many messages, which keeps a badly broken picture's
// output short.
constexpr size_t kMostStrayPixels = 5;
// The free pixels between a label and every line and tick of its ruler: a
// tick that touches a label reads as part of its text ("-120" for 120).
constexpr int kLineGap = 3;
// The most pixels between a label and its tick: the ruler's gap and tick
// with some room, a label moved into the view keeping beside its tick.
constexpr double kFurthestFromTick = 12.0;
// The zoom and the moves of ExpectRulerHoldsZoomedAndMoved: steps of a few
// pixels over more than a label's height.
constexpr float kZoom = 1.5f;
constexpr int kMoveStep = 3;
constexpr int kMoves = 6;

std::string Describe(const RulerLabel& label) {
    const CRect& r = label.rect;
    return "\"" + label.text + "\" at (" + std::to_string(r.left) + ", " + std::to_string(r.top) +
           ")-(" + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// The pixels a line is drawn through, one per step along its longer axis,
// that lie inside the rectangle. Along the longer axis the pixels move by
// one a step, so only the steps over the rectangle's span are walked: a
// zoomed ruler's line may be far longer than the view.
std::vector<POINT> LinePixelsIn(const RulerLine& line, const CRect& rect) {
    // The differences are taken in 64 bits so that endpoints far outside the view, as a zoomed
    // ruler gives, cannot overflow an int.
    const int64_t dx = int64_t{line.to.x} - line.from.x;
    const int64_t dy = int64_t{line.to.y} - line.from.y;
    const int64_t steps = std::max(std::abs(dx), std::abs(dy));
    int64_t first = 0;
    int64_t last = steps;
    // A zero-length line keeps first and last at 0, so only its single pixel, from, is tested.
    if (steps > 0) {
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const int64_t start = alongX ? line.from.x : line.from.y;
        const int64_t sign = (alongX ? dx : dy) > 0 ? 1 : -1;
        // a and b are the step indices where the major coordinate reaches the rectangle's first
        // and last pixel. For x from 0 to 100 with rect 40..60 they are 40 and 59. For x from 100
        // to 0 the sign is -1, giving 60 and 41, so steps 41..60 are walked. If the range is
        // empty, no pixels are returned.
        const int64_t a = ((alongX ? rect.left : rect.top) - start) * sign;
        const int64_t b = ((alongX ? rect.right : rect.bottom) - 1 - start) * sign;
        first = std::max<int64_t>(first, std::min(a, b));
        last = std::min<int64_t>(last, std::max(a, b));
    }
    std::vector<POINT> pixels;
    for (int64_t i = first; i <= last; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(steps);
        // llround rounds halves away from zero, so the minor coordinate steps at the same places
        // on lines drawn either way.
        const POINT p{line.from.x + static_cast<LONG>(std::llround(t * static_cast<double>(dx))),
                      line.from.y + static_cast<LONG>(std::llround(t * static_cast<double>(dy)))};
        // Only the major axis was clipped, so the minor coordinate can still fall outside and each
        // pixel is tested.
        if (rect.PtInRect(p)) {
            pixels.push_back(p);
        }
    }
    return pixels;
}

// The distance of a point from a line's segment, in pixels.
double Distance(POINT p, const RulerLine& line) {
    // The projection is clamped to the segment, so a point beyond an end is measured to that end.
    // With line (0,0)-(10,0), point (15,3) gives t 1.5, clamped to 1, and a distance of hypot(5,
    // 3), about 5.83. A zero-length line measures to from.
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - line.from.x) * dx + (p.y - line.from.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (line.from.x + t * dx), p.y - (line.from.y + t * dy));
}

// The length of a line's part inside the rectangle (Liang-Barsky).
double LengthInside(const RulerLine& line, const CRect& rect) {
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(line.from.x - rect.left),
                         static_cast<double>(rect.right - line.from.x),
                         static_cast<double>(line.from.y - rect.top),
                         static_cast<double>(rect.bottom - line.from.y)};
    // An edge with p equal to 0 is parallel to the line; if from lies outside it (q < 0) nothing
    // is inside. Entering edges (p < 0) raise t0 and leaving edges lower t1. For (-50,10)-(150,10)
    // in 0..100, t0 = 0.25 and t1 = 0.75, giving length 100.
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0) {
                return 0.0;
            }
        } else if (p[i] < 0) {
            t0 = std::max(t0, q[i] / p[i]);
        } else {
            t1 = std::min(t1, q[i] / p[i]);
        }
    }
    return t1 > t0 ? (t1 - t0) * std::hypot(dx, dy) : 0.0;
}

} // namespace

// The texts are kept in layout order, which the tests compare against directly.
std::vector<std::string> Texts(const RulerLayout& layout) {
    std::vector<std::string> texts;
    for (const RulerLabel& label : layout.labels) {
        texts.push_back(label.text);
    }
    return texts;
}

void ExpectRulerHolds(const CViewScreenBase& view, const preview::CPicture& picture) {
    const RulerLayout& layout = view.GetRulerLayout();
    EXPECT_THAT(LayoutFaults(layout), ::testing::IsEmpty());
    EXPECT_THAT(StrayInk(layout, picture), ::testing::IsEmpty());
}

// The view is zoomed once about its centre. Each pass draws a fresh picture and checks it, then
// pans diagonally. The first check therefore sees the zoom alone, and the pan after the last pass
// is never checked.
void ExpectRulerHoldsZoomedAndMoved(CViewScreen3D& view, const std::function<void(CDC*)>& draw) {
    const CRect& rect = view.GetViewRect();
    view.ZoomAbout(view.ViewCentre(), kZoom);
    for (int move = 0; move < kMoves; ++move) {
        SCOPED_TRACE("zoomed in, moved by " + std::to_string(move * kMoveStep));
        preview::CPicture picture(rect.Width(), rect.Height());
        draw(picture.DC());
        ExpectRulerHolds(view, picture);
        view.PanPixels(POINT{0, 0}, POINT{kMoveStep, kMoveStep});
    }
}

std::vector<std::string> LayoutFaults(const RulerLayout& layout) {
    std::vector<std::string> faults;
    const CRect& view = layout.bounds;
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const RulerLabel& label = layout.labels[i];
        const CRect& r = label.rect;
        if (r.IsRectEmpty()) {
            faults.push_back(Describe(label) + " is empty");
        }
        // Right and bottom are compared with the bounds' own right and bottom, so a label ending
        // exactly at bounds.right, as 120 in a 120-wide view, is inside.
        if (r.left < view.left || r.top < view.top || r.right > view.right ||
            r.bottom > view.bottom) {
            faults.push_back(Describe(label) + " reaches out of the view " +
                             std::to_string(view.Width()) + " x " + std::to_string(view.Height()));
        }
        // Any line pixel inside the label grown by kLineGap means fewer than kLineGap free pixels.
        // With a line at x 100, a label left of 104 leaves 101..103 free and passes. A left of 103
        // grows to 100, which PtInRect includes, so it is a fault.
        CRect near = r;
        near.InflateRect(kLineGap, kLineGap);
        for (const RulerLine& line : layout.lines) {
            const std::vector<POINT> touching = LinePixelsIn(line, near);
            if (!touching.empty()) {
                // Only the first pixel found is reported for each line, one message per line and
                // label.
                const POINT p = touching.front();
                faults.push_back(Describe(label) + " lies within " + std::to_string(kLineGap) +
                                 " pixels of the ruler at (" + std::to_string(p.x) + ", " +
                                 std::to_string(p.y) + ")");
            }
        }
        // The gaps run from the tick to the nearest pixel of the label, using right - 1 and bottom
        // - 1 as its last pixels, and are zero when the tick lies within its columns or rows. Tick
        // x 100 and label 104..124 give awayX 4.
        const LONG awayX = std::max({r.left - label.tick.x, label.tick.x - (r.right - 1), LONG{0}});
        const LONG awayY = std::max({r.top - label.tick.y, label.tick.y - (r.bottom - 1), LONG{0}});
        if (std::hypot(awayX, awayY) > kFurthestFromTick) {
            faults.push_back(Describe(label) + " lies far from its tick at (" +
                             std::to_string(label.tick.x) + ", " + std::to_string(label.tick.y) +
                             ")");
        }
        // Each pair is compared once. The overlap test is strict, so labels sharing only an edge
        // do not overlap. Labels that share rows and sit closer than kLeastGapAcross side by side
        // run into each other. Labels stacked vertically with no shared rows are not compared.
        for (size_t j = i + 1; j < layout.labels.size(); ++j) {
            const CRect& o = layout.labels[j].rect;
            if (std::max(r.left, o.left) < std::min(r.right, o.right) &&
                std::max(r.top, o.top) < std::min(r.bottom, o.bottom)) {
                faults.push_back(Describe(label) + " overlaps " + Describe(layout.labels[j]));
            } else if (std::max(r.top, o.top) < std::min(r.bottom, o.bottom) &&
                       std::max(r.left, o.left) - std::min(r.right, o.right) < kLeastGapAcross) {
                faults.push_back(Describe(label) + " runs into " + Describe(layout.labels[j]));
            }
        }
    }
    return faults;
}

std::vector<std::string> RulersWithoutTwoLabels(const RulerLayout& layout) {
    std::vector<std::string> faults;
    const CRect& view = layout.bounds;
    // Only rulers that show at least two thirds of the view's shorter side are checked; a 300 x
    // 200 view needs 133.3 pixels. A label counts for a ruler when its tick lies within 1.5 pixels
    // of it.
    const double least = 2.0 / 3.0 * std::min(view.Width(), view.Height());
    for (const RulerLine& line : layout.lines) {
        const double shown = LengthInside(line, view);
        if (shown < least) {
            continue;
        }
        std::string named;
        int labels = 0;
        for (const RulerLabel& label : layout.labels) {
            if (Distance(label.tick, line) <= 1.5) {
                ++labels;
                named += " \"" + label.text + "\"";
            }
        }
        if (labels < 2) {
            faults.push_back("the ruler from (" + std::to_string(line.from.x) + ", " +
                             std::to_string(line.from.y) + ") to (" + std::to_string(line.to.x) +
                             ", " + std::to_string(line.to.y) + "), " +
                             std::to_string(std::lround(shown)) + " pixels in the view, has " +
                             std::to_string(labels) + " labels:" + named);
        }
    }
    return faults;
}

std::vector<std::string> StrayInk(const RulerLayout& layout, const preview::CPicture& picture) {
    std::vector<std::string> stray;
    const std::vector<COLORREF> pixels = picture.Pixels();
    // A pixel is stray when it is not white, lies in no label's rectangle and is more than one
    // pixel from every line.
    for (int y = 0; y < picture.Height() && stray.size() < kMostStrayPixels; ++y) {
        for (int x = 0; x < picture.Width() && stray.size() < kMostStrayPixels; ++x) {
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) +
                       static_cast<size_t>(x)] == RGB(255, 255, 255)) {
                continue;
            }
            const POINT p{x, y};
            const bool inLabel =
                std::any_of(layout.labels.begin(), layout.labels.end(),
                            [&](const RulerLabel& l) { return l.rect.PtInRect(p); });
            const bool onLine =
                std::any_of(layout.lines.begin(), layout.lines.end(),
                            [&](const RulerLine& l) { return Distance(p, l) <= 1.0; });
            if (!inLabel && !onLine) {
                stray.push_back("ink at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            }
        }
    }
    return stray;
}

void DrawRulersOf(const RulerLayout& layout, CFont* font, COLORREF colour,
                  preview::CPicture& picture) {
    {
        CXorPen pen(picture.DC(), colour);
        for (const RulerLine& line : layout.lines) {
            picture.DC()->MoveTo(line.from);
            picture.DC()->LineTo(line.to);
        }
    }
    CXorTextLayer layer;
    ASSERT_TRUE(layer.Create(picture.DC(), picture.Width(), picture.Height(), font, colour));
    for (const RulerLabel& label : layout.labels) {
        layer.Label(picture.DC(), label.rect.left, label.rect.top, label.text);
    }
}

std::vector<std::string> CrossedLabels(const RulerLayout& layout, const preview::CPicture& whole,
                                       const preview::CPicture& rulersAlone) {
    std::vector<std::string> crossed;
    // The view's frame, a line along its edges, may border a label. Only
    // the labels' pixels are read: the zoomed views are checked after every
    // click.
    const CRect picture(1, 1, whole.Width() - 1, whole.Height() - 1);
    for (const RulerLabel& label : layout.labels) {
        CRect r;
        r.IntersectRect(label.rect, picture);
        std::vector<COLORREF> around;
        bool inked = false;
        bool shows = false;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                // Where the rulers drawn alone are white, the scene shows what lies under the
                // label, and each distinct colour there is collected. Pixels that are not white
                // mark the label's own ink.
                const COLORREF scene = whole.At(x, y);
                if (rulersAlone.At(x, y) == RGB(255, 255, 255)) {
                    if (std::find(around.begin(), around.end(), scene) == around.end()) {
                        around.push_back(scene);
                    }
                } else {
                    inked = true;
                }
            }
        }
        // The search for visible ink runs only when the label has a single background colour. The
        // label shows when one of its ink pixels differs from that colour in the scene.
        for (int y = r.top; y < r.bottom && !shows && around.size() == 1; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                shows |=
                    rulersAlone.At(x, y) != RGB(255, 255, 255) && whole.At(x, y) != around.front();
            }
        }
        // Two or more colours under a label mean something crosses it. Ink that never differs from
        // the background reads as covered. This includes a label with no background pixels at all,
        // where around stays empty and shows stays false.
        if (around.size() > 1) {
            std::string colours;
            for (const COLORREF colour : around) {
                colours += " " + std::to_string(colour);
            }
            crossed.push_back(Describe(label) + " is crossed: colours" + colours + " under it");
        } else if (inked && !shows) {
            crossed.push_back(Describe(label) + " is covered");
        }
    }
    return crossed;
}

std::vector<std::string> CrossedAxisLetters(CViewScreen3D& view) {
    const CRect& rect = view.GetViewRect();
    // The axes drawn alone give the ink-only picture, and the full view with its areas gives the
    // scene. Both match the picture's size so that pixel coordinates line up.
    preview::CPicture alone(rect.Width(), rect.Height());
    view.DrawAxes(alone.DC());
    preview::CPicture whole(rect.Width(), rect.Height());
    view.Draw(whole.DC());
    view.DrawAreas(whole.DC());
    std::vector<std::string> crossed = CrossedLabels(view.GetAxisLayout(), whole, alone);
    if (view.GetAxisLayout().labels.size() < 2) {
        crossed.push_back("fewer than two axis letters drawn");
    }
    return crossed;
}

void CRulerDialogTest::SetUp() {
    ui::EnsureQtApplication();
}

void CRulerDialogTest::TearDown() {
    // The guard covers tests that never opened a picture. OpenPicture also calls this to close the
    // previous dialog.
    if (m_dialog) {
        m_dialog->DestroyWindow();
    }
}

CWnd* CRulerDialogTest::OpenPicture(UINT templateId) {
    // Closing the current dialog first lets a test open several templates in turn. The new dialog
    // replaces the old one in m_dialog.
    TearDown();
    m_dialog = std::make_unique<CDialog>(templateId);
    EXPECT_TRUE(m_dialog->Create(templateId));
    return m_dialog->GetDlgItem(preview::kPicture);
}

} // namespace ruler_check
