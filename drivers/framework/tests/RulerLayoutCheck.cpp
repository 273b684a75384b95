#include "RulerLayoutCheck.h"

#include "drivers/framework/view/XorPen.h"
#include "drivers/framework/view/rulers/XorTextLayer.h"
#include "platform/ui/QtApplication.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace ruler_check {

namespace {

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

// The pixels a line is drawn through, one per step along its longer axis.
std::vector<POINT> LinePixels(const RulerLine& line) {
    const int dx = line.to.x - line.from.x;
    const int dy = line.to.y - line.from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    std::vector<POINT> pixels;
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        pixels.push_back(POINT{line.from.x + static_cast<LONG>(std::lround(t * dx)),
                               line.from.y + static_cast<LONG>(std::lround(t * dy))});
    }
    return pixels;
}

// The distance of a point from a line's segment, in pixels.
double Distance(POINT p, const RulerLine& line) {
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - line.from.x) * dx + (p.y - line.from.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (line.from.x + t * dx), p.y - (line.from.y + t * dy));
}

} // namespace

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
        if (r.left < view.left || r.top < view.top || r.right > view.right ||
            r.bottom > view.bottom) {
            faults.push_back(Describe(label) + " reaches out of the view " +
                             std::to_string(view.Width()) + " x " + std::to_string(view.Height()));
        }
        CRect near = r;
        near.InflateRect(kLineGap, kLineGap);
        for (const RulerLine& line : layout.lines) {
            for (const POINT p : LinePixels(line)) {
                if (near.PtInRect(p)) {
                    faults.push_back(Describe(label) + " lies within " + std::to_string(kLineGap) +
                                     " pixels of the ruler at (" + std::to_string(p.x) + ", " +
                                     std::to_string(p.y) + ")");
                    break;
                }
            }
        }
        const LONG awayX = std::max({r.left - label.tick.x, label.tick.x - (r.right - 1), LONG{0}});
        const LONG awayY = std::max({r.top - label.tick.y, label.tick.y - (r.bottom - 1), LONG{0}});
        if (std::hypot(awayX, awayY) > kFurthestFromTick) {
            faults.push_back(Describe(label) + " lies far from its tick at (" +
                             std::to_string(label.tick.x) + ", " + std::to_string(label.tick.y) +
                             ")");
        }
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

std::vector<std::string> StrayInk(const RulerLayout& layout, const preview::CPicture& picture) {
    std::vector<std::string> stray;
    const std::vector<COLORREF> pixels = picture.Pixels();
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
    const std::vector<COLORREF> scene = whole.Pixels();
    const std::vector<COLORREF> alone = rulersAlone.Pixels();
    // The view's frame, a line along its edges, may border a label.
    const CRect picture(1, 1, whole.Width() - 1, whole.Height() - 1);
    for (const RulerLabel& label : layout.labels) {
        CRect r;
        r.IntersectRect(label.rect, picture);
        std::vector<COLORREF> around;
        bool inked = false;
        bool shows = false;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(whole.Width()) +
                                  static_cast<size_t>(x);
                if (alone[at] == RGB(255, 255, 255)) {
                    if (std::find(around.begin(), around.end(), scene[at]) == around.end()) {
                        around.push_back(scene[at]);
                    }
                } else {
                    inked = true;
                }
            }
        }
        for (int y = r.top; y < r.bottom && !shows && around.size() == 1; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(whole.Width()) +
                                  static_cast<size_t>(x);
                shows |= alone[at] != RGB(255, 255, 255) && scene[at] != around.front();
            }
        }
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
    if (m_dialog) {
        m_dialog->DestroyWindow();
    }
}

CWnd* CRulerDialogTest::OpenPicture(UINT templateId) {
    TearDown();
    m_dialog = std::make_unique<CDialog>(templateId);
    EXPECT_TRUE(m_dialog->Create(templateId));
    return m_dialog->GetDlgItem(preview::kPicture);
}

} // namespace ruler_check
