// The rulers of the family-VEK 3D preview: X along the hard clip in the
// front view, measured from its left end; Z from the axis out to the hard
// clip's outer radius in the top view, in absolute heights. Lines and ticks
// are drawn with an XOR pen and the labels through an XOR text layer, each
// label whole inside the view and clear of the ruler (CRulerLabels).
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

namespace {

constexpr double kInchesPerMillimetre = 0.03937008;
constexpr double kInchesPerTenth = 0.1;
constexpr double kMillimetresPerInch = 25.4;
// Ticks are looked for this far outside the view, so that the ruler's line
// is ticked up to the view's edges.
constexpr int kTickMargin = 60;
constexpr int kTickLength = 5;
// A tick direction shorter than this has no direction.
constexpr double kLeastDirection = 2e-5;

int64_t TickCount(int64_t first, int64_t last, int64_t spacing) {
    return last >= first ? (last - first) / spacing + 1 : 0;
}

} // namespace

double CViewScreen3DVEK::InchesPerStepValue(BOOL metric) {
    return metric ? kInchesPerMillimetre : kInchesPerTenth;
}

void CViewScreen3DVEK::DrawRulerTicks(CDC* dc, CRulerLabels& labels, const RulerSpec& spec) {
    const int value = RulerStep(m_bMetric, spec.pixels);
    if (value == 0) {
        return;
    }
    const int64_t spacing =
        std::max(1, RoundHalfAway(value * InchesPerStepValue(m_bMetric) * spec.resolution));
    float first[3], second[3];
    spec.model(spec.first, first);
    spec.model(spec.first + spacing, second);
    double delta[2];
    PixelDelta(first, second, delta);
    const POINT p0 = ProjectModel(first);
    const CRect bounds(0, 0, m_rcView.Width(), m_rcView.Height());
    const TickRange ticks =
        VisibleTicks(p0.x, spec.alongX ? bounds.top : p0.y, delta[0], spec.alongX ? 0.0 : delta[1],
                     bounds, kTickMargin, TickCount(spec.first, spec.last, spacing));
    const double valueStep = m_bMetric ? value : value * kInchesPerTenth;
    for (int64_t i = ticks.first; i <= ticks.last; ++i) {
        const int64_t steps = spec.first + i * spacing;
        float p[3];
        spec.model(steps, p);
        spec.tick(ProjectModel(p), steps,
                  RulerValueText(spec.startValue + static_cast<double>(i) * valueStep));
    }
    labels.DrawLabels(dc);
}

void CViewScreen3DVEK::DrawXRuler(CDC* dc) {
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
    // The baseline lies X_RULER_BOTTOM above the bottom, or higher when the
    // labels under it need more room.
    const int below = labels.Measure("0").cy + CRulerLabels::Beside(POINT{0, 0}, 0.0, 1.0).anchor.y;
    const int base = m_rcView.Height() - std::max(X_RULER_BOTTOM, below);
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
        0.0,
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

void CViewScreen3DVEK::DrawZRuler(CDC* dc) {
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
    CXorPen pen(dc, RULER_COLOUR);
    float a[3], b[3];
    turned(0, z1, a);
    turned(0, z2, b);
    const POINT end = ProjectModel(b);
    labels.Line(dc, ProjectModel(a), POINT{end.x + 1, end.y + 1});

    const float zero[3] = {0, 0, 0};
    const POINT origin = ProjectModel(zero);
    const double start = m_bMetric ? static_cast<double>(z1) * kMillimetresPerInch / resZ
                                   : static_cast<double>(z1) / resZ;
    RulerSpec spec{
        resZ,
        z1,
        z2,
        start,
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
            // label lies beyond it, or else on the ruler's other side.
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
            labels.Add(text, at,
                       {CRulerLabels::Beside(tipEnd, dx, dy), CRulerLabels::Beside(at, -dx, -dy)});
        }};
    DrawRulerTicks(dc, labels, spec);
}
