// The line-scan tool on rotary data.
#include "app/selection/SelectLineRotary.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "app/selection/OverlayPen.h"
#include "app/selection/RotaryLinePath.h"
#include "app/selection/RotarySurfaceHit.h"
#include "app/selection/ScanAreaOverlay.h"
#include "app/selection/WorldToPixel.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Tolerance for treating two world points as the same.
constexpr float ZERO_TOLERANCE = 0.00001f;

bool SamePoint(const float a[3], const float b[3]) {
    for (int k = 0; k < 3; ++k) {
        // A coordinate differs only when its gap exceeds twice the tolerance. A gap of 0.00003
        // gives 0.00002 > 0.00001 and fails; a gap of 0.000015 gives 0.000005 and passes.
        if (std::fabs(a[k] - b[k]) - ZERO_TOLERANCE > ZERO_TOLERANCE) {
            return false;
        }
    }
    return true;
}

} // namespace

CSelectLineRotary::CSelectLineRotary(IGLViewDevice* device, C3DObjComplex* objects)
    : CSelectRotary(device), CSelectScanEx(device, objects) {}

// Activate runs only after the rotary tool has accepted and stored the mode.
BOOL CSelectLineRotary::SetModeRecord(const tagSCANMODEINFO* pMode) {
    if (!CSelectRotary::SetModeRecord(pMode)) {
        return FALSE;
    }
    Activate();
    return TRUE;
}

void CSelectLineRotary::OnClick(int x, int y, C3DTransform*, int screenIndex) {
    const POINT pt{x, y};
    float hit[3];
    // hit is the world point on the scanned surface under the pixel, and buffer is the buffer it
    // lies on. A miss, or a click before any mode is set, ignores the click.
    IGLViewVertexBuffer* buffer = FindSurfacePoint(&pt, screenIndex, hit);
    if (buffer == nullptr || m_pMode == nullptr) {
        return;
    }
    // The hit's text is set on every accepted click, for a start as well as an end.
    SetText(hit);
    // A first click goes straight to state 2 with the end on the start. AddArea and Draw therefore
    // see a line of no length until the mouse moves.
    if (m_nLineState == 0) {
        m_pStartBuffer = m_pEndBuffer = buffer;
        std::memcpy(m_startWorld, hit, sizeof(m_startWorld));
        std::memcpy(m_endWorld, hit, sizeof(m_endWorld));
        WorldToRaw(m_startWorld, m_startRaw);
        std::memcpy(m_endRaw, m_startRaw, sizeof(m_endRaw));
        m_ptStart = m_ptEnd = pt;
        m_nLineState = 2;
        return;
    }
    // Along the height when the drag is more vertical than horizontal, as
    // the objects stand upright.
    float start[3], reached[3];
    // Both points are compared in the upright frame given by m_objRot, where index 2 is the
    // height.
    WorldToUpright(m_objRot, m_startWorld, start);
    WorldToUpright(m_objRot, hit, reached);
    const float dx = reached[0] - start[0];
    const float dy = reached[1] - start[1];
    const float dz = reached[2] - start[2];
    float upright[3];
    // Squares are compared instead of lengths. A move of dz 3 against dx 2 and dy 2 gives 9 >= 8,
    // so the end keeps the start's x and y and takes the reached height. Ties also go along the
    // height.
    if (dz * dz >= dx * dx + dy * dy) {
        upright[0] = start[0];
        upright[1] = start[1];
        upright[2] = reached[2];
    } else {
        upright[0] = reached[0];
        upright[1] = reached[1];
        upright[2] = start[2];
    }
    float end[3];
    UprightToWorld(m_objRot, upright, end);
    // An end back on the start, within the tolerance, copies the start's buffer, world point and
    // raw point exactly. AddArea's same-point test then treats it as a click without a drag.
    if (SamePoint(upright, start)) {
        m_pEndBuffer = m_pStartBuffer;
        std::memcpy(m_endWorld, m_startWorld, sizeof(m_endWorld));
        std::memcpy(m_endRaw, m_startRaw, sizeof(m_endRaw));
    } else {
        m_pEndBuffer = buffer;
        std::memcpy(m_endWorld, end, sizeof(m_endWorld));
        WorldToRaw(end, m_endRaw);
        // Put the end on the surface along the ray from the start's radius outwards.
        const int from[3] = {m_endRaw[0], m_endRaw[1], m_startRaw[2]};
        // The search runs at the end's angle and height, from the start's raw radius out to the
        // outer clip limit HardClip[5].
        const int to[3] = {m_endRaw[0], m_endRaw[1], m_pMode->HardClip[5]};
        int onSurface[3];
        // Without objects or a surface hit, the end stays at the point rotated back from the
        // upright frame.
        if (m_pObjects != nullptr &&
            HitScannedSurface(*m_pObjects, *m_pMode, from, to, onSurface)) {
            std::memcpy(m_endRaw, onSurface, sizeof(m_endRaw));
            RawToWorld(m_endRaw, m_endWorld);
        }
    }
    // m_ptEnd takes the clicked pixel even when the end was moved onto the surface or back onto
    // the start.
    m_ptEnd = pt;
    m_nLineState = 2;
}

BOOL CSelectLineRotary::AddArea(int area[6], C3DTransform* transform) {
    if (m_nLineState == 0 || m_pMode == nullptr) {
        return FALSE;
    }
    // The angles are widened to HardClip[0] through HardClip[3]; the clicked height and radius are
    // kept, and both world points are recomputed from the raw points.
    if (SamePoint(m_startWorld, m_endWorld)) {
        // A click without a drag: the full turn at the clicked height.
        m_startRaw[0] = m_pMode->HardClip[0];
        m_endRaw[0] = m_pMode->HardClip[3];
        RawToWorld(m_startRaw, m_startWorld);
        RawToWorld(m_endRaw, m_endWorld);
    }
    // The angles keep start-to-end order, and only the heights are sorted. For example, a start of
    // (90, 40) and an end of (180, 10) give {90, 10, z0, 180, 40, z1}.
    const int result[6] = {
        m_startRaw[0], std::min(m_startRaw[1], m_endRaw[1]), m_pMode->HardClip[2],
        m_endRaw[0],   std::max(m_startRaw[1], m_endRaw[1]), m_pMode->HardClip[5]};
    std::copy(result, result + 6, area);
    IGLViewVertexBuffer* outline = nullptr;
    IGLViewVertexBuffer* solid = nullptr;
    // The overlay is built first, so AppendRotaryArea receives both buffers along with the area.
    BuildAreaOverlay(area, outline, solid);
    AppendRotaryArea(area, outline, solid);
    // State 0 makes the next click start a new line.
    m_nLineState = 0;
    OnViewChanged(transform);
    return TRUE;
}

void CSelectLineRotary::BuildAreaOverlay(const int area[6], IGLViewVertexBuffer*& pOutline,
                                         IGLViewVertexBuffer*& pSolid) {
    // Equal heights mean a line around the axis; any change in height is treated as a line along
    // the height.
    if (area[1] == area[4]) {
        AddRingOverlay(area, pOutline, pSolid);
    } else {
        AddHeightOverlay(area, pOutline, pSolid);
    }
}

void CSelectLineRotary::AddRingOverlay(const int area[6], IGLViewVertexBuffer*& pOutline,
                                       IGLViewVertexBuffer*& pSolid) {
    // The ring lies at the line's height. Vertex 0 sits on the axis at raw radius 0, followed by
    // one rim vertex per arc angle at the outer radius HardClip[5].
    const int h = area[1];
    std::vector<WorldPoint> vertices;
    WorldPoint p{};
    const int axis[3] = {area[0], h, 0};
    RawToWorld(axis, p.data());
    vertices.push_back(p);
    for (const int angle : SectorArcAngles(*m_pMode, area[0], area[3])) {
        const int rim[3] = {angle, h, m_pMode->HardClip[5]};
        RawToWorld(rim, p.data());
        vertices.push_back(p);
    }
    // n triangles join the axis to each neighbouring pair of rim vertices. For example, 4 arc
    // angles give 5 vertices and 3 triangles, each added in both windings; fewer than 2 arc angles
    // give none.
    const int n = static_cast<int>(vertices.size()) - 2;
    std::vector<OverlayIndex> fan;
    for (int k = 1; k <= n; ++k) {
        fan.push_back({{0, k, k + 1}, true});
        fan.push_back({{0, k + 1, k}, true});
    }
    IGLViewVertexBufferCtrl* ctrl = CSelect::m_pDevice->GetVertexBufferCtrl();
    pSolid = InsertOverlay(ctrl, GLVIEW_PRIM_POLYGONS, vertices, fan, OVERLAY_SOLID, false);
    // The outline visits every vertex in order, starting at the axis, then running out to the arc
    // and along it.
    OverlayIndex all{{}, true};
    for (int k = 0; k < static_cast<int>(vertices.size()); ++k) {
        all.vertices.push_back(k);
    }
    pOutline = InsertOverlay(ctrl, GLVIEW_PRIM_POLYLINES, vertices, {all}, OVERLAY_FAINT, true);
}

void CSelectLineRotary::AddHeightOverlay(const int area[6], IGLViewVertexBuffer*& pArrows,
                                         IGLViewVertexBuffer*& pSolid) {
    int corners[8][3];
    // BoxCorners spreads the area's two raw corners into eight box corners, which are then
    // converted to world points.
    BoxCorners(area, area + 3, corners);
    std::vector<WorldPoint> c(8);
    for (int k = 0; k < 8; ++k) {
        RawToWorld(corners[k], c[static_cast<size_t>(k)].data());
    }
    IGLViewVertexBufferCtrl* ctrl = CSelect::m_pDevice->GetVertexBufferCtrl();
    // A single quad through box corners 0, 1, 5 and 4, listed in both windings.
    pSolid = InsertOverlay(ctrl, GLVIEW_PRIM_POLYGONS, {c[0], c[1], c[5], c[4]},
                           {{{0, 1, 2, 3}, true}, {{0, 3, 2, 1}, true}}, OVERLAY_SOLID, false);
    // The arrow heads lie across world x, instead of along an axis derived from the corners as the
    // planar tools do.
    const WorldPoint across{1, 0, 0};
    pArrows = InsertArrowOverlay(
        ctrl, {ScanArrow(c[0], c[4], across), ScanArrow(c[1], c[5], across)}, OVERLAY_FAINT);
}

void CSelectLineRotary::Reset() {
    // The rotary reset runs first, then the line is dropped.
    CSelectRotary::Reset();
    m_nLineState = 0;
}

void CSelectLineRotary::CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const {
    // The cursor's buffers follow the areas' buffers in the list.
    CSelectRotary::CollectOverlays(buffers);
    CollectCursorOverlays(buffers);
}

void CSelectLineRotary::RestoreOverlays() {
    CSelectRotary::RestoreOverlays();
    RestoreCursorOverlays();
}

void CSelectLineRotary::Draw(IGLViewDrawEngine2D* engine, int screenIndex,
                             C3DTransform* transform) {
    CSelectScanEx::Draw(engine, screenIndex, transform);
    // Only a line with both ends set is drawn, and the path functions need the mode.
    if (m_nLineState != 2 || m_pMode == nullptr) {
        return;
    }
    // Around the axis the line follows the surface across the grid columns
    // of every object; along the height across the rows of its object.
    std::vector<RawPointList> lists;
    // Equal raw heights choose the ring path across every object; with no objects, nothing is
    // drawn.
    if (m_startRaw[1] == m_endRaw[1]) {
        if (m_pObjects != nullptr) {
            lists = RotaryRingPath(*m_pObjects, *m_pMode, m_startRaw, m_endRaw);
        }
    } else {
        // The height path uses the object owning the start's buffer, or null when there are no
        // objects or the buffer has no owner.
        C3DObject* object =
            m_pObjects != nullptr ? m_pObjects->FindObjectByBuffer(m_pStartBuffer) : nullptr;
        lists = RotaryHeightPath(object, *m_pMode, m_startRaw, m_endRaw, m_objRot);
    }
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    // Each list is drawn as its own polyline, from raw points through world points to pixels; a
    // list of fewer than two points draws nothing.
    for (const RawPointList& list : lists) {
        std::vector<POINT> path;
        for (const RawPoint& raw : list) {
            float world[3];
            RawToWorld(raw.data(), world);
            POINT pixel;
            WorldToPixel(transform, world, &pixel);
            path.push_back(pixel);
        }
        for (size_t k = 1; k < path.size(); ++k) {
            engine->LineP(&path[k - 1], &path[k]);
        }
    }
}
