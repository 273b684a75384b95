/*
 * Draws and drives the 3D scan-area view. Init builds each area object's vertices, fits the
 * camera's window (orthoLeft to orthoTop) to the areas' bounds, and sets up a second transform for
 * the axis symbol. Each later change of the camera is followed by TransformAreas, which reprojects
 * the areas' vertices, and by a repaint. The mouse handlers let the base class have the event
 * first, then rotate, pan or zoom by m_nMouseMode. ShiftWindow and ZoomBy change both transforms
 * together, and zoom is measured against m_fFitHeight, the window height of the last fit. Several
 * methods use m_pTransform unchecked, so Init must run first.
 */
#include "drivers/framework/view/ViewScreen3D.h"

#include "drivers/framework/view/ViewCursors.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/framework/view/rulers/RulerLabels.h"
#include "drivers/framework/view/rulers/RulerTicks.h"
#include "platform/core/Exceptions.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/ZeroTest.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Wnd.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

// Pixels between the view and the camera's viewport on every side.
constexpr int kViewportInset = 10;
// Distance of the eye from the areas' centre, in diagonals of their bounds.
constexpr float kEyeDistance = 5.0f;
// Near distance of the camera; Init derives the far distance from the eye's height above the
// centre.
constexpr float kNear = 0.1f;
// Extent given to bounds that have none (a single point), in model units.
constexpr float kLeastExtent = 1.0f;
// The axis symbol: its origin's distance from the view's lower left corner
// and the length of each axis, in pixels.
constexpr int kAxesInset = 25;
constexpr double kAxisLength = 20.0;
// FitView's extra zoom and leftward shift in pixels for the top view; a factor below 1 widens the
// window rather than narrowing it.
constexpr float kTopViewZoom = 0.9f;
constexpr int kTopViewShift = 15;
// The factor of one wheel step with a negative delta; being below 1, it widens the window.
constexpr float kWheelZoomOut = 0.90909f;

// The direction of an axis in the axis transform's world, the colour of its line and letter, and
// the letter. DrawAxes finds a laid-out line's style again by its letter.
struct AxisStyle {
    float direction[3];
    COLORREF colour;
    const char* label;
};
constexpr AxisStyle kAxes[] = {
    {{1, 0, 0}, RGB(255, 0, 0), "X"},
    {{0, 1, 0}, RGB(0, 255, 0), "Y"},
    {{0, 0, 1}, RGB(0, 0, 255), "Z"},
};

// World point to normalised device coordinates, then to the pixel of the transform's viewport.
POINT Project(const C3DTransform& transform, const float world[3]) {
    float ndc[3];
    transform.WorldToNDC(world, ndc, nullptr);
    POINT pixel;
    transform.NDCToPixel(ndc, &pixel);
    return pixel;
}

// The window [left, right] x [bottom, top] widened about its centre to the
// aspect (width / height), or to a square of the least extent when it has
// no extent at all.
void WidenToAspect(float& left, float& right, float& bottom, float& top, float aspect) {
    float width = right - left;
    float height = top - bottom;
    // A zero extent on both sides becomes a square of kLeastExtent about the centre. A line, with
    // one side zero, needs no such step, because the aspect step below widens the zero side.
    if (!PassesZeroTest(width) && !PassesZeroTest(height)) {
        width = height = kLeastExtent;
        const float cx = (left + right) / 2;
        const float cy = (bottom + top) / 2;
        left = cx - width / 2;
        right = cx + width / 2;
        bottom = cy - height / 2;
        top = cy + height / 2;
    }
    // The window is widened on its shorter side and never narrowed. For example, width 4, height 2
    // and aspect 1.5: 4 > 3, so the height becomes 4 / 1.5 = 2.67 about the same centre. With
    // width 2, height 2 and aspect 1.5, the width becomes 3 instead.
    if (width > height * aspect) {
        const float cy = (bottom + top) / 2;
        const float h = width / aspect;
        bottom = cy - h / 2;
        top = cy + h / 2;
    } else {
        const float cx = (left + right) / 2;
        const float w = height * aspect;
        left = cx - w / 2;
        right = cx + w / 2;
    }
}

// The colour most pixels of the rectangle show (the first of equals).
COLORREF PrevailingColour(const CDC& dc, const CRect& rect) {
    // Counts are kept in first-seen order with a linear search per pixel, so max_element, which
    // returns the first of equal counts, picks the earliest-seen colour. An empty rectangle gives
    // white.
    std::vector<std::pair<COLORREF, int>> counts;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF colour = dc.GetPixel(x, y);
            auto found = std::find_if(counts.begin(), counts.end(),
                                      [colour](const auto& c) { return c.first == colour; });
            if (found == counts.end()) {
                counts.emplace_back(colour, 1);
            } else {
                ++found->second;
            }
        }
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most != counts.end() ? most->first : RGB(255, 255, 255);
}

// Only sets the four window fields; callers run Update on the transform afterwards.
void SetWindow(tagGLVIEW_CAMERA& camera, float left, float right, float bottom, float top) {
    camera.orthoLeft = left;
    camera.orthoRight = right;
    camera.orthoBottom = bottom;
    camera.orthoTop = top;
}

} // namespace

CViewScreen3D::CViewScreen3D(CWnd* dlg) : CViewScreenBase(dlg) {}

CViewScreen3D::~CViewScreen3D() = default;

C3DTransform* CViewScreen3D::GetTransform() const {
    return m_pTransform.get();
}

C3DTransform* CViewScreen3D::GetAxisTransform() const {
    return m_pAxisTransform.get();
}

// Null for an area that is not a CAreaObject3D; every caller skips such areas.
CAreaObject3D* CViewScreen3D::Area3D(int index) const {
    return dynamic_cast<CAreaObject3D*>(m_aAreas.GetAt(index));
}

// Paints the whole view white, in the DC's own coordinates from (0, 0), and restores the DC's pen
// and brush.
void CViewScreen3D::Draw(CDC* dc) {
    CGdiObject* oldPen = dc->SelectStockObject(WHITE_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    dc->Rectangle(0, 0, m_rcView.Width(), m_rcView.Height());
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// This override draws the axis symbol and nothing else.
void CViewScreen3D::DrawAreas(CDC* dc) {
    DrawAxes(dc);
}

// Rebuilds m_AxisLayout from the axis transform. It projects the origin and each unit axis, then
// scales each projected direction to kAxisLength pixels from a fixed origin 25 pixels in from the
// lower left corner. For example, a tip 30 pixels right of and 40 pixels above the centre (dx 30,
// dy -40, length 50) ends 12 right and 16 up from the origin. Before Init, only bounds is set.
void CViewScreen3D::LayOutAxes() {
    m_AxisLayout = RulerLayout{CRect(0, 0, m_rcView.Width(), m_rcView.Height()), {}, {}};
    if (m_pAxisTransform == nullptr) {
        return;
    }
    const float zero[3] = {0, 0, 0};
    const POINT centre = Project(*m_pAxisTransform, zero);
    const POINT origin{kAxesInset, m_rcView.Height() - kAxesInset};
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* oldFont = measure.SelectObject(&m_Font);
    for (const AxisStyle& axis : kAxes) {
        const POINT tip = Project(*m_pAxisTransform, axis.direction);
        const double dx = tip.x - centre.x;
        const double dy = tip.y - centre.y;
        const double length = std::hypot(dx, dy);
        // A skipped axis drops both its line and its letter, so lines and labels keep equal counts
        // and matching indices, which DrawAxes relies on.
        if (!PassesZeroTest(length)) {
            continue; // the axis points at the viewer
        }
        const POINT end{origin.x + static_cast<LONG>(dx * kAxisLength / length),
                        origin.y + static_cast<LONG>(dy * kAxisLength / length)};
        m_AxisLayout.lines.push_back({origin, end});
        // The letter's cell: centred on the line's end, its bottom there.
        const CSize size = measure.GetTextExtent(axis.label);
        // The right edge is set on the next line, from the left edge and the text width.
        CRect cell(end.x - size.cx / 2, end.y - size.cy, 0, end.y);
        cell.right = cell.left + size.cx;
        m_AxisLayout.labels.push_back({cell, axis.label, end});
    }
    measure.SelectObject(oldFont);
}

// Lays the symbol out afresh, so the ruler labels keep clear of the symbol the current axis camera
// gives.
void CViewScreen3D::AvoidAxes(CRulerLabels& labels) {
    LayOutAxes();
    for (const RulerLine& line : m_AxisLayout.lines) {
        labels.AvoidLine(line.from, line.to);
    }
    for (const RulerLabel& letter : m_AxisLayout.labels) {
        labels.Avoid(letter.rect);
    }
}

// Lays the symbol out again before drawing, so it follows the current axis camera. The DC's
// alignment, background mode, text colour and font are all restored at the end.
void CViewScreen3D::DrawAxes(CDC* dc) {
    LayOutAxes();
    const UINT oldAlign = dc->SetTextAlign(TA_TOP | TA_LEFT);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    CFont* oldFont = dc->SelectObject(&m_Font);
    for (size_t i = 0; i < m_AxisLayout.lines.size(); ++i) {
        const RulerLine& line = m_AxisLayout.lines[i];
        const RulerLabel& letter = m_AxisLayout.labels[i];
        // Each label's text is one of kAxes' letters, so the search always finds a style.
        const AxisStyle& axis =
            *std::find_if(std::begin(kAxes), std::end(kAxes),
                          [&](const AxisStyle& a) { return letter.text == a.label; });
        CPen pen(PS_SOLID, 0, axis.colour);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->MoveTo(line.from);
        dc->LineTo(line.to);
        dc->SelectObject(oldPen);
        CRect shown;
        // The letter's cell, clipped to the view, is filled with the colour most of its pixels
        // already show, so lines under the letter are hidden without a box of a different colour.
        if (shown.IntersectRect(letter.rect, m_AxisLayout.bounds)) {
            dc->FillSolidRect(&shown, PrevailingColour(*dc, shown));
        }
        dc->SetTextColor(axis.colour);
        dc->TextOut(letter.rect.left, letter.rect.top, axis.label);
    }
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
}

BOOL CViewScreen3D::Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param,
                         LPCTSTR firmware, BOOL metric) {
    // An allocation failure is reported and Init returns 0 before the base class is set up.
    try {
        m_pTransform = std::make_unique<C3DSoftTransform>();
        m_pAxisTransform = std::make_unique<C3DSoftTransform>();
    } catch (const std::bad_alloc&) {
        CMemoryException memory(FALSE);
        memory.ReportError();
        return 0;
    }
    CViewScreenBase::Init(picture, modeInfo, param, firmware, metric);

    const BOOL rescan =
        param != nullptr && param->GetParam() != nullptr ? param->GetParam()->bRescan : 0;
    for (int i = 0; i < GetAreaCount(); ++i) {
        CAreaObject3D* object = Area3D(i);
        const tagSCAN_AREA* area = object != nullptr ? object->GetArea() : nullptr;
        if (area == nullptr) {
            continue;
        }
        // The four builds run in this order for each area, and any failure ends Init with 0. Areas
        // without a 3D object or a scan area are skipped.
        if (!object->BuildTableVertices(modeInfo, area) ||
            !object->BuildAreaVertices(modeInfo, area, rescan) ||
            !object->ClearOutline(modeInfo, area) || !object->BuildExtraVertices(modeInfo, area)) {
            return 0;
        }
    }
    float a[3], b[3];
    // With no area giving bounds there is nothing to fit, and Init fails.
    if (!GetModelBounds(a, b)) {
        return 0;
    }

    // Zero-initialised, so eye and target stand on the z axis (x and y 0), and only z and up[1]
    // are set below.
    tagGLVIEW_CAMERA camera{};
    const float centreZ = (a[2] + b[2]) / 2;
    const float diagonal[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float distance = static_cast<float>(Length3(diagonal));
    // A single point has a zero diagonal; kLeastExtent stands in so that the eye and far distance
    // are not zero.
    if (!PassesZeroTest(distance)) {
        distance = kLeastExtent;
    }
    camera.eye[2] = centreZ + kEyeDistance * distance;
    camera.target[2] = centreZ;
    camera.up[1] = 1;
    camera.zNear = kNear;
    // The far distance is five times the eye's height, so 25 diagonals. For example, a diagonal of
    // 2 puts the eye 10 above the centre and the far distance at 50.
    camera.zFar = kEyeDistance * (camera.eye[2] - camera.target[2]);
    // Inset by 10 pixels on each side and at least one pixel. For example, a 400 x 300 view gives
    // the viewport (10, 10, 390, 290).
    const int width = std::max(m_rcView.Width() - 2 * kViewportInset, 1);
    const int height = std::max(m_rcView.Height() - 2 * kViewportInset, 1);
    camera.viewport =
        RECT{kViewportInset, kViewportInset, kViewportInset + width, kViewportInset + height};
    camera.projection = 0;
    camera.fovy = m_pTransform->GetCamera()->fovy; // the default field of view
    // Width and height are counted inclusive of both edges, as PixelDelta counts them. For the
    // example viewport that is 381 / 281.
    const float aspect = static_cast<float>(width + 1) / static_cast<float>(height + 1);
    camera.aspect = aspect;
    float left = a[0], right = b[0], bottom = a[1], top = b[1];
    WidenToAspect(left, right, bottom, top, aspect);
    SetWindow(camera, left, right, bottom, top);
    // The fitted window's height is the reference for GetZoom: zoom 1 until the window changes.
    m_fFitHeight = top - bottom;
    std::copy(camera.eye, camera.eye + 3, m_ptEye0);
    std::copy(camera.up, camera.up + 3, m_vUp0);

    m_pTransform->Setup(&camera, 0, 0, 0);
    m_pTransform->Update();
    // The axis transform first takes the main camera and window. Its own fixed angles then replace
    // the orientation, with the extra rotation cleared.
    m_pAxisTransform->CopyStateFrom(*m_pTransform);
    const float axisAngles[3] = {0, 0, -90};
    m_pAxisTransform->SetAngles(axisAngles);
    m_pAxisTransform->ResetExtraRotation();
    m_pAxisTransform->UpdateFromAngles();
    // The vertices are projected with the new camera before the first paint.
    TransformAreas(m_pTransform.get());
    m_Font.CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    return 1;
}

// Only the areas' own vertices are rebuilt and reprojected, for indices present in both the view
// and param. This step is skipped before Init or without param, and a failed build returns 0
// without calling the base class.
BOOL CViewScreen3D::UpdateAreas(CScanParam* param, int selected) {
    if (m_pTransform != nullptr && param != nullptr) {
        const BOOL rescan = param->GetParam() != nullptr ? param->GetParam()->bRescan : 0;
        for (int i = 0; i < GetAreaCount() && i < param->GetAreaCount(); ++i) {
            CAreaObject3D* object = Area3D(i);
            if (object == nullptr) {
                continue;
            }
            if (!object->BuildAreaVertices(m_pModeInfo, param->GetArea(i), rescan)) {
                return 0;
            }
            object->TransformVertices(m_pTransform.get());
        }
    }
    return CViewScreenBase::UpdateAreas(param, selected);
}

void CViewScreen3D::TransformAreas(C3DTransform* transform) {
    for (int i = 0; i < GetAreaCount(); ++i) {
        if (CAreaObject3D* object = Area3D(i)) {
            object->TransformVertices(transform);
        }
    }
}

// The last argument is TRUE until some object has reported bounds, so the first reporting object
// sets min and max and later ones add to them. The result is TRUE if any object reported.
BOOL CViewScreen3D::GetModelBounds(float min[3], float max[3]) {
    BOOL found = FALSE;
    for (int i = 0; i < GetAreaCount(); ++i) {
        if (CAreaObject3D* object = Area3D(i)) {
            found |= object->GetModelBounds(m_pTransform.get(), min, max, !found);
        }
    }
    return found;
}

BOOL CViewScreen3D::GetViewBounds(float min[3], float max[3]) {
    BOOL found = FALSE;
    for (int i = 0; i < GetAreaCount(); ++i) {
        if (CAreaObject3D* object = Area3D(i)) {
            found |= object->GetViewBounds(m_pTransform.get(), min, max, !found);
        }
    }
    return found;
}

// The pixel the camera's zoom keeps in place: the middle of its viewport.
POINT CViewScreen3D::ViewCentre() const {
    if (m_pTransform == nullptr) {
        return POINT{m_rcView.Width() / 2, m_rcView.Height() / 2};
    }
    const float middle[3] = {0, 0, 0};
    POINT centre;
    m_pTransform->NDCToPixel(middle, &centre);
    return centre;
}

// Moves the main window by an eye-space offset, then copies the whole main window onto the axis
// camera, so both show the same window.
void CViewScreen3D::ShiftWindow(float dx, float dy) {
    tagGLVIEW_CAMERA& camera = *m_pTransform->GetCamera();
    SetWindow(camera, camera.orthoLeft + dx, camera.orthoRight + dx, camera.orthoBottom + dy,
              camera.orthoTop + dy);
    m_pTransform->Update();
    tagGLVIEW_CAMERA& axis = *m_pAxisTransform->GetCamera();
    SetWindow(axis, camera.orthoLeft, camera.orthoRight, camera.orthoBottom, camera.orthoTop);
    m_pAxisTransform->Update();
}

// Maps a pixel through its NDC to eye space within the window, as centre plus NDC times half the
// extent. For example, a window of [-2, 2] x [0, 3] at NDC (0.5, -1) gives (1, 0).
void CViewScreen3D::EyePointAt(POINT pt, float eye[2]) const {
    float ndc[3];
    m_pTransform->PixelToNDC(&pt, 0, ndc);
    const tagGLVIEW_CAMERA& camera = *m_pTransform->GetCamera();
    eye[0] = (camera.orthoLeft + camera.orthoRight) / 2 +
             ndc[0] * (camera.orthoRight - camera.orthoLeft) / 2;
    eye[1] = (camera.orthoBottom + camera.orthoTop) / 2 +
             ndc[1] * (camera.orthoTop - camera.orthoBottom) / 2;
}

// The window moves opposite to the pointer's eye-space move, so the content follows the pointer.
void CViewScreen3D::PanPixels(POINT from, POINT to) {
    float delta[3];
    m_pTransform->PixelDeltaToEye(&from, &to, delta);
    ShiftWindow(-delta[0], -delta[1]);
}

// A window half the fitted height gives 2. Before a fit, or with an empty window, the zoom is 1.
float CViewScreen3D::GetZoom() const {
    const tagGLVIEW_CAMERA& camera = *m_pTransform->GetCamera();
    const float height = camera.orthoTop - camera.orthoBottom;
    return height > 0 && m_fFitHeight > 0 ? m_fFitHeight / height : 1.0f;
}

float CViewScreen3D::MostZoomIn() const {
    return MOST_ZOOM_IN;
}

// NDC differences times half the inclusive viewport size, in pixels; y is negated because pixel y
// grows downward.
void CViewScreen3D::PixelDelta(const C3DTransform& transform, const float from[3],
                               const float to[3], double delta[2]) {
    float a[3], b[3];
    transform.WorldToNDC(from, a, nullptr);
    transform.WorldToNDC(to, b, nullptr);
    const RECT& viewport = *transform.GetViewport();
    delta[0] = (static_cast<double>(b[0]) - a[0]) * (viewport.right - viewport.left + 1) * 0.5;
    delta[1] = -(static_cast<double>(b[1]) - a[1]) * (viewport.bottom - viewport.top + 1) * 0.5;
}

// The zoom at which the longest gap between ticks of the finest ruler step would span
// kFinestTickGapOfView of the view's shorter side. For example, a 250-step gap at resolution 1000
// is 0.25 inch; at 8 pixels an inch that is 2 pixels. With zoom 1 and a 300-pixel side, the limit
// is 150 times kFinestTickGapOfView, clamped to 1 through MOST_ZOOM_IN.
float CViewScreen3D::RulerZoomLimit(const C3DTransform& transform, const float inch[3],
                                    const RulerStepTable& table, int resolution) const {
    resolution = std::max(resolution, 1);
    const RulerStep finest = FinestRulerStep(table, resolution);
    const int64_t gap = LongestTickGap(MachineStepsOf(finest.inches, resolution));
    // The pixels of the gap now, from an inch's pixels (fractional: the
    // fitted view may show an inch in a few).
    const float origin[3] = {0, 0, 0};
    double inchPixels[2];
    PixelDelta(transform, origin, inch, inchPixels);
    const double gapPixels =
        std::hypot(inchPixels[0], inchPixels[1]) * static_cast<double>(gap) / resolution;
    // A zero or NaN gap, such as from a degenerate projection, allows the most zoom in.
    if (!(gapPixels > 0)) {
        return MOST_ZOOM_IN;
    }
    const double shorter = std::min(m_rcView.Width(), m_rcView.Height());
    const double zoom = GetZoom() * shorter * kFinestTickGapOfView / gapPixels;
    return static_cast<float>(std::clamp(zoom, 1.0, static_cast<double>(MOST_ZOOM_IN)));
}

float CViewScreen3D::LimitedZoom(float factor) const {
    if (m_fFitHeight <= 0 || !(factor > 0)) {
        return factor;
    }
    // The zoom made keeps the zoom from the fitted view within the limits;
    // a view already past a limit is not taken further past it.
    const float zoom = GetZoom();
    // For example, at zoom 2 with MostZoomIn 8, the factor is capped at 4. At zoom 10 the cap is
    // 1, so the view can zoom out but not further in.
    const float most = std::max(MostZoomIn() / zoom, 1.0f);
    const float least = std::min(1.0f / (MOST_ZOOM_OUT * zoom), 1.0f);
    return std::clamp(factor, least, most);
}

// The same limited factor goes to both transforms, keeping their windows in step.
void CViewScreen3D::ZoomBy(float factor) {
    factor = LimitedZoom(factor);
    m_pTransform->Zoom(factor);
    m_pAxisTransform->Zoom(factor);
}

// Zooming scales the window about its centre; the window is then moved so
// that the eye-space point under pt comes back under it.
void CViewScreen3D::ZoomAbout(POINT pt, float factor) {
    float eye[2];
    EyePointAt(pt, eye);
    const tagGLVIEW_CAMERA& camera = *m_pTransform->GetCamera();
    // Height and centre are copied before ZoomBy, because camera refers to the transform's live
    // camera, which the zoom changes. For example, with height 4, centre 0 and the point at 2, a
    // factor of 2 gives kept 0.5 and a shift of 1. The point then lies again at the window's edge.
    const float height = camera.orthoTop - camera.orthoBottom;
    const float cx = (camera.orthoLeft + camera.orthoRight) / 2;
    const float cy = (camera.orthoBottom + camera.orthoTop) / 2;
    ZoomBy(factor);
    const float kept = (camera.orthoTop - camera.orthoBottom) / height; // 1 / the zoom done
    ShiftWindow((eye[0] - cx) * (1 - kept), (eye[1] - cy) * (1 - kept));
}

BOOL CViewScreen3D::FitView() {
    if (m_pTransform == nullptr) {
        return 0;
    }
    // Pan and target go back to their base, but the angles are kept, so a fit keeps the current
    // rotation.
    float* pan = m_pTransform->GetPan();
    std::fill(pan, pan + 3, 0.0f);
    m_pTransform->SetTarget(m_pTransform->GetBaseTarget());
    m_pTransform->UpdateFromAngles();
    float min[3], max[3];
    if (!GetViewBounds(min, max)) {
        return 0;
    }
    tagGLVIEW_CAMERA& camera = *m_pTransform->GetCamera();
    const RECT& viewport = camera.viewport;
    const int height = viewport.bottom - viewport.top;
    const float aspect =
        height > 0 ? static_cast<float>(viewport.right - viewport.left) / static_cast<float>(height)
                   : 1.0f;
    float left = min[0], right = max[0], bottom = min[1], top = max[1];
    // This aspect counts the viewport without the inclusive pixel that Init adds.
    WidenToAspect(left, right, bottom, top, aspect > 0 ? aspect : 1.0f);
    SetWindow(camera, left, right, bottom, top);
    m_pTransform->Update();
    // A new fit resets the zoom reference, so GetZoom is 1 right after a fit.
    m_fFitHeight = top - bottom;
    if (m_bTopView) {
        // These Zoom calls go straight to the transforms, without LimitedZoom.
        m_pTransform->Zoom(kTopViewZoom);
        m_pAxisTransform->Zoom(kTopViewZoom);
        const POINT target = Project(*m_pTransform, camera.target);
        PanPixels(target, POINT{target.x - kTopViewShift, target.y});
    }
    TransformAreas(m_pTransform.get());
    return 1;
}

// Only stored; it takes effect at the next FitView.
void CViewScreen3D::SetTopView(BOOL top) {
    m_bTopView = top;
}

int CViewScreen3D::OnLButtonDown(UINT flags, POINT pt, int* changed) {
    // The mode is saved so that a shift-drag's switch to panning lasts for that one drag;
    // OnLButtonUp restores it.
    m_nSavedMouseMode = m_nMouseMode;
    if (CViewScreenBase::OnLButtonDown(flags, pt, changed)) {
        return 1;
    }
    // A drag starts only inside the view and only if the base class did not take the press.
    if (IsInView(pt)) {
        m_ptLast = m_ptDragStart = pt;
        m_bDragging = 1;
        if (flags & MK_SHIFT) {
            m_nMouseMode = VIEW3D_MOVE;
        }
    }
    return 0;
}

int CViewScreen3D::OnMouseMove(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) {
    if (CViewScreenBase::OnMouseMove(flags, pt, ui, changed)) {
        return 1;
    }
    if (!m_bDragging || m_pTransform == nullptr || CPoint(pt) == m_ptLast) {
        return 0;
    }
    switch (m_nMouseMode) {
    case VIEW3D_ROTATE:
        Rotate(m_pTransform.get(), &m_ptLast, &pt);
        break;
    case VIEW3D_MOVE:
        PanPixels(m_ptLast, pt);
        break;
    case VIEW3D_ZOOM:
        // The zoom drag only shows the rubber band; the camera changes when the button is
        // released.
        TrackRubberBand(m_ptDragStart, pt);
        return 0;
    default:
        return 0;
    }
    // After a rotation or pan, the vertices are reprojected and the point is kept for the next
    // move's delta.
    TransformAreas(m_pTransform.get());
    m_ptLast = pt;
    Invalidate();
    return 1;
}

int CViewScreen3D::OnLButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) {
    // The base class always sees the release, and its result is ignored.
    CViewScreenBase::OnLButtonUp(flags, pt, ui, changed);
    if (m_nMouseMode == VIEW3D_ZOOM && m_bDragging && m_pTransform != nullptr && IsInView(pt)) {
        CRect band(m_ptDragStart.x, m_ptDragStart.y, pt.x, pt.y);
        // Normalised so that dragging up or left works too. A band with zero width or height
        // counts as a click, which also keeps the division below from using a zero size.
        band.NormalizeRect();
        if (band.IsRectEmpty()) {
            ZoomAbout(pt, CLICK_ZOOM);
        } else {
            // The rectangle's centre to the middle of the view, then the zoom.
            float eye[2];
            EyePointAt(band.CenterPoint(), eye);
            const tagGLVIEW_CAMERA& camera = *m_pTransform->GetCamera();
            ShiftWindow(eye[0] - (camera.orthoLeft + camera.orthoRight) / 2,
                        eye[1] - (camera.orthoBottom + camera.orthoTop) / 2);
            // The smaller ratio makes the whole band fit. For example, a 400 x 300 view and a 100
            // x 50 band give min(4, 6) = 4.
            ZoomBy(std::min(static_cast<float>(m_rcView.Width()) / static_cast<float>(band.Width()),
                            static_cast<float>(m_rcView.Height()) /
                                static_cast<float>(band.Height())));
        }
        TransformAreas(m_pTransform.get());
        Invalidate();
    }
    m_bDragging = 0;
    m_nMouseMode = m_nSavedMouseMode;
    return 0;
}

void CViewScreen3D::OnRButtonUp(UINT, POINT pt, CScanParamUIBase*, int*) {
    // Right-click zooms only in zoom mode, and only inside the view.
    if (m_nMouseMode != VIEW3D_ZOOM || m_pTransform == nullptr || !IsInView(pt)) {
        return;
    }
    ZoomAbout(pt, RIGHT_CLICK_ZOOM);
    TransformAreas(m_pTransform.get());
    Invalidate();
}

BOOL CViewScreen3D::OnMouseWheel(UINT, short delta, POINT screenPt) {
    if (m_pTransform == nullptr || delta == 0) {
        return FALSE;
    }
    POINT pt = screenPt;
    // The wheel arrives in screen coordinates; m_rcView is in the dialog's client coordinates.
    m_pDlg->ScreenToClient(&pt);
    if (!m_rcView.PtInRect(pt)) {
        return FALSE;
    }
    // One step per message, whatever the delta's size.
    ZoomBy(delta > 0 ? WHEEL_ZOOM : kWheelZoomOut);
    TransformAreas(m_pTransform.get());
    Invalidate();
    return TRUE;
}

BOOL CViewScreen3D::OnSetCursor(POINT pt, UINT hitTest) {
    if (CViewScreenBase::OnSetCursor(pt, hitTest)) {
        return TRUE;
    }
    if (!m_bDragging && !IsInView(pt)) {
        return FALSE;
    }
    // The library's cursor of the mode (rotate, move, zoom).
    static const struct {
        UINT resourceId;
        int standardId;
    } kCursors[] = {{IDC_CURSOR_TURN, IDC_HAND},
                    {IDC_CURSOR_MOVE_3D, IDC_SIZEALL},
                    {IDC_CURSOR_ZOOM, IDC_CROSS}};
    // A mode below 0 takes the first entry and one above 2 the last, so the index stays in the
    // table. A missing library cursor falls back to the standard one.
    const auto& cursor = kCursors[std::clamp(m_nMouseMode, 0, 2)];
    SetCursor(LoadViewCursor(cursor.resourceId, cursor.standardId));
    return TRUE;
}
