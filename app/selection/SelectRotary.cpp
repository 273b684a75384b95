// The rotary scan-area tool: sectors picked with two vertices and their
// overlays.
#include "app/selection/SelectRotary.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "app/selection/OverlayPen.h"
#include "app/selection/ScanAreaOverlay.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Gives the vertex's world position as a WorldPoint.
WorldPoint WorldOf(const CVertex& vertex) {
    return {vertex.m_vWorld.x, vertex.m_vWorld.y, vertex.m_vWorld.z};
}

} // namespace

CSelectRotary::CSelectRotary(IGLViewDevice* device) : CSelect(device) {
    SetObjectRotation(UPRIGHT_OBJECT_ROTATION);
}

CSelectRotary::~CSelectRotary() {
    RemoveRotaryAreas();
}

BOOL CSelectRotary::SetModeRecord(const tagSCANMODEINFO* pMode) {
    // make_unique value-initialises the record, so bytes past SCANMODEINFO_BASE_SIZE are zero. The
    // copy is tested before it replaces m_pMode, so a rejected mode leaves the previous one in
    // place.
    auto copy = std::make_unique<tagSCANMODEINFO>();
    std::memcpy(copy.get(), pMode, SCANMODEINFO_BASE_SIZE);
    if (!HasRotaryGeometry(*copy)) {
        return FALSE;
    }
    m_pMode = std::move(copy);
    return TRUE;
}

void CSelectRotary::SetObjectRotation(const float rot[3]) {
    std::copy(rot, rot + 3, m_objRot);
}

// Both conversions dereference m_pMode, so SetModeRecord must have succeeded first.
void CSelectRotary::WorldToRaw(const float world[3], int raw[3]) const {
    RotaryWorldToRaw(*m_pMode, world, raw, m_objRot);
}

void CSelectRotary::RawToWorld(const int raw[3], float world[3]) const {
    RotaryRawToWorld(*m_pMode, raw, world, m_objRot);
}

BOOL CSelectRotary::AddArea(int area[6], C3DTransform* transform) {
    // OnViewChanged here is CSelect's, which forgets both picks, so a failed add also starts a
    // fresh pick.
    if (m_pFirst == nullptr || m_pSecond == nullptr || m_pMode == nullptr) {
        OnViewChanged(transform);
        return FALSE;
    }
    WorldToRaw(WorldOf(*m_pFirst).data(), area);
    WorldToRaw(WorldOf(*m_pSecond).data(), area + 3);
    // Only the heights (index 1 and 4) are put in order. The angles keep the pick order, so the
    // sector runs from the first angle to the second and wraps when the second is smaller. For
    // example, picks at raw (300, 800, r) and (100, 200, r) give {300, 200, 0, 100, 800,
    // HardClip[5]}.
    if (area[1] > area[4]) {
        std::swap(area[1], area[4]);
    }
    // The picked radii are replaced: every sector spans from the axis (radius 0) to the hard
    // clip's upper radius.
    area[2] = 0;
    area[5] = m_pMode->HardClip[5];
    IGLViewVertexBuffer* outline = nullptr;
    IGLViewVertexBuffer* solid = nullptr;
    BuildAreaOverlay(area, outline, solid);
    AppendRotaryArea(area, outline, solid);
    // The picks are forgotten only after the area and its overlays are stored.
    OnViewChanged(transform);
    return TRUE;
}

void CSelectRotary::BuildAreaOverlay(const int area[6], IGLViewVertexBuffer*& pOutline,
                                     IGLViewVertexBuffer*& pSolid) {
    // Vertices: the box corners, then the lower and the upper fan, each an
    // axis point followed by the arc at the outer radius.
    int corners[8][3];
    BoxCorners(area, area + 3, corners);
    std::vector<WorldPoint> vertices(8);
    for (int k = 0; k < 8; ++k) {
        RawToWorld(corners[k], vertices[static_cast<size_t>(k)].data());
    }
    // There are n = arc.size() - 1 arc segments, and each fan holds count = n + 2 vertices. For
    // example, 4 arc angles give n = 3 and count = 5: the lower fan takes indices 8 to 12, the
    // upper 13 to 17, 18 vertices in all. With an empty arc, n is -1 and every loop below is
    // skipped.
    const std::vector<int> arc = SectorArcAngles(*m_pMode, area[0], area[3]);
    const int n = static_cast<int>(arc.size()) - 1;
    const int count = n + 2;
    for (const int height : {area[1], area[4]}) {
        WorldPoint p{};
        // The raw radius 0 at the start angle puts this fan's centre on the axis at the given
        // height.
        const int axis[3] = {area[0], height, 0};
        RawToWorld(axis, p.data());
        vertices.push_back(p);
        for (const int angle : arc) {
            const int rim[3] = {angle, height, m_pMode->HardClip[5]};
            RawToWorld(rim, p.data());
            vertices.push_back(p);
        }
    }
    const int lower = 8;
    const int upper = 8 + count;

    // Two quads of box corners come first. The lower and upper fan triangles are wound in opposite
    // orders, and the quads between consecutive rim vertices of both fans form the outer curved
    // wall.
    std::vector<OverlayIndex> faces = {{{0, 4, 5, 1}, true}, {{2, 6, 7, 3}, true}};
    for (int k = 1; k <= n; ++k) {
        faces.push_back({{lower, lower + k + 1, lower + k}, true});
    }
    for (int k = 1; k <= n; ++k) {
        faces.push_back({{upper, upper + k, upper + k + 1}, true});
    }
    for (int k = 1; k <= n; ++k) {
        faces.push_back({{lower + k, lower + k + 1, upper + k + 1, upper + k}, true});
    }
    IGLViewVertexBufferCtrl* ctrl = m_pDevice->GetVertexBufferCtrl();
    pSolid = InsertOverlay(ctrl, GLVIEW_PRIM_POLYGONS, vertices, faces, OVERLAY_FAINT, false);

    // The first box quad is closed and the second is open. Each fan's rim is an open polyline from
    // fan + 1 to fan + n + 1, leaving out the axis vertex.
    std::vector<OverlayIndex> lines = {{{0, 4, 5, 1}, true}, {{3, 7, 6, 2}, false}};
    for (const int fan : {lower, upper}) {
        OverlayIndex rim{{}, false};
        for (int k = 1; k <= n + 1; ++k) {
            rim.vertices.push_back(fan + k);
        }
        lines.push_back(rim);
    }
    pOutline = InsertOverlay(ctrl, GLVIEW_PRIM_POLYLINES, vertices, lines, OVERLAY_FAINT, true);
}

void CSelectRotary::AppendRotaryArea(const int area[6], IGLViewVertexBuffer* pOutline,
                                     IGLViewVertexBuffer* pSolid) {
    tagROTARY_AREA record{};
    // The area is copied into the record; the record takes over the two overlay pointers.
    std::memcpy(record.area, area, sizeof(record.area));
    record.pOutline = pOutline;
    record.pSolid = pSolid;
    m_rotaryAreas.push_back(record);
}

void CSelectRotary::RemoveLastArea() {
    if (m_rotaryAreas.empty()) {
        return;
    }
    // Both overlays are removed before the record is dropped, since it holds their only pointers.
    tagROTARY_AREA& last = m_rotaryAreas.back();
    IGLViewVertexBufferCtrl* ctrl = m_pDevice->GetVertexBufferCtrl();
    RemoveOverlay(ctrl, last.pOutline);
    RemoveOverlay(ctrl, last.pSolid);
    m_rotaryAreas.pop_back();
}

void CSelectRotary::RemoveRotaryAreas() {
    while (!m_rotaryAreas.empty()) {
        // The qualified call keeps this loop on this class's removal even if a subclass overrides
        // RemoveLastArea.
        CSelectRotary::RemoveLastArea();
    }
}

void CSelectRotary::Reset() {
    // The base class resets its pick state first; then every area and its overlays go.
    CSelect::Reset();
    RemoveRotaryAreas();
}

void CSelectRotary::CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const {
    for (const tagROTARY_AREA& record : m_rotaryAreas) {
        for (IGLViewVertexBuffer* buffer : {record.pOutline, record.pSolid}) {
            if (buffer != nullptr) {
                buffers.push_back(buffer);
            }
        }
    }
}

void CSelectRotary::RestoreOverlays() {
    for (tagROTARY_AREA& record : m_rotaryAreas) {
        // Each overlay is rebuilt from the stored raw area; the stored pointers are overwritten
        // without removing the former buffers.
        BuildAreaOverlay(record.area, record.pOutline, record.pSolid);
    }
}

void CSelectRotary::DrawPickedArea(IGLViewDrawEngine2D* engine, int screenIndex,
                                   C3DObjComplex* objects) {
    // Picking the same vertex twice spans no area, so nothing is drawn.
    if (objects == nullptr || m_pFirst == nullptr || m_pSecond == nullptr ||
        m_pFirst == m_pSecond) {
        return;
    }
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    objects->DrawAreaMarks(engine, m_pFirst, m_pSecond, screenIndex);
}
