// The point-scan tool: surface points picked on rotary or plane objects.
#include "app/selection/SelectPoint.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "app/selection/OverlayPen.h"
#include "app/selection/ScanAreaOverlay.h"
#include "app/selection/WorldToPixel.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <cstring>

namespace {

// Indices into m_modes: mode 0 scans points on rotary objects, mode 1 on every other object.
constexpr int ROTARY_POINT_MODE = 0;
constexpr int PLANE_POINT_MODE = 1;
constexpr int POINT_DOT_SIZE = 5;
constexpr OverlayColours POINT_ARROW_COLOURS = {{1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}};

} // namespace

// The first coordinate axis of the object's header picks the mode. With only one mode record, a
// plane object gives mode 1 ≥ 1 and so -1. A record without the matching geometry also gives -1,
// so callers treat the object as a miss.
int PointModeOfObject(const C3DObject& object, const std::vector<tagSCANMODEINFO>& modes) {
    const int mode = object.m_header.nCoordSys[0] == ROTARY ? ROTARY_POINT_MODE : PLANE_POINT_MODE;
    if (mode >= static_cast<int>(modes.size())) {
        return -1; // the driver has no such mode
    }
    const tagSCANMODEINFO& record = modes[static_cast<size_t>(mode)];
    const BOOL convertible =
        mode == PLANE_POINT_MODE ? HasPlaneGeometry(record) : HasRotaryGeometry(record);
    return convertible ? mode : -1;
}

// Both bases receive the same device, so each keeps its own device pointer; members below name
// CSelect::m_pDevice to pick one.
CSelectPoint::CSelectPoint(IGLViewDevice* device, C3DObjComplex* objects)
    : CSelect(device), CSelectScanEx(device, objects) {}

// The arrows go here; the CSelectScanEx base destructor then removes the reference overlay.
CSelectPoint::~CSelectPoint() {
    RemovePoints();
}

BOOL CSelectPoint::SetScanModes(const tagSCANMODEINFO* pModes, int nCount) {
    // Each record is value-initialised first and only the first SCANMODEINFO_BASE_SIZE bytes are
    // copied in, so the rest of every record stays zero. With nCount 0 no mode exists and every
    // later click is a miss.
    m_modes.assign(static_cast<size_t>(nCount), tagSCANMODEINFO{});
    for (int i = 0; i < nCount; ++i) {
        std::memcpy(&m_modes[static_cast<size_t>(i)], &pModes[i], SCANMODEINFO_BASE_SIZE);
    }
    Activate();
    return TRUE;
}

void CSelectPoint::OnClick(int x, int y, C3DTransform*, int screenIndex) {
    const POINT pt{x, y};
    float world[3];
    IGLViewVertexBuffer* buffer = FindSurfacePoint(&pt, screenIndex, world);
    C3DObject* object = buffer != nullptr && m_pObjects != nullptr
                            ? m_pObjects->FindObjectByBuffer(buffer)
                            : nullptr;
    if (object == nullptr) {
        return;
    }
    // The cursor text follows every hit, even while a point is already held; the held point itself
    // is only replaced after AddPoint or Reset clears m_bPicked.
    RefreshWorkCoordSys(object->m_header);
    SetText(world);
    if (m_bPicked) {
        return;
    }
    const int mode = PointModeOfObject(*object, m_modes);
    if (mode < 0) {
        return; // no mode converts the point to its steps: as a miss
    }
    const tagSCANMODEINFO& record = m_modes[static_cast<size_t>(mode)];
    m_nMode = mode;
    m_pPickedBuffer = buffer;
    std::memcpy(m_pickedWorld, world, sizeof(m_pickedWorld));
    m_ptPicked = pt;
    // A plane pick takes the object's turntable position for its conversion; a rotary pick uses
    // position 0 and the container's object rotation.
    if (mode == PLANE_POINT_MODE) {
        m_nSurface = object->GetSurfaceIndex();
        PlaneWorldToRaw(record, world, m_pickedRaw, m_nSurface);
    } else {
        m_nSurface = 0;
        RotaryWorldToRaw(record, world, m_pickedRaw, ObjectRotationOf(m_pObjects));
    }
    m_bPicked = TRUE;
}

// Any mode other than ROTARY_POINT_MODE is treated as a plane mode; nMode must index m_modes.
void CSelectPoint::PointToWorld(int nMode, int nSurface, const int raw[3], float world[3]) const {
    const tagSCANMODEINFO& record = m_modes[static_cast<size_t>(nMode)];
    if (nMode == ROTARY_POINT_MODE) {
        RotaryRawToWorld(record, raw, world, ObjectRotationOf(m_pObjects));
    } else {
        PlaneRawToWorld(record, raw, world, nSurface);
    }
}

// pModeIndex and pSurfaceIndex are written unchecked, so both must be non-null.
BOOL CSelectPoint::AddPoint(int area[6], C3DTransform*, int* pModeIndex, int* pSurfaceIndex) {
    if (!m_bPicked) {
        return FALSE;
    }
    const tagSCANMODEINFO& record = m_modes[static_cast<size_t>(m_nMode)];
    // The picked raw z is dropped: the area is a vertical line at the picked x, y spanning the
    // hard clip's z range. For example, raw (120, 40, 7) with HardClip[2] = 10 and HardClip[5] =
    // 500 gives {120, 40, 10, 120, 40, 500}.
    const int low[3] = {m_pickedRaw[0], m_pickedRaw[1], record.HardClip[2]};
    const int high[3] = {m_pickedRaw[0], m_pickedRaw[1], record.HardClip[5]};
    std::memcpy(area, low, sizeof(low));
    std::memcpy(area + 3, high, sizeof(high));
    *pModeIndex = m_nMode;
    *pSurfaceIndex = m_nSurface;

    tagPICKED_POINT point{};
    point.nMode = m_nMode;
    std::memcpy(point.world, m_pickedWorld, sizeof(point.world));
    std::memcpy(point.raw, m_pickedRaw, sizeof(point.raw));
    point.nSurface = m_nSurface;
    BuildPointArrow(point);
    m_points.push_back(point);
    m_bPicked = FALSE;
    return TRUE;
}

// AddPoint and RestoreOverlays both build the arrow here, from the point's stored mode, surface
// and raw x, y, so it always matches the stored area.
void CSelectPoint::BuildPointArrow(tagPICKED_POINT& point) {
    const tagSCANMODEINFO& record = m_modes[static_cast<size_t>(point.nMode)];
    const int low[3] = {point.raw[0], point.raw[1], record.HardClip[2]};
    const int high[3] = {point.raw[0], point.raw[1], record.HardClip[5]};
    WorldPoint start{}, end{};
    PointToWorld(point.nMode, point.nSurface, low, start.data());
    PointToWorld(point.nMode, point.nSurface, high, end.data());
    // One arrow runs from the hard clip's lower end to its upper end in world space.
    point.pArrow = InsertArrowOverlay(CSelect::m_pDevice->GetVertexBufferCtrl(),
                                      {ScanArrow(start, end, {0, 0, 1})}, POINT_ARROW_COLOURS);
}

BOOL CSelectPoint::AddArea(int[6], C3DTransform*) {
    return FALSE;
}

// The overlay is removed before the record is popped, because the record holds the only pointer to
// it.
void CSelectPoint::RemoveLastArea() {
    if (!m_points.empty()) {
        RemoveOverlay(CSelect::m_pDevice->GetVertexBufferCtrl(), m_points.back().pArrow);
        m_points.pop_back();
    }
}

void CSelectPoint::RemovePoints() {
    while (!m_points.empty()) {
        // The qualified call keeps this loop on this class's removal even if a subclass overrides
        // RemoveLastArea.
        CSelectPoint::RemoveLastArea();
    }
}

void CSelectPoint::Reset() {
    m_bPicked = FALSE;
    RemovePoints();
}

// Points are stored in world and raw coordinates and Draw reprojects them, so a view change needs
// no update.
void CSelectPoint::OnViewChanged(C3DTransform*) {}

void CSelectPoint::CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const {
    for (const tagPICKED_POINT& point : m_points) {
        if (point.pArrow != nullptr) {
            buffers.push_back(point.pArrow);
        }
    }
    // The cursor's reference overlays are appended after every point arrow.
    CollectCursorOverlays(buffers);
}

void CSelectPoint::RestoreOverlays() {
    for (tagPICKED_POINT& point : m_points) {
        // Each arrow pointer is overwritten by a newly inserted arrow; the former pointer is not
        // removed here.
        BuildPointArrow(point);
    }
    RestoreCursorOverlays();
}

void CSelectPoint::Draw(IGLViewDrawEngine2D* engine, int screenIndex, C3DTransform* transform) {
    CSelectScanEx::Draw(engine, screenIndex, transform);
    for (const tagPICKED_POINT& point : m_points) {
        POINT pixel;
        // Each stored world point is reprojected with the current transform on every draw.
        WorldToPixel(transform, point.world, &pixel);
        engine->DotAt(&pixel, SELECT_TOOL_COLOUR, POINT_DOT_SIZE);
    }
}

int CSelectPoint::GetLastPointMode() const {
    return m_points.empty() ? -1 : m_points.back().nMode;
}
