/*
 * Turns horizontal mouse drags into 3-degree turns about z, summed in m_fTurntableAngle, which
 * SetTopView applies again after setting the camera to the front or top angles. FitView follows
 * the framework's fit and, in the front view, shrinks the scene so that it ends left of the height
 * ruler at RulerX. Both rulers take the same path: RulerSpacing picks a step that is long enough
 * on screen, VisibleIndices bounds the tick indices near the view, RulerTicks makes the ticks and
 * an end mark, and MarksOf places and labels them. DrawRuler then draws the line, the ticks and
 * the labels with XOR. Preview points go to the first area object and are cleared there.
 */
#include "drivers/qrn/view/ViewScreen3DQRN.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/view/XorPen.h"
#include "drivers/framework/view/rulers/RulerLabels.h"
#include "drivers/qrn/view/GuideCircles.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Dc.h"
#include "stringids/QRNDrvStringIds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kLabelFontHeight = -12;
constexpr double kInchesPerMillimetre = 0.03937008;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kCircleStepDegrees = 2;
constexpr int kTickFrom = 1;
constexpr int kTickTo = 5;
// Ticks this far outside the view are not drawn.
constexpr int kTickMargin = 60;

} // namespace

// Metric steps are in millimetres, and a value of 1 is 0.03937008 inch; otherwise the steps are
// inches and a value of 1 is one inch.
RulerStepTable CViewScreen3DQRN::SpacingTable(BOOL metric) {
    return {metric ? std::span<const double>(kRulerMillimetres)
                   : std::span<const double>(kRulerInches),
            metric ? kInchesPerMillimetre : 1.0};
}

RulerStep CViewScreen3DQRN::RulerSpacing(BOOL metric, int resolution,
                                         const std::function<double(double)>& pixels, double room) {
    // The room lambda ignores its step, so every candidate spacing must leave the same label room.
    return PickRulerStep(SpacingTable(metric), resolution, RULER_MIN_SPACING_PIXELS, pixels,
                         [room](const RulerStep&) { return room; });
}

float CViewScreen3DQRN::MostZoomIn() const {
    if (GetTransform() == nullptr || m_pModeInfo == nullptr) {
        return MOST_ZOOM_IN;
    }
    // The height ruler measures along z through the main transform, the
    // radius ruler along x through the second one.
    const float inch[3] = {m_bTopView ? 1.0f : 0.0f, 0, m_bTopView ? 0.0f : 1.0f};
    // The top view limits the zoom by the radius ruler (x through the axis transform,
    // Resolution[2]); the front view limits it by the height ruler (z through the main transform,
    // Resolution[1]).
    return RulerZoomLimit(m_bTopView ? *GetAxisTransform() : *GetTransform(), inch,
                          SpacingTable(m_bMetric), m_pModeInfo->Resolution[m_bTopView ? 2 : 1]);
}

BOOL CViewScreen3DQRN::Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param,
                            LPCTSTR firmware, BOOL metric) {
    if (!CViewScreen3D::Init(picture, modeInfo, param, firmware, metric)) {
        return 0;
    }
    // A negative height asks GDI for a character height of 12 units. The font must exist before
    // FitView, which skips the ruler shrink while it is not created.
    m_RulerFont.CreateFont(kLabelFontHeight, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    FitView();
    return 1;
}

void CViewScreen3DQRN::SetTopView(BOOL top) {
    CViewScreen3D::SetTopView(top);
    if (C3DTransform* camera = GetTransform()) {
        const float front[3] = {90, 0, -90};
        const float above[3] = {0, 0, -90};
        // The turntable angle that Rotate gathered is applied about z after the fixed angles, so
        // the new view keeps the object turned as before.
        camera->SetAngles(top ? above : front);
        camera->ResetExtraRotation();
        camera->UpdateFromAngles();
        float m[16];
        MakeRotationZ(m, m_fTurntableAngle * static_cast<float>(kRadiansPerDegree));
        camera->ApplyRotation(m);
    }
    FitView();
    Invalidate();
}

BOOL CViewScreen3DQRN::FitView() {
    if (!CViewScreen3D::FitView()) {
        return 0;
    }
    float min[3], max[3];
    C3DTransform* camera = GetTransform();
    // Only the front view is shrunk, and only once the mode, the font (for label widths) and the
    // scene bounds are available.
    if (m_bTopView || m_pModeInfo == nullptr || !m_RulerFont.m_bCreated ||
        !GetViewBounds(min, max)) {
        return 1;
    }
    // The scene's left and right edges on the screen (orthographic: x in
    // the eye's window maps linearly to the viewport).
    const tagGLVIEW_CAMERA& window = *camera->GetCamera();
    auto pixelX = [&](float eyeX) {
        // Linear orthographic map: with orthoLeft -10 and orthoRight 10, eye x 5 gives (10 + 10 -
        // 10) / 20 = 0.5.
        const float ndc[3] = {(2 * eyeX - window.orthoLeft - window.orthoRight) /
                                  (window.orthoRight - window.orthoLeft),
                              0, 0};
        POINT pixel;
        camera->NDCToPixel(ndc, &pixel);
        return static_cast<int>(pixel.x);
    };
    const int left = pixelX(min[0]);
    const int right = pixelX(max[0]);
    // The rightmost pixel the scene may reach: the ruler's x minus the tick length and the gap.
    // For example, a view 600 wide whose ruler sits at 575 gives 568.
    const int clear =
        RulerX(m_rcView.Width(), WidestLabel(HeightMarks())) - kTickTo - SCENE_RULER_GAP;
    // Shrinks only when the scene crosses that pixel but starts left of it. For example, left 100,
    // right 699 and clear 568 give 468 / 600 = 0.78. The areas are then transformed again so that
    // their projected points follow.
    if (right > clear && clear > left) {
        // Smaller about its left edge, half-way up the view.
        ZoomAbout(POINT{left, m_rcView.Height() / 2},
                  static_cast<float>(clear - left) / static_cast<float>(right - left + 1));
        TransformAreas(camera);
    }
    return 1;
}

void CViewScreen3DQRN::Rotate(C3DTransform* transform, const POINT* last, const POINT* now) {
    // A purely vertical move turns nothing, and the move's length never changes the step.
    if (now->x == last->x) {
        return;
    }
    const float step = now->x < last->x ? ROTATE_STEP : -ROTATE_STEP;
    float m[16];
    MakeRotationZ(m, step * static_cast<float>(kRadiansPerDegree));
    transform->ApplyRotation(m);
    // The angle is summed without wrapping; forty moves to the left give 120.
    m_fTurntableAngle += step;
}

void CViewScreen3DQRN::AddPreviewPoint(const float point[3]) {
    if (GetAreaCount() > 0 && GetTransform() != nullptr) {
        if (CAreaObject3D* first = Area3D(0)) {
            // The point is projected through the camera as it is now.
            first->ProjectPoint(point, GetTransform());
        }
    }
}

void CViewScreen3DQRN::ClearPreviewPoints() {
    if (GetAreaCount() > 0) {
        if (CAreaObject3D* first = Area3D(0)) {
            first->ClearOutline(m_pModeInfo, first->GetArea());
        }
    }
}

POINT CViewScreen3DQRN::ProjectWith(const C3DTransform& transform, const float model[3]) {
    float ndc[3];
    transform.WorldToNDC(model, ndc, nullptr);
    POINT pixel;
    transform.NDCToPixel(ndc, &pixel);
    return pixel;
}

std::span<const int> CViewScreen3DQRN::GuideRadii() const {
    // The firmware string is used as the model name, and the simulated machine's name is loaded
    // from the resources on each call.
    return GuideCircleRadii(m_strFirm, LoadStringResource(IDS_QRN_SIMULATED_MODEL));
}

void CViewScreen3DQRN::DrawAreas(CDC* dc) {
    if (GetTransform() != nullptr && m_pModeInfo != nullptr) {
        if (m_bTopView) {
            DrawSensorLine(dc);
            DrawGuideCircles(dc);
            DrawRadiusRuler(dc, true);
        } else {
            DrawHeightRuler(dc, true);
        }
    }
    CViewScreen3D::DrawAreas(dc);
}

void CViewScreen3DQRN::DrawSensorLine(CDC* dc) {
    // The sensor's radius is HardClip[5] machine steps in inches, for example 1200 steps at 200
    // per inch gives 6. The max guards against a resolution of 0.
    const float r = static_cast<float>(m_pModeInfo->HardClip[5]) /
                    static_cast<float>(std::max(m_pModeInfo->Resolution[2], 1));
    const float axis[3] = {0, 0, 0};
    // The sensor lies along -y at height 0, from the axis out to the volume's radius.
    const float sensor[3] = {0, -r, 0};
    CPen red(PS_SOLID, 0, SENSOR_COLOUR);
    CPen* oldPen = dc->SelectObject(&red);
    dc->MoveTo(ProjectWith(*GetTransform(), axis));
    dc->LineTo(ProjectWith(*GetTransform(), sensor));
    dc->SelectObject(oldPen);
}

void CViewScreen3DQRN::DrawCircles(CDC* dc, std::span<const int> radii) {
    if (radii.empty()) {
        return;
    }
    CXorPen pen(dc, RULER_COLOUR);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const C3DTransform& camera = *GetTransform();
    for (const int radius : radii) {
        // Millimetres to inches, so a radius of 100 gives about 3.937.
        const float r = static_cast<float>(radius * kInchesPerMillimetre);
        const float start[3] = {r, 0, 0};
        dc->MoveTo(ProjectWith(camera, start));
        // From 0 to 360 degrees inclusive in 2-degree steps, 181 points, so the last point comes
        // back to the start.
        for (int a = 0; a <= 360; a += kCircleStepDegrees) {
            const float p[3] = {r * static_cast<float>(std::cos(a * kRadiansPerDegree)),
                                r * static_cast<float>(std::sin(a * kRadiansPerDegree)), 0};
            dc->LineTo(ProjectWith(camera, p));
        }
        dc->LineTo(ProjectWith(camera, start));
    }
    dc->SelectObject(oldBrush);
}

int CViewScreen3DQRN::RulerX(int viewWidth, int widestLabel) {
    // A label's left edge lies this far right of the ruler.
    const int beside = CRulerLabels::Beside(POINT{0, 0}, 1.0, 0.0).anchor.x;
    // The more leftward of the two positions wins. For example, width 600, widest label 40 and
    // offset 4 give min(575, 553) = 553.
    return std::min(viewWidth - RULER_RIGHT, viewWidth - RULER_LABEL_MARGIN - widestLabel - beside);
}

void CViewScreen3DQRN::DrawRuler(CDC* dc, const C3DTransform& transform, const float from[3],
                                 const float to[3], const std::vector<RulerMark>& marks,
                                 bool clearOfPicture) {
    // The labels to draw, with their places and sizes.
    struct Label {
        int y;
        bool end;
        std::string text;
    };
    std::vector<Label> shown;
    int widest = 0;
    CRulerLabels labels(m_RulerLayout, m_rcView.Width(), m_rcView.Height());
    labels.Create(dc, &m_RulerFont, RULER_COLOUR);
    // Takes every tick's y, including ticks off the view, so that an end label near an unseen tick
    // is still dropped.
    std::vector<int> tickYs;
    for (const RulerMark& mark : marks) {
        if (!mark.end) {
            tickYs.push_back(ProjectWith(transform, mark.model).y);
        }
    }
    for (const RulerMark& mark : marks) {
        const int y = ProjectWith(transform, mark.model).y;
        // Marks more than kTickMargin pixels outside the view are dropped before they are
        // measured.
        if (y < -kTickMargin || y > m_rcView.Height() + kTickMargin) {
            continue;
        }
        Label label{y, mark.end, mark.text};
        const CSize size = labels.Measure(label.text);
        if (mark.end) {
            // Stays INT32_MAX when there are no ticks, so the end label is then always shown.
            int distance = INT32_MAX;
            for (const int tick : tickYs) {
                distance = std::min(distance, std::abs(tick - y));
            }
            // An end label is dropped when its text is no lower than the gap to the nearest tick.
            // For example, a tick at 200, the end at 210 and a text height of 13 drop it.
            if (size.cy >= distance) {
                continue;
            }
        }
        // Only shown labels set the width, so the ruler's x depends on what is visible.
        widest = std::max(widest, static_cast<int>(size.cx));
        shown.push_back(label);
    }
    const int x = RulerX(m_rcView.Width(), widest);
    if (clearOfPicture) {
        // The band right of the ruler is the labels': cleared to the view's
        // white, so that nothing the view drew there crosses them.
        dc->FillSolidRect(x + 1, 0, m_rcView.Width() - x - 1, m_rcView.Height(),
                          RGB(255, 255, 255));
        labels.KeepClearOfPicture(dc, CRect(0, 0, m_rcView.Width(), m_rcView.Height()));
    }
    AvoidAxes(labels);
    CXorPen pen(dc, RULER_COLOUR);
    labels.Line(dc, POINT{x, ProjectWith(transform, from).y},
                POINT{x, ProjectWith(transform, to).y});
    for (const Label& label : shown) {
        if (!label.end) {
            // Ticks run leftwards from the ruler, on the picture's side, while the labels sit to
            // its right.
            labels.Line(dc, POINT{x - kTickFrom, label.y}, POINT{x - kTickTo, label.y});
        }
    }
    for (const Label& label : shown) {
        labels.Add(label.text, POINT{x, label.y},
                   {CRulerLabels::Beside(POINT{x, label.y}, 1.0, 0.0)});
    }
    labels.DrawLabels(dc);
}

std::vector<CViewScreen3DQRN::RulerTick>
CViewScreen3DQRN::RulerTicks(int64_t from, int64_t to, int resolution, const RulerStep& spacing,
                             BOOL metric, TickRange indices) {
    std::vector<RulerTick> ticks;
    // With no spacing or a reversed range there are no ticks, and no end mark either.
    if (spacing.value == 0 || to < from) {
        return ticks;
    }
    resolution = std::max(resolution, 1);
    const double step = MachineStepsOf(spacing.inches, resolution);
    const TickRange within = TicksWithin(from, from, to, step);
    for (int64_t k = std::max(within.first, indices.first);
         k <= std::min(within.last, indices.last); ++k) {
        // Each tick's label counts from "from": index 3 at a spacing of 10 is labelled 30.
        ticks.push_back({from + TickSteps(k, step), static_cast<double>(k) * spacing.value, false});
    }
    // The end mark's value is "to" itself, not its distance from "from". For example, to = 1000 at
    // 200 per inch gives 5 inches, or 127 mm when metric.
    if (from + TickSteps(within.last, step) != to) {
        const double inches = static_cast<double>(to) / resolution;
        ticks.push_back({to, metric ? inches * kMillimetresPerInch : inches, true});
    }
    return ticks;
}

TickRange
CViewScreen3DQRN::VisibleIndices(const C3DTransform& transform, int64_t from, int resolution,
                                 const RulerStep& spacing,
                                 const std::function<void(int64_t steps, float out[3])>& at) const {
    // The ruler is vertical on the screen: the pixels' y of the ticks from
    // "from" on, each half a machine step off its place at most.
    float first[3], inchOn[3];
    at(from, first);
    at(from + resolution, inchOn);
    double delta[2];
    PixelDelta(transform, first, inchOn, delta);
    // The screen-y change for one inch, measured between the ruler's first point and the point one
    // resolution's worth of steps further on.
    const double perInch = delta[1];
    // Half a machine step in pixels, rounded up, widens the margin so that a tick rounded to its
    // step is not lost at the edge. For example, 300 px per inch at 200 steps per inch gives
    // ceil(0.75) = 1.
    const int halfStep = static_cast<int>(std::ceil(std::fabs(perInch) / (2.0 * resolution)));
    const CRect bounds(0, 0, m_rcView.Width(), m_rcView.Height());
    return VisibleTicks(0, ProjectWith(transform, first).y, 0, perInch * spacing.inches, bounds,
                        kTickMargin + halfStep, INT64_MAX);
}
CSize CViewScreen3DQRN::LabelSize(const std::string& text) {
    CDC dc;
    // A memory DC compatible with the screen, used only to measure text in the ruler font.
    dc.CreateCompatibleDC(nullptr);
    CFont* oldFont = dc.SelectObject(&m_RulerFont);
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(oldFont);
    return size;
}

double CViewScreen3DQRN::LabelRoom() {
    // Labels one above the other: a text's height and the space between.
    return LabelSize("0").cy + CRulerLabels::LABEL_SPACING;
}

int CViewScreen3DQRN::WidestLabel(const std::vector<RulerMark>& marks) {
    int widest = 0;
    for (const RulerMark& mark : marks) {
        // Every mark is measured, visible or not; FitView uses this to place the ruler before
        // anything is drawn.
        widest = std::max(widest, static_cast<int>(LabelSize(mark.text).cx));
    }
    return widest;
}

std::vector<CViewScreen3DQRN::RulerMark>
CViewScreen3DQRN::MarksOf(const std::vector<RulerTick>& ticks, const RulerStep& spacing,
                          const std::function<void(int64_t steps, float out[3])>& at) const {
    std::vector<RulerMark> marks;
    for (const RulerTick& tick : ticks) {
        RulerMark mark{{}, RulerValueText(tick.value, spacing.value), tick.end};
        at(tick.steps, mark.model);
        marks.push_back(mark);
    }
    return marks;
}

void CViewScreen3DQRN::DrawHeightRuler(CDC* dc, bool clearOfPicture) {
    // Held as a double, so the clip heights divide without truncating to whole inches.
    const double resolution = std::max(m_pModeInfo->Resolution[1], 1);
    const float from[3] = {0, 0, static_cast<float>(m_pModeInfo->HardClip[1] / resolution)};
    const float to[3] = {0, 0, static_cast<float>(m_pModeInfo->HardClip[4] / resolution)};
    DrawRuler(dc, *GetTransform(), from, to, HeightMarks(), clearOfPicture);
}

std::vector<CViewScreen3DQRN::RulerMark> CViewScreen3DQRN::HeightMarks() {
    const C3DTransform& camera = *GetTransform();
    const int resolution = std::max(m_pModeInfo->Resolution[1], 1);
    auto at = [&](int64_t steps, float out[3]) {
        out[0] = out[1] = 0;
        out[2] = static_cast<float>(static_cast<double>(steps) / resolution);
    };
    float zero[3];
    at(0, zero);
    // The screen y of height 0. The spacing lambda measures each candidate length against it at
    // the present zoom.
    const int zeroY = ProjectWith(camera, zero).y;
    const RulerStep spacing = RulerSpacing(
        m_bMetric, resolution,
        [&](double inches) {
            const float p[3] = {0, 0, static_cast<float>(inches)};
            return static_cast<double>(std::abs(ProjectWith(camera, p).y - zeroY));
        },
        LabelRoom());
    // Ticks count from the bottom clip HardClip[1], so the lowest tick is labelled 0, while the
    // end mark at HardClip[4] shows its absolute height.
    const int64_t from = m_pModeInfo->HardClip[1];
    return MarksOf(RulerTicks(from, m_pModeInfo->HardClip[4], resolution, spacing, m_bMetric,
                              VisibleIndices(camera, from, resolution, spacing, at)),
                   spacing, at);
}

void CViewScreen3DQRN::DrawRadiusRuler(CDC* dc, bool clearOfPicture) {
    const C3DTransform& axes = *GetAxisTransform();
    const int resolution = std::max(m_pModeInfo->Resolution[2], 1);
    const int64_t z2 = m_pModeInfo->HardClip[5];
    auto at = [&](int64_t steps, float out[3]) {
        out[0] = static_cast<float>(static_cast<double>(steps) / resolution);
        out[1] = out[2] = 0;
    };
    float zero[3], from[3], to[3];
    at(0, zero);
    // The radius ruler spans the whole diameter, from -z2 to z2 steps along x.
    at(-z2, from);
    at(z2, to);
    const int zeroY = ProjectWith(axes, zero).y;
    const RulerStep spacing = RulerSpacing(
        m_bMetric, resolution,
        [&](double inches) {
            const float p[3] = {static_cast<float>(inches), 0, 0};
            return static_cast<double>(std::abs(ProjectWith(axes, p).y - zeroY));
        },
        LabelRoom());
    // The ticks from the axis outwards, on both sides (0 once), of the
    // indices in or near the view on either side.
    const TickRange outwards = VisibleIndices(axes, 0, resolution, spacing, at);
    const TickRange inwards = VisibleIndices(axes, 0, resolution, spacing,
                                             [&](int64_t steps, float out[3]) { at(-steps, out); });
    // Uses the union of the two sides' index ranges, or whichever side is not empty. For example,
    // outwards {0,4} and inwards {0,6} give {0,6}.
    TickRange indices = outwards.first <= outwards.last ? outwards : inwards;
    if (inwards.first <= inwards.last) {
        indices.first = std::min(indices.first, inwards.first);
        indices.last = std::max(indices.last, inwards.last);
    }
    std::vector<RulerTick> ticks;
    for (const RulerTick& tick : RulerTicks(0, z2, resolution, spacing, m_bMetric, indices)) {
        for (const int side : {1, -1}) {
            ticks.push_back({side * tick.steps, tick.value, tick.end});
            // Each tick, and the end mark, is mirrored onto -x with the same label; the tick at
            // the axis is added once.
            if (tick.steps == 0) {
                break;
            }
        }
    }
    DrawRuler(dc, axes, from, to, MarksOf(ticks, spacing, at), clearOfPicture);
}
