// The surface cursor: the surface point under the mouse, its text and the
// reference overlay under the data.
#include "app/selection/SelectScanEx.h"

#include "app/selection/OverlayPen.h"
#include "app/selection/ScanAreaOverlay.h"
#include "app/selection/WorldToPixel.h"
#include "model/ModelPreferences.h"
#include "model/objects/ObjComplex.h"
#include "model/scan/StepConversion.h"
#include "platform/core/resources/NumberText.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr int CURSOR_DOT_SIZE = 3;
// With two levels, each triangle splits into 16 sub-triangles, so each triangle gives 48 samples,
// with shared corners repeated.
constexpr int SUBDIVISION_LEVELS = 2;
// The floor's olive, translucent.
constexpr OverlayColours FLOOR_COLOURS = {{0.50196081f, 0.50196081f, 0.25098041f, 0.2f},
                                          {0.50196081f, 0.50196081f, 0.25098041f, 0.2f}};

// A point of the polygon under the mouse: its pixel and its world position.
struct SurfaceSample {
    POINT pixel;
    float world[3];
};

SurfaceSample Midpoint(const SurfaceSample& a, const SurfaceSample& b) {
    SurfaceSample m;
    // Pixel halves use integer division, truncating toward zero; world halves are exact float
    // averages.
    m.pixel = POINT{(a.pixel.x + b.pixel.x) / 2, (a.pixel.y + b.pixel.y) / 2};
    for (int k = 0; k < 3; ++k) {
        m.world[k] = (a.world[k] + b.world[k]) / 2.0f;
    }
    return m;
}

// Collects the triangles of (a, b, c) subdivided the given number of levels.
void Subdivide(const SurfaceSample& a, const SurfaceSample& b, const SurfaceSample& c, int levels,
               std::vector<SurfaceSample>& out) {
    // Each level splits the triangle into its three corner triangles and the middle one. At the
    // last level their corners are appended, three per triangle. A level count of 0 or less acts
    // like 1.
    const SurfaceSample ab = Midpoint(a, b);
    const SurfaceSample bc = Midpoint(b, c);
    const SurfaceSample ca = Midpoint(c, a);
    const SurfaceSample parts[4][3] = {{a, ab, ca}, {ab, b, bc}, {bc, c, ca}, {ab, bc, ca}};
    for (const auto& t : parts) {
        if (levels <= 1) {
            out.insert(out.end(), {t[0], t[1], t[2]});
        } else {
            Subdivide(t[0], t[1], t[2], levels - 1, out);
        }
    }
}

SurfaceSample SampleOf(CGLViewVertex* vertex, int screenIndex) {
    SurfaceSample s;
    // The pixel is the vertex's projection on the given screen, paired with its 3D position.
    s.pixel = *vertex->GetPixel(screenIndex);
    std::memcpy(s.world, vertex->GetPosition(), sizeof(s.world));
    return s;
}

} // namespace

// No overlay is built here; it appears once Activate or ShowCursor(TRUE) runs.
CSelectScanEx::CSelectScanEx(IGLViewDevice* device, C3DObjComplex* objects)
    : m_pDevice(device), m_pObjects(objects) {}

CSelectScanEx::~CSelectScanEx() {
    RemoveReferenceOverlay();
}

void CSelectScanEx::Activate() {
    m_nMetric = GetModelPreferences().GetUnit();
    m_text.Empty();
    // The unit is read again and the text cleared each time the cursor is activated.
    ShowCursor(TRUE);
}

void CSelectScanEx::ShowCursor(BOOL bOn) {
    // Removing first means repeated calls never stack a second set of overlays. m_bShown lets
    // RestoreCursorOverlays rebuild the same state.
    RemoveReferenceOverlay();
    if (bOn) {
        BuildReferenceOverlay();
    }
    m_bShown = bOn;
}

void CSelectScanEx::BuildReferenceOverlay() {
    VECTORF low, high;
    // When the container reports no bounds, m_min and m_max keep the values they already had.
    if (m_pObjects != nullptr && m_pObjects->GetViewBounds(&low, &high, -1)) {
        const float found[2][3] = {{low.x, low.y, low.z}, {high.x, high.y, high.z}};
        std::memcpy(m_min, found[0], sizeof(m_min));
        std::memcpy(m_max, found[1], sizeof(m_max));
    }
    // Only x and y are widened to include 0, so the floor always covers the origin. For example,
    // bounds x 20 to 80 give a floor from 0 to 80. z is left as found, and the floor lies at the
    // lowest z.
    for (int k = 0; k < 2; ++k) {
        m_min[k] = std::min(m_min[k], 0.0f);
        m_max[k] = std::max(m_max[k], 0.0f);
    }
    const float z = m_min[2];
    IGLViewVertexBufferCtrl* ctrl = m_pDevice->GetVertexBufferCtrl();

    // The origin sphere is set unpickable so that surface hits cannot land on it.
    m_pOriginSphere = ctrl->CreateBuffer(GLVIEW_PRIM_SURFACE, 0, 0);
    m_pOriginSphere->SetPickable(FALSE);
    const tagGLVIEW_SPHERE sphere = {{0, 0, z}, 1.0f, {0, 0, 1}, 10.0f, 10.0f};
    m_pOriginSphere->MakeSphere(&sphere);
    FinishOverlay(ctrl, m_pOriginSphere, OVERLAY_FAINT, false);

    const std::vector<WorldPoint> floor = {{m_min[0], m_min[1], z},
                                           {m_max[0], m_min[1], z},
                                           {m_max[0], m_max[1], z},
                                           {m_min[0], m_max[1], z}};
    // The floor is two polygons with opposite winding, one for each face.
    m_pFloor = InsertOverlay(ctrl, GLVIEW_PRIM_POLYGONS, floor,
                             {{{0, 1, 2, 3}, true}, {{3, 2, 1, 0}, true}}, FLOOR_COLOURS, false);
    m_pFloorOutline = InsertOverlay(ctrl, GLVIEW_PRIM_POLYLINES, floor, {{{0, 1, 2, 3}, true}},
                                    FLOOR_COLOURS, true);
    // The two segments cross at the origin, along x and along y, spanning the floor.
    m_pFloorAxes =
        InsertOverlay(ctrl, GLVIEW_PRIM_SEGMENTS,
                      {{0, m_min[1], z}, {0, m_max[1], z}, {m_min[0], 0, z}, {m_max[0], 0, z}}, {},
                      FLOOR_COLOURS, true);

    m_pHeightAxis = ctrl->CreateBuffer(GLVIEW_PRIM_SEGMENTS, 2, 0);
    const float bottom[3] = {0, 0, z};
    const float top[3] = {0, 0, m_max[2]};
    m_pHeightAxis->SetVertex(0, bottom, nullptr);
    m_pHeightAxis->SetVertex(1, top, nullptr);
    // font and label are zero-initialised and strncpy copies at most size - 1 bytes, so both
    // strings keep a terminating zero.
    tagGLVIEW_FONT_INFO font{};
    font.size = 100;
    std::strncpy(font.faceName, "System", sizeof(font.faceName) - 1);
    // The font added here is released in RemoveReferenceOverlay.
    m_pLabelFont = m_pDevice->AddFont(&font);
    m_pHeightAxis->SetMarkers(TRUE);
    tagGLVIEW_MARKER label{};
    label.kind = 1;
    label.font = m_pLabelFont;
    label.style = tagGLVIEW_TEXT_STYLE{RGB(0, 0, 0), RGB(255, 255, 255), 0, GLVIEW_BK_TRANSPARENT};
    std::strncpy(label.text, "(0,0,0)", sizeof(label.text) - 1);
    m_pHeightAxis->SetVertexMarker(0, &label);
    FinishOverlay(ctrl, m_pHeightAxis, OVERLAY_FAINT, false);
}

void CSelectScanEx::CollectCursorOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const {
    for (IGLViewVertexBuffer* buffer :
         {m_pFloor, m_pFloorOutline, m_pFloorAxes, m_pHeightAxis, m_pOriginSphere}) {
        if (buffer != nullptr) {
            buffers.push_back(buffer);
        }
    }
}

void CSelectScanEx::RestoreCursorOverlays() {
    // The pointers are cleared without removal before the rebuild, so the old buffers are not
    // handed to RemoveOverlay again.
    m_pFloor = m_pFloorOutline = m_pFloorAxes = m_pHeightAxis = m_pOriginSphere = nullptr;
    ShowCursor(m_bShown);
}

void CSelectScanEx::RemoveReferenceOverlay() {
    IGLViewVertexBufferCtrl* ctrl = m_pDevice->GetVertexBufferCtrl();
    for (IGLViewVertexBuffer** buffer :
         {&m_pFloor, &m_pFloorOutline, &m_pFloorAxes, &m_pHeightAxis, &m_pOriginSphere}) {
        RemoveOverlay(ctrl, *buffer);
    }
    // The font is removed only once; the pointer is cleared so a second call skips it.
    if (m_pLabelFont != nullptr) {
        m_pDevice->RemoveFont(m_pLabelFont);
        m_pLabelFont = nullptr;
    }
}

IGLViewVertexBuffer* CSelectScanEx::FindSurfacePoint(const POINT* pt, int screenIndex,
                                                     float out[3]) {
    IGLViewVertexBuffer* buffer = nullptr;
    CGLViewIndex* polygon = m_pDevice->HitPolygon(pt, &buffer, TRUE);
    // A miss, or a polygon of fewer than three vertices, returns null and leaves out untouched.
    if (polygon == nullptr || polygon->GetCount() < 3) {
        return nullptr;
    }
    std::vector<SurfaceSample> samples;
    SurfaceSample v[4] = {};
    // A polygon with more than four vertices contributes only its first four. A quad is split into
    // the triangles (0, 1, 2) and (2, 3, 0).
    const int corners = std::min(polygon->GetCount(), 4);
    for (int k = 0; k < corners; ++k) {
        v[k] = SampleOf(polygon->GetVertex(k), screenIndex);
    }
    Subdivide(v[0], v[1], v[2], SUBDIVISION_LEVELS, samples);
    if (corners > 3) {
        Subdivide(v[2], v[3], v[0], SUBDIVISION_LEVELS, samples);
    }
    const SurfaceSample* best = nullptr;
    // The squared pixel distance is computed in long long, so the squares cannot overflow int. On
    // a tie the earlier sample wins. The result is the nearest sample's world position, not an
    // exact intersection.
    long long bestDistance = LLONG_MAX;
    for (const SurfaceSample& s : samples) {
        const long long dx = s.pixel.x - pt->x;
        const long long dy = s.pixel.y - pt->y;
        const long long distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &s;
        }
    }
    // best is never null here, because samples always holds at least 48 entries.
    std::memcpy(out, best->world, sizeof(best->world));
    return buffer;
}

void CSelectScanEx::SetText(const float* world) {
    // A null position clears the text.
    if (world == nullptr) {
        m_text.Empty();
        return;
    }
    m_nMetric = GetModelPreferences().GetUnit();
    // The height is shown above the floor (m_min[2]), not as the raw world z. For example, world
    // (10, 20, 35) with the floor at -5 shows 10, 20 and 40, with two decimals in millimetres.
    const float dz = world[2] - m_min[2];
    CString numbers;
    if (m_nMetric != 0) {
        const double values[] = {world[0], world[1], dz};
        numbers = FormatDecimalList(values, 3, 2);
    } else {
        const double values[] = {world[0] * INCH_PER_MM, world[1] * INCH_PER_MM, dz * INCH_PER_MM};
        numbers = FormatDecimalList(values, 3, 3);
    }
    AfxFormatString2(m_text, IDS_COORDINATES_IN_UNIT, numbers,
                     LoadStringResource(m_nMetric != 0 ? IDS_UNIT_MM : IDS_UNIT_INCH));
}

void CSelectScanEx::OnMouseMove(int x, int y, C3DTransform*, int screenIndex) {
    const POINT pt{x, y};
    float world[3];
    // A miss keeps the last cursor position and text.
    if (FindSurfacePoint(&pt, screenIndex, world) != nullptr) {
        std::memcpy(m_cursor, world, sizeof(m_cursor));
        SetText(m_cursor);
    }
}

void CSelectScanEx::Draw(IGLViewDrawEngine2D* engine, int, C3DTransform* transform) {
    POINT pixel;
    // The screen index is ignored, and the cursor's world position is reprojected with the current
    // transform on every draw.
    WorldToPixel(transform, m_cursor, &pixel);
    engine->DotAt(&pixel, SELECT_TOOL_COLOUR, CURSOR_DOT_SIZE);
}
