// The vertex pick tool: picking through the view engine, the pick sequence,
// the picked-area list and the drawing of picks, pick line and picked area.
#include "app/selection/Select.h"

#include "app/selection/OverlayPen.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine2D.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/screen/PixelDistance.h"

namespace {

// Size of the dots that mark picked vertices.
constexpr int PICK_DOT_SIZE = 3;

// The pixel of a vertex's display vertex on the screen; null when the vertex
// is not shown.
const POINT* PixelOf(const CVertex* vertex, int screenIndex) {
    // A missing vertex and one without a display vertex both yield null, so callers skip picks
    // that are not shown.
    if (vertex == nullptr || vertex->m_pViewVertex == nullptr) {
        return nullptr;
    }
    const CGLViewVertex* shown = vertex->m_pViewVertex;
    return shown->GetPixel(screenIndex);
}

} // namespace

// The array owns its pairs, so they are deleted along with it.
CSelectAreaArray::~CSelectAreaArray() {
    DeleteAll();
}

void CSelectAreaArray::AddPair(CVertex* first, CVertex* second) {
    auto* pair = new tagSELECTAREAPOINTS{first, second};
    // If Add throws, the new pair is deleted before the exception goes on, so nothing leaks.
    try {
        Add(pair);
    } catch (...) {
        delete pair;
        throw;
    }
}

void CSelectAreaArray::DeleteLast() {
    const INT_PTR n = GetSize();
    if (n > 0) {
        // The pair is deleted before RemoveAt, while its pointer is still reachable; an empty
        // array is left alone.
        delete GetAt(n - 1);
        RemoveAt(n - 1);
    }
}

void CSelectAreaArray::DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        delete GetAt(i);
    }
    RemoveAll();
}

CSelect::CSelect(IGLViewDevice* device) : m_pDevice(device) {}

CSelect::~CSelect() = default;

// Both picks are needed; area gets the first pick's raw steps in 0 to 2 and the second's in 3 to
// 5, and the pair goes on the area list. The picks stay set afterwards.
BOOL CSelect::AddArea(int area[6], C3DTransform* /*transform*/) {
    if (m_pFirst == nullptr || m_pSecond == nullptr) {
        return FALSE;
    }
    area[0] = m_pFirst->m_ptRaw.x;
    area[1] = m_pFirst->m_ptRaw.y;
    area[2] = m_pFirst->m_ptRaw.z;
    area[3] = m_pSecond->m_ptRaw.x;
    area[4] = m_pSecond->m_ptRaw.y;
    area[5] = m_pSecond->m_ptRaw.z;
    m_areas.AddPair(m_pFirst, m_pSecond);
    return TRUE;
}

void CSelect::RemoveLastArea() {
    m_areas.DeleteLast();
}

void CSelect::Reset() {
    // Clears the hover and both picks and deletes every recorded area.
    m_pHover = m_pFirst = m_pSecond = nullptr;
    m_areas.DeleteAll();
}

void CSelect::OnViewChanged(C3DTransform* /*transform*/) {
    // Only the picks are dropped; the hover and the recorded areas stay.
    m_pFirst = m_pSecond = nullptr;
}

// The vertex pick tool has no overlay buffers of its own to collect or restore.
void CSelect::CollectOverlays(std::vector<IGLViewVertexBuffer*>&) const {}

void CSelect::RestoreOverlays() {}

CVertex* CSelect::PickVertex(int x, int y) {
    if (m_pDevice == nullptr) {
        return nullptr;
    }
    const POINT pt{x, y};
    IGLViewVertexBuffer* buffer = nullptr;
    // The hit polygon's corners are the candidates; the vertex is then chosen among them by pixel
    // distance, not by the hit point.
    CGLViewIndex* polygon = m_pDevice->HitPolygon(&pt, &buffer, TRUE);
    if (polygon == nullptr) {
        return nullptr;
    }
    IGLViewScreenCtrl* screens = m_pDevice->GetScreenCtrl();
    IGLViewScreen* active = screens != nullptr ? screens->GetActiveScreen() : nullptr;
    // Without a screen control or an active screen, the pixels of screen 0 are used.
    const int screenIndex = active != nullptr ? active->GetIndex() : 0;
    // Squared distances in 64 bits: pixels far off the window would overflow 32.
    CGLViewVertex* best = nullptr;
    int64_t bestSquared = 0;
    for (int i = 0; i < polygon->GetCount(); ++i) {
        CGLViewVertex* corner = polygon->GetVertex(i);
        if (corner == nullptr) {
            continue;
        }
        const int64_t squared = SquaredPixelDistance(*corner->GetPixel(screenIndex), pt);
        // Strict less-than keeps the earlier corner on a tie: with squared distances 25, 9 and 9
        // the second corner wins.
        if (best == nullptr || squared < bestSquared) {
            best = corner;
            bestSquared = squared;
        }
    }
    // The display vertex's user data is taken as the model vertex it shows.
    return best != nullptr ? static_cast<CVertex*>(best->GetUserData()) : nullptr;
}

CVertex* CSelect::PickClick(int x, int y) {
    CVertex* hit = PickVertex(x, y);
    // The first hit fills m_pFirst and every later one m_pSecond, so a third click replaces the
    // second pick; a miss changes nothing.
    if (hit != nullptr) {
        (m_pFirst == nullptr ? m_pFirst : m_pSecond) = hit;
    }
    return hit;
}

CVertex* CSelect::PickHover(int x, int y) {
    CVertex* hit = PickVertex(x, y);
    // A miss keeps the last hover rather than clearing it.
    if (hit != nullptr) {
        m_pHover = hit;
    }
    return hit;
}

void CSelect::DrawPicks(IGLViewDrawEngine2D* engine, int screenIndex) {
    // The pen stays selected for the rest of the method and is put back when it goes out of scope.
    COverlayPen pen(engine, 4, SELECT_TOOL_COLOUR);
    // Each role is drawn in turn, so a vertex that is both the hover and the first pick is dotted
    // twice.
    for (const CVertex* vertex : {m_pHover, m_pFirst, m_pSecond}) {
        if (const POINT* pixel = PixelOf(vertex, screenIndex)) {
            engine->DotAt(pixel, SELECT_TOOL_COLOUR, PICK_DOT_SIZE);
        }
    }
}

void CSelect::DrawPickLine(IGLViewDrawEngine2D* engine, int screenIndex) {
    const POINT* from = PixelOf(m_pFirst, screenIndex);
    if (from == nullptr) {
        return;
    }
    // Before a second pick exists the line runs from the first pick to the hovered vertex.
    const CVertex* end = m_pSecond == nullptr && m_pHover != nullptr ? m_pHover : m_pSecond;
    const POINT* to = PixelOf(end, screenIndex);
    if (to == nullptr) {
        return;
    }
    // The pen is made only after both pixels are known, so an early return selects nothing.
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    engine->LineP(from, to);
}

void CSelect::DrawPickedArea(IGLViewDrawEngine2D* engine, int screenIndex, C3DObjComplex* objects) {
    // A single vertex picked twice gives no area.
    if (objects == nullptr || m_pFirst == nullptr || m_pSecond == nullptr ||
        m_pFirst == m_pSecond) {
        return;
    }
    COverlayPen pen(engine, 1, SELECT_TOOL_COLOUR);
    // The area's marks are drawn by the container, with the width-1 pen selected.
    objects->DrawAreaMarks(engine, m_pFirst, m_pSecond, screenIndex);
}
