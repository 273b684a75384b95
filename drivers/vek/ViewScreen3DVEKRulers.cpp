// The rulers of the family-VEK 3D preview: X along the hard clip in the
// front view, measured from its left end; Z from the axis out to the hard
// clip's outer radius in the top view, ticked at round absolute heights.
// Lines and ticks are drawn with an XOR pen and the labels through an XOR
// text layer, each label whole inside the view and clear of the ruler
// (CRulerLabels). The tick step leaves the labels room to stand apart; steps
// down to hundredths of a millimetre and thousandths of an inch keep a
// zoomed ruler labelled, each tick on the machine step nearest its value,
// and the view zooms in no further than its finest step leaves ticks to see.
#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/view/XorPen.h"
#include "drivers/framework/view/rulers/RulerLabels.h"
#include "drivers/vek/ViewScreen3DVEK.h"
#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Dc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kInchesPerMillimetre = 0.03937008;
// Ticks are looked for this far outside the view, so that the ruler's line
// is ticked up to the view's edges.
constexpr int kTickMargin = 60;
constexpr int kTickLength = 5;
// A tick direction shorter than this has no direction.
constexpr double kLeastDirection = 2e-5;

} // namespace

double CViewScreen3DVEK::InchesPerStepValue(BOOL metric) {
    return metric ? kInchesPerMillimetre : 1.0;
}

RulerStepTable CViewScreen3DVEK::StepTable(BOOL metric) {
    return {metric ? std::span<const double>(kRulerMillimetres)
                   : std::span<const double>(kRulerInches),
            InchesPerStepValue(metric)};
}

float CViewScreen3DVEK::MostZoomIn() const {
    if (GetTransform() == nullptr || m_pModeInfo == nullptr ||
        (m_bTopView != 0 && m_bTopView != 1)) {
        return MOST_ZOOM_IN;
    }
    // The X ruler measures along x, the Z ruler along z (unturned).
    const bool top = m_bTopView == 1;
    const float inch[3] = {top ? 0.0f : 1.0f, 0, top ? 1.0f : 0.0f};
    return RulerZoomLimit(*GetTransform(), inch, StepTable(m_bMetric),
                          m_pModeInfo->Resolution[top ? 2 : 0]);
}

std::vector<CViewScreen3DVEK::RulerTick>
CViewScreen3DVEK::VisibleRulerTicks(const RulerSpec& spec, const RulerStep& step) const {
    std::vector<RulerTick> ticks;
    // The ticks by their index: from the ruler's start (labelled 0 there),
    // or at the multiples of the step (labelled with their heights).
    const int64_t origin = spec.absolute ? 0 : spec.first;
    const double stepSteps = MachineStepsOf(step.inches, spec.resolution);
    const TickRange within = TicksWithin(origin, spec.first, spec.last, stepSteps);
    if (within.last < within.first) {
        return ticks;
    }
    auto stepsOf = [&](int64_t index) { return origin + TickSteps(index, stepSteps); };
    // The screen moves linearly with the steps: an inch's movement sets the
    // ticks' spacing, and a tick lies half a machine step off its place at
    // most, which the margin takes in.
    float first[3], inchOn[3];
    spec.model(stepsOf(within.first), first);
    spec.model(stepsOf(within.first) + spec.resolution, inchOn);
    double perInch[2];
    PixelDelta(*GetTransform(), first, inchOn, perInch);
    const int halfStep =
        static_cast<int>(std::ceil(std::hypot(perInch[0], perInch[1]) / (2.0 * spec.resolution)));
    const POINT p0 = ProjectModel(first);
    const CRect bounds(0, 0, m_rcView.Width(), m_rcView.Height());
    const double dx = perInch[0] * step.inches;
    const double dy = spec.alongX ? 0.0 : perInch[1] * step.inches;
    const TickRange range = VisibleTicks(p0.x, spec.alongX ? bounds.top : p0.y, dx, dy, bounds,
                                         kTickMargin + halfStep, within.last - within.first + 1);
    for (int64_t i = range.first; i <= range.last; ++i) {
        const int64_t index = within.first + i;
        const int64_t steps = stepsOf(index);
        float p[3];
        spec.model(steps, p);
        ticks.push_back({ProjectModel(p), steps,
                         RulerValueText(static_cast<double>(index) * step.value, step.value)});
    }
    return ticks;
}

void CViewScreen3DVEK::DrawRulerTicks(CDC* dc, CRulerLabels& labels, const RulerSpec& spec) {
    // The ruler's direction on the screen, along which its labels need room.
    float from[3], to[3];
    spec.model(spec.first, from);
    spec.model(spec.last, to);
    double direction[2];
    PixelDelta(*GetTransform(), from, to, direction);
    const double length = std::hypot(direction[0], direction[1]);
    const double ux = length > kLeastDirection ? direction[0] / length : 1.0;
    const double uy = length > kLeastDirection ? direction[1] / length : 0.0;
    const RulerStep step =
        PickRulerStep(StepTable(m_bMetric), spec.resolution, RULER_MIN_STEP_PIXELS, spec.pixels,
                      [&](const RulerStep& candidate) {
                          std::vector<std::string> texts;
                          for (const RulerTick& tick : VisibleRulerTicks(spec, candidate)) {
                              texts.push_back(tick.text);
                          }
                          return labels.RoomAlong(texts, ux, uy);
                      });
    if (step.value == 0) {
        return;
    }
    for (const RulerTick& tick : VisibleRulerTicks(spec, step)) {
        spec.tick(tick.pixel, tick.steps, tick.text);
    }
    labels.DrawLabels(dc);
}

int CViewScreen3DVEK::XRulerBase() {
    // X_RULER_BOTTOM above the bottom, or higher when the labels under the
    // baseline need more room.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* oldFont = measure.SelectObject(&m_RulerFont);
    const int below =
        measure.GetTextExtent("0").cy + CRulerLabels::Beside(POINT{0, 0}, 0.0, 1.0).anchor.y;
    measure.SelectObject(oldFont);
    return m_rcView.Height() - std::max(X_RULER_BOTTOM, below);
}

void CViewScreen3DVEK::DrawXRuler(CDC* dc, bool clearOfPicture) {
    if (GetTransform() == nullptr) {
        return;
    }
    const int resX = std::max(m_pModeInfo->Resolution[0], 1);
    auto model = [resX](int64_t x, float out[3]) {
        out[0] = static_cast<float>(static_cast<double>(x) / resX);
        out[1] = out[2] = 0.0f;
    };
    const int64_t x1 = m_pModeInfo->HardClip[0];
    const int64_t x2 = m_pModeInfo->HardClip[3];
    CRulerLabels labels(m_RulerLayout, m_rcView.Width(), m_rcView.Height());
    labels.Create(dc, &m_RulerFont, RULER_COLOUR);
    if (clearOfPicture) {
        labels.KeepClearOfPicture(dc, CRect(0, 0, m_rcView.Width(), m_rcView.Height()));
    }
    AvoidAxes(labels);
    const int base = XRulerBase();
    CXorPen pen(dc, RULER_COLOUR);
    float a[3], b[3];
    model(x1, a);
    model(x2, b);
    labels.Line(dc, POINT{ProjectModel(a).x, base}, POINT{ProjectModel(b).x + 1, base});

    const float zero[3] = {0, 0, 0};
    const POINT origin = ProjectModel(zero);
    RulerSpec spec{
        resX,
        x1,
        x2,
        false,
        true,
        model,
        [&](double inches) {
            const float p[3] = {static_cast<float>(inches), 0, 0};
            return static_cast<double>(std::abs(ProjectModel(p).x - origin.x));
        },
        [&](POINT tick, int64_t, const std::string& text) {
            labels.Line(dc, POINT{tick.x, base - 1}, POINT{tick.x, base - 1 - kTickLength});
            labels.Add(text, POINT{tick.x, base},
                       {CRulerLabels::Beside(POINT{tick.x, base}, 0.0, 1.0)});
        }};
    DrawRulerTicks(dc, labels, spec);
}

void CViewScreen3DVEK::DrawZRuler(CDC* dc, bool clearOfPicture) {
    if (GetTransform() == nullptr) {
        return;
    }
    const int resZ = std::max(m_pModeInfo->Resolution[2], 1);
    float table[16];
    MakeRotationX(table, m_fTableAngle * GLVIEW_DEG_TO_RAD);
    // The turned point (0, y, z inches) of a height in steps.
    auto turned = [&](float y, int64_t z, float out[3]) {
        const float p[3] = {0.0f, y, static_cast<float>(static_cast<double>(z) / resZ)};
        TransformPoint(table, p, out);
    };
    const int64_t z1 = m_pModeInfo->HardClip[2];
    const int64_t z2 = m_pModeInfo->HardClip[5];
    CRulerLabels labels(m_RulerLayout, m_rcView.Width(), m_rcView.Height());
    labels.Create(dc, &m_RulerFont, RULER_COLOUR);
    if (clearOfPicture) {
        labels.KeepClearOfPicture(dc, CRect(0, 0, m_rcView.Width(), m_rcView.Height()));
    }
    AvoidAxes(labels);
    POINT axis[2];
    if (AxisLinePixels(axis)) {
        labels.AvoidLine(axis[0], axis[1]); // drawn after the ruler
    }
    CXorPen pen(dc, RULER_COLOUR);
    float a[3], b[3];
    turned(0, z1, a);
    turned(0, z2, b);
    const POINT end = ProjectModel(b);
    labels.Line(dc, ProjectModel(a), POINT{end.x + 1, end.y + 1});

    const float zero[3] = {0, 0, 0};
    const POINT origin = ProjectModel(zero);
    RulerSpec spec{
        resZ,
        z1,
        z2,
        true,
        false,
        [&](int64_t z, float out[3]) { turned(0, z, out); },
        [&](double inches) {
            const float p[3] = {0, 0, static_cast<float>(inches)};
            const POINT q = ProjectModel(p);
            return std::hypot(static_cast<double>(q.x - origin.x),
                              static_cast<double>(q.y - origin.y));
        },
        [&](POINT at, int64_t z, const std::string& text) {
            // The tick points along the turned Y axis at its height; the
            // label lies beyond it, or else on the ruler's other side, and
            // moves along the ruler off a line that runs along the tick.
            float across[3];
            turned(1, z, across);
            const POINT pb = ProjectModel(across);
            double dx = pb.x - at.x;
            double dy = pb.y - at.y;
            const double length = std::hypot(dx, dy);
            auto along = [&](double pixels) {
                return POINT{at.x + static_cast<LONG>(std::lround(dx * pixels)),
                             at.y + static_cast<LONG>(std::lround(dy * pixels))};
            };
            POINT tipEnd = at;
            if (length > kLeastDirection) {
                dx /= length;
                dy /= length;
                tipEnd = along(1 + kTickLength);
                labels.Line(dc, along(1), tipEnd);
            } else {
                dx = 1.0;
                dy = 0.0;
                labels.Line(dc, at, POINT{at.x + 1, at.y});
            }
            std::vector<RulerLabelPlace> places = CRulerLabels::BesideOrShifted(tipEnd, dx, dy);
            for (const RulerLabelPlace& other : CRulerLabels::BesideOrShifted(at, -dx, -dy)) {
                places.push_back(other);
            }
            labels.Add(text, at, std::move(places));
        }};
    DrawRulerTicks(dc, labels, spec);
}
