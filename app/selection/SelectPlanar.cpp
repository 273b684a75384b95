// The plane scan-area tool: boxes dragged on the orthographic view of a
// turntable position, and their overlays.
#include "app/selection/SelectPlanar.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "app/selection/OverlayPen.h"
#include "app/selection/ScanAreaOverlay.h"
#include "app/selection/WorldToPixel.h"
#include "platform/geometry/3DTransform.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine2D.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Projection types passed to the active screen: orthographic while the tool is on, perspective
// when it is off.
constexpr int PROJECTION_ORTHOGRAPHIC = 0;
constexpr int PROJECTION_PERSPECTIVE = 1;

// ceil(a * b / c) in wide integers, truncated to int; 0 for c = 0.
int ScaledCeiling(int a, int b, int c) {
    if (c == 0) {
        return 0;
    }
    // The product is formed in 64 bits before dividing, so 50000 * 40000 does not overflow int.
    // ceil rounds upwards, so -2.5 becomes -2.
    const double v = std::ceil(static_cast<double>(static_cast<int64_t>(a) * b) / c);
    // Clamping to the int range keeps the conversion back to int defined.
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

CSelectPlanar::CSelectPlanar(IGLViewDevice* device) : CSelect(device) {}

CSelectPlanar::~CSelectPlanar() {
    // Named explicitly: the destructor returns the screen to perspective through this class's
    // SetOption, then removes every area's overlays from the device.
    CSelectPlanar::SetOption(FALSE);
    RemovePlanarAreas();
}

BOOL CSelectPlanar::SetModeRecord(const tagSCANMODEINFO* pMode) {
    // Only SCANMODEINFO_BASE_SIZE bytes are copied into a value-initialised record. A mode without
    // plane geometry is dropped, and the previously stored mode stays.
    auto copy = std::make_unique<tagSCANMODEINFO>();
    std::memcpy(copy.get(), pMode, SCANMODEINFO_BASE_SIZE);
    if (!HasPlaneGeometry(*copy)) {
        return FALSE;
    }
    m_pMode = std::move(copy);
    return TRUE;
}

void CSelectPlanar::SetOption(BOOL bOn) {
    m_bEnabled = bOn;
    // The projection is switched only when there is an active screen; m_bEnabled is set either
    // way.
    IGLViewScreen* screen = m_pDevice->GetScreenCtrl()->GetActiveScreen();
    if (screen != nullptr) {
        screen->SetProjectionType(bOn ? PROJECTION_ORTHOGRAPHIC : PROJECTION_PERSPECTIVE);
    }
}

void CSelectPlanar::RawToWorld(const int raw[3], float world[3], int nSurface) const {
    PlaneRawToWorld(*m_pMode, raw, world, nSurface);
}

void CSelectPlanar::RawToPixel(const int raw[3], POINT* pt, int nSurface,
                               C3DTransform* transform) const {
    float world[3] = {};
    RawToWorld(raw, world, nSurface);
    WorldToPixel(transform, world, pt);
}

int CSelectPlanar::PixelToRaw(const POINT* pt, int raw[3], C3DTransform* transform) const {
    const int32_t* clip = m_pMode->HardClip;
    // The scales are taken on the plane of depth 0: the far corner of the
    // hard clip would add its depth to the pixels as soon as the camera
    // does not face the turntable position squarely (a deep clip seen a few
    // degrees off made boxes several times too narrow).
    const int origin[3] = {0, 0, 0};
    const int xLimit[3] = {clip[3], 0, 0};
    const int yLimit[3] = {0, clip[4], 0};
    POINT p0{}, px{}, py{};
    RawToPixel(origin, &p0, m_nSurface, transform);
    RawToPixel(xLimit, &px, m_nSurface, transform);
    RawToPixel(yLimit, &py, m_nSurface, transform);
    // With the origin at pixel x 100, clip[3] = 1000 at pixel x 300 and a click at x 150, raw x =
    // ceil(50 * 1000 / 200) = 250.
    raw[0] = ScaledCeiling(pt->x - p0.x, clip[3], px.x - p0.x);
    // Pixel y grows downwards, so both differences are taken from p0, keeping raw y rising upwards
    // on the screen.
    raw[1] = ScaledCeiling(p0.y - pt->y, clip[4], p0.y - py.y);
    // Depth is left at 0 for the caller to set, and the point is clamped into the hard clip.
    raw[2] = 0;
    ClampToHardClip(*m_pMode, raw);
    return 1;
}

void CSelectPlanar::SetCorner(int x, int y, int z, POINT& pixel, int raw[3], float world[3],
                              C3DTransform* transform) {
    pixel = POINT{x, y};
    PixelToRaw(&pixel, raw, transform);
    // The caller's depth replaces the 0 before the world point is computed, so the world corner
    // lies at that clip depth.
    raw[2] = z;
    RawToWorld(raw, world, m_nSurface);
}

void CSelectPlanar::OnClick(int x, int y, C3DObjComplex*, C3DTransform* transform) {
    if (m_pMode == nullptr) {
        return;
    }
    // State 0 sets the first corner at the near depth. Every later click, in state 1 or 2,
    // replaces the second corner at the far depth.
    if (m_nState == 0) {
        m_nState = 1;
        SetCorner(x, y, m_pMode->HardClip[2], m_ptFirst, m_firstRaw, m_firstWorld, transform);
    } else {
        m_nState = 2;
        SetCorner(x, y, m_pMode->HardClip[5], m_ptSecond, m_secondRaw, m_secondWorld, transform);
    }
}

BOOL CSelectPlanar::AddArea(int area[6], C3DTransform* transform) {
    if (m_nState < 2 || m_pMode == nullptr) {
        // Even when nothing is added, the picks are dropped and the surface index is refreshed.
        OnViewChanged(transform);
        return FALSE;
    }
    int low[3] = {std::min(m_firstRaw[0], m_secondRaw[0]), std::min(m_firstRaw[1], m_secondRaw[1]),
                  m_pMode->HardClip[2]};
    int high[3] = {std::max(m_firstRaw[0], m_secondRaw[0]), std::max(m_firstRaw[1], m_secondRaw[1]),
                   m_pMode->HardClip[5]};
    // Both corners are clamped into the hard clip before the size test.
    ClampToHardClip(*m_pMode, low);
    ClampToHardClip(*m_pMode, high);
    std::copy(low, low + 3, area);
    std::copy(high, high + 3, area + 3);
    // After clamping, a box of no width or height is refused (for example, both picks clamped to x
    // 0), although area has already been filled.
    if (low[0] == high[0] || low[1] == high[1]) {
        OnViewChanged(transform);
        return FALSE;
    }
    AppendPlanarArea();
    OnViewChanged(transform);
    return TRUE;
}

std::vector<WorldPoint> CSelectPlanar::AreaBoxCorners(const tagPLANAR_AREA& record) const {
    // The box spans the picked corners in x and y and the full clip depth. The world points use
    // the surface stored with the record, not the current one.
    const int p[3] = {record.first[0], record.first[1], m_pMode->HardClip[2]};
    const int q[3] = {record.second[0], record.second[1], m_pMode->HardClip[5]};
    int corners[8][3];
    BoxCorners(p, q, corners);
    std::vector<WorldPoint> c(8);
    for (int k = 0; k < 8; ++k) {
        RawToWorld(corners[k], c[static_cast<size_t>(k)].data(), record.nSurface);
    }
    return c;
}

void CSelectPlanar::BuildAreaOverlay(tagPLANAR_AREA& record) {
    const std::vector<WorldPoint> c = AreaBoxCorners(record);
    IGLViewVertexBufferCtrl* ctrl = m_pDevice->GetVertexBufferCtrl();
    // The six faces of the box.
    record.pSolid = InsertOverlay(ctrl, GLVIEW_PRIM_POLYGONS, c,
                                  {{{0, 3, 2, 1}, true},
                                   {{4, 5, 6, 7}, true},
                                   {{0, 1, 5, 4}, true},
                                   {{1, 2, 6, 5}, true},
                                   {{2, 3, 7, 6}, true},
                                   {{3, 0, 4, 7}, true}},
                                  OVERLAY_SOLID, false);
    // The outline draws two loops, one through corners 0 to 3 and one through corners 4 to 7.
    record.pOutline =
        InsertOverlay(ctrl, GLVIEW_PRIM_POLYLINES, c, {{{0, 1, 2, 3}, true}, {{4, 5, 6, 7}, true}},
                      OVERLAY_FAINT, true);
    // Four arrows run between corresponding corners of the two loops and share the head axis
    // computed from corners 0 and 4.
    const WorldPoint axis = ArrowHeadAxis(c[0], c[4]);
    record.pArrows = InsertArrowOverlay(ctrl,
                                        {ScanArrow(c[0], c[4], axis), ScanArrow(c[1], c[5], axis),
                                         ScanArrow(c[3], c[7], axis), ScanArrow(c[2], c[6], axis)},
                                        OVERLAY_FAINT);
}

void CSelectPlanar::AppendPlanarArea() {
    // Value-initialised, so the buffer pointers are null until BuildAreaOverlay sets them.
    tagPLANAR_AREA record{};
    std::copy(m_firstRaw, m_firstRaw + 3, record.first);
    std::copy(m_secondRaw, m_secondRaw + 3, record.second);
    record.nSurface = m_nSurface;
    // The overlay is built before the record is stored, so the stored copy holds the buffers.
    BuildAreaOverlay(record);
    m_planarAreas.push_back(record);
}

void CSelectPlanar::RemoveLastArea() {
    if (m_planarAreas.empty()) {
        return;
    }
    tagPLANAR_AREA& last = m_planarAreas.back();
    // All three buffers leave the device before the record is popped.
    IGLViewVertexBufferCtrl* ctrl = m_pDevice->GetVertexBufferCtrl();
    RemoveOverlay(ctrl, last.pOutline);
    RemoveOverlay(ctrl, last.pArrows);
    RemoveOverlay(ctrl, last.pSolid);
    m_planarAreas.pop_back();
}

void CSelectPlanar::RemovePlanarAreas() {
    while (!m_planarAreas.empty()) {
        // Named explicitly, so the loop uses this class's removal even when called from the
        // destructor; each pass pops one record until the list is empty.
        CSelectPlanar::RemoveLastArea();
    }
}

void CSelectPlanar::Reset() {
    m_nState = 0;
    RemovePlanarAreas();
}

void CSelectPlanar::CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const {
    for (const tagPLANAR_AREA& record : m_planarAreas) {
        // Null buffers, such as the pOutline that the line tool never sets, are skipped.
        for (IGLViewVertexBuffer* buffer : {record.pOutline, record.pArrows, record.pSolid}) {
            if (buffer != nullptr) {
                buffers.push_back(buffer);
            }
        }
    }
}

void CSelectPlanar::RestoreOverlays() {
    // Each record gets new buffers added to the rebuilt list, and BuildAreaOverlay overwrites the
    // pointers it sets.
    for (tagPLANAR_AREA& record : m_planarAreas) {
        BuildAreaOverlay(record);
    }
}

void CSelectPlanar::OnViewChanged(C3DTransform* transform) {
    // A half-made box is dropped, because its pixels no longer match the view.
    m_nState = 0;
    UpdateSurfaceIndex(transform);
}

int CSelectPlanar::UpdateSurfaceIndex(C3DTransform* transform) {
    if (transform != nullptr && m_pMode != nullptr) {
        const tagGLVIEW_CAMERA* camera = transform->GetCamera();
        // The surface comes from the camera's target and eye; without a transform or a mode, the
        // previous index stays.
        m_nSurface = SurfaceIndexFromCamera(*m_pMode, camera->target, camera->eye);
    }
    return m_nSurface;
}

void CSelectPlanar::DrawRubberBand(IGLViewDrawEngine2D* engine) {
    // The band is drawn only while the tool is on and after the second corner, so a single click
    // shows nothing.
    if (!m_bEnabled || m_nState != 2) {
        return;
    }
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    COverlayHollowBrush brush(engine);
    RECT rect{std::min(m_ptFirst.x, m_ptSecond.x), std::min(m_ptFirst.y, m_ptSecond.y),
              std::max(m_ptFirst.x, m_ptSecond.x), std::max(m_ptFirst.y, m_ptSecond.y)};
    engine->Rectangle(&rect);
}
