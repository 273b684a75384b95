/*
 * Edits one rectangular scan area in a 2D view through pixel-to-step mapping. Recalc turns the
 * area's corners into pixels, rebuilds the eight resize marks each time, and repositions the eight
 * identify marks, which are created only once. OnLButtonDown records the hit code and the last
 * point. OnMouseMove takes the pixel delta from that point and, by hit range, calls
 * DragResizeHandle, DragIdentifyHandle or DragArea. The resize and area drags write corners
 * through SetPoint and then Recalc. The anonymous helpers do the 64-bit, saturating arithmetic so
 * that pixel and step sums cannot overflow int.
 */
#include "drivers/vek/AreaObjectRect.h"

#include "drivers/framework/ScanParamUIBase.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/vek/IdentifyCursor.h"
#include "drivers/vek/ScanParamUIRect.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/VEKDrvStringIds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr COLORREF kSelectedFill = RGB(255, 128, 0);
constexpr COLORREF kFill = RGB(192, 192, 192);
constexpr COLORREF kSelectedEdge = RGB(0, 0, 0);
constexpr COLORREF kEdge = RGB(128, 128, 128);

// Clamps a 64-bit value to the int range instead of wrapping it.
int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int Middle(int a, int b) {
    // The sum is taken in 64 bits so that two large ints cannot overflow. Division truncates
    // toward zero: Middle(-3, 0) is -1.
    return static_cast<int>((int64_t{a} + b) / 2);
}

// from + (to - from) x fraction, the product cut toward zero.
int AlongEdge(int from, int to, double fraction) {
    // Example: from 10, to 20, fraction 0.55 gives trunc(5.5) = 5, so 15. From 20 to 10 it gives
    // trunc(-5.5) = -5, also 15.
    const double offset = std::trunc((static_cast<double>(to) - from) * fraction);
    // The clamp to ±4e18 keeps the cast to int64 defined and keeps from + offset inside int64
    // before Saturate.
    return Saturate(int64_t{from} + static_cast<int64_t>(std::clamp(offset, -4.0e18, 4.0e18)));
}

// (value - from) / (to - from); the old fraction for an edge without length.
double FractionOf(int value, int from, int to, double old) {
    // Returning the old fraction avoids a division by zero.
    if (from == to) {
        return old;
    }
    return (static_cast<double>(value) - from) / (static_cast<double>(to) - from);
}

// A moved area pushed back inside [low, high] along one axis, keeping its
// extent (an area wider than the range is cut to it). The extent is kept
// even when the move took the area wholly past an edge.
void KeepInside(int64_t& lo, int64_t& hi, int64_t low, int64_t high) {
    // Example: range [0, 100], lo 90, hi 120 (extent 30) gives hi 100, lo 70. For lo -10, hi 150
    // the passes give 0..160, then -60..100, then finally 0..100.
    const int64_t extent = hi - lo;
    if (lo < low) {
        lo = low;
        hi = low + extent;
    }
    if (hi > high) {
        hi = high;
        lo = high - extent;
    }
    if (lo < low) {
        lo = low;
    }
}

int ClampBetween(int value, int a, int b) {
    // The bounds may come in either order, because an area's x1 can exceed x2, or its y1 exceed
    // y2.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// Where each handle lies, by index: its x and y from the area's corners.
struct HandlePlace {
    int anchor;
    COpMark* (*make)(const tagMAP_2D*);
};

template <class Mark> COpMark* Make(const tagMAP_2D* map) {
    return new Mark(map);
}

// Indexed by the handle enum NE..N; each entry gives the mark class and the anchor copied into
// m_nAnchor.
constexpr HandlePlace kResizePlaces[] = {
    {2, Make<CResizeMarkNE>}, {5, Make<CResizeMarkE>},  {8, Make<CResizeMarkSE>},
    {7, Make<CResizeMarkS>},  {6, Make<CResizeMarkSW>}, {3, Make<CResizeMarkW>},
    {0, Make<CResizeMarkNW>}, {1, Make<CResizeMarkN>},
};

// The four corner entries all use the same corner mark class; only the edge entries differ.
constexpr HandlePlace kIdentifyPlaces[] = {
    {4, Make<CIdentifyMarkCorner>}, {3, Make<CIdentifyMarkE>},      {4, Make<CIdentifyMarkCorner>},
    {1, Make<CIdentifyMarkS>},      {4, Make<CIdentifyMarkCorner>}, {5, Make<CIdentifyMarkW>},
    {4, Make<CIdentifyMarkCorner>}, {7, Make<CIdentifyMarkN>},
};

// Minimum-extent flags and the corners a resize handle writes.
struct ResizeRule {
    // x and y pick the coordinate of the working copy to overwrite. corner0 and corner1 tell
    // WriteCorners which of SetPoint(0) and SetPoint(1) to call.
    bool moveX, moveY; // which of dx, dy the handle follows
    int* (*x)(tagSCAN_AREA&);
    int* (*y)(tagSCAN_AREA&);
    UINT flags;
    bool corner0, corner1;
};

int* X1(tagSCAN_AREA& a) {
    return &a.x1;
}
int* X2(tagSCAN_AREA& a) {
    return &a.x2;
}
int* Y1(tagSCAN_AREA& a) {
    return &a.y1;
}
int* Y2(tagSCAN_AREA& a) {
    return &a.y2;
}

// Indexed by m_nHit 0-7. NE writes x2 and y2, so only corner 1 changes. SE writes x2 and y1, so
// both corners are rewritten. The flags go to EnforceMinSize.
const ResizeRule kResizeRules[] = {
    {true, true, X2, Y2, MINSIZE_MOVE_X2 | MINSIZE_MOVE_Y2, false, true}, // NE
    {true, false, X2, nullptr, MINSIZE_MOVE_X2, false, true},             // E
    {true, true, X2, Y1, MINSIZE_MOVE_X2 | MINSIZE_MOVE_Y1, true, true},  // SE
    {false, true, nullptr, Y1, MINSIZE_MOVE_Y1, true, false},             // S
    {true, true, X1, Y1, MINSIZE_MOVE_X1 | MINSIZE_MOVE_Y1, true, false}, // SW
    {true, false, X1, nullptr, MINSIZE_MOVE_X1, true, false},             // W
    {true, true, X1, Y2, MINSIZE_MOVE_X1 | MINSIZE_MOVE_Y2, true, true},  // NW
    {false, true, nullptr, Y2, MINSIZE_MOVE_Y2, false, true},             // N
};

} // namespace

CAreaObjectRect::CAreaObjectRect(CWnd* owner, const tagMAP_2D* map)
    : CAreaObjectBase(owner), m_pMap(map) {}

CAreaObjectRect::~CAreaObjectRect() {
    m_ResizeMarks.DeleteAll();
    m_IdentifyMarks.DeleteAll();
}

void CAreaObjectRect::Recalc() {
    // Returning early here also protects RebuildResizeMarks and PlaceIdentifyMarks, which
    // dereference m_pArea without a check.
    if (m_pArea == nullptr || m_pMap == nullptr) {
        return;
    }
    const tagSCAN_AREA& a = *m_pArea;
    m_ptCorner0 = {MapToPixelX(*m_pMap, a.x1), MapToPixelY(*m_pMap, a.y1)};
    m_ptCorner1 = {MapToPixelX(*m_pMap, a.x2), MapToPixelY(*m_pMap, a.y2)};
    // The top edge comes from corner 1 (y2) and the bottom from corner 0 (y1), matching the handle
    // table where N lies at y2.
    m_rcScreen = {m_ptCorner0.x, m_ptCorner1.y, m_ptCorner1.x, m_ptCorner0.y};
    RebuildResizeMarks();
    PlaceIdentifyMarks();
}

void CAreaObjectRect::RebuildResizeMarks() {
    const tagSCAN_AREA& a = *m_pArea;
    const int midX = Middle(a.x1, a.x2);
    const int midY = Middle(a.y1, a.y2);
    // Points follow the handle enum order, so NE is (x2, y2) and SW is (x1, y1). Edge handles sit
    // at the midpoints.
    const int points[HANDLE_COUNT][2] = {{a.x2, a.y2}, {a.x2, midY}, {a.x2, a.y1}, {midX, a.y1},
                                         {a.x1, a.y1}, {a.x1, midY}, {a.x1, a.y2}, {midX, a.y2}};
    m_ResizeMarks.DeleteAll();
    m_ResizeMarks.SetSize(HANDLE_COUNT);
    for (int i = 0; i < HANDLE_COUNT; ++i) {
        COpMark* mark = kResizePlaces[i].make(m_pMap);
        mark->m_nSize = HANDLE_SIZE;
        mark->m_nAnchor = kResizePlaces[i].anchor;
        const int pt[3] = {points[i][0], points[i][1], a.z1};
        mark->SetPoint(pt);
        // The new marks carry no state, so the hover is restored from m_nHit, and the handle being
        // dragged stays highlighted.
        mark->m_bHover = m_nHit == i;
        m_ResizeMarks.SetAt(i, mark);
    }
    // The edge handles span the room between the corner handles.
    RECT& n = m_ResizeMarks[N]->m_rcHit;
    // Each edge handle's hit rectangle is widened to the gap between its two corner squares, so
    // the whole edge can be grabbed.
    n.left = m_ResizeMarks[NW]->m_rcHit.right;
    n.right = m_ResizeMarks[NE]->m_rcHit.left;
    RECT& s = m_ResizeMarks[S]->m_rcHit;
    s.left = m_ResizeMarks[SW]->m_rcHit.right;
    s.right = m_ResizeMarks[SE]->m_rcHit.left;
    RECT& w = m_ResizeMarks[W]->m_rcHit;
    w.top = m_ResizeMarks[NW]->m_rcHit.bottom;
    w.bottom = m_ResizeMarks[SW]->m_rcHit.top;
    RECT& e = m_ResizeMarks[E]->m_rcHit;
    e.top = m_ResizeMarks[NE]->m_rcHit.bottom;
    e.bottom = m_ResizeMarks[SE]->m_rcHit.top;
}

void CAreaObjectRect::PlaceIdentifyMarks() {
    const tagSCAN_AREA& a = *m_pArea;
    // Empty on the first Recalc and after Reset. The fresh marks have no meaningful point yet, so
    // they must be placed from the fractions.
    if (m_IdentifyMarks.GetSize() == 0) {
        m_IdentifyMarks.SetSize(HANDLE_COUNT);
        for (int i = 0; i < HANDLE_COUNT; ++i) {
            COpMark* mark = kIdentifyPlaces[i].make(m_pMap);
            mark->m_nSize = HANDLE_SIZE;
            mark->m_nAnchor = kIdentifyPlaces[i].anchor;
            m_IdentifyMarks.SetAt(i, mark);
        }
        m_bKeepIdentFractions = 1;
    }
    // An edge handle keeps its fraction, or during a resize its place along
    // the edge, cut into the edge's new extent.
    auto along = [&](int handleCoord, int from, int to, double& fraction) {
        // Example: y1 0, y2 50, fraction 0.5 gives 25. Otherwise, during a resize, a handle at 80
        // on an edge shrunk to 0..50 is clamped to 50 and its fraction becomes 1.0.
        if (m_bKeepIdentFractions) {
            return AlongEdge(from, to, fraction);
        }
        const int kept = ClampBetween(handleCoord, from, to);
        fraction = FractionOf(kept, from, to, fraction);
        return kept;
    };
    const int eastY = along(m_IdentifyMarks[E]->m_pt[1], a.y1, a.y2, m_fIdentE);
    const int southX = along(m_IdentifyMarks[S]->m_pt[0], a.x1, a.x2, m_fIdentS);
    const int westY = along(m_IdentifyMarks[W]->m_pt[1], a.y1, a.y2, m_fIdentW);
    const int northX = along(m_IdentifyMarks[N]->m_pt[0], a.x1, a.x2, m_fIdentN);
    const int points[HANDLE_COUNT][2] = {{a.x2, a.y2}, {a.x2, eastY}, {a.x2, a.y1}, {southX, a.y1},
                                         {a.x1, a.y1}, {a.x1, westY}, {a.x1, a.y2}, {northX, a.y2}};
    for (int i = 0; i < HANDLE_COUNT; ++i) {
        const int pt[3] = {points[i][0], points[i][1], a.z1};
        m_IdentifyMarks[i]->SetPoint(pt);
    }
}

void CAreaObjectRect::Reset() {
    if (m_pClipMin == nullptr || m_pClipMax == nullptr) {
        return;
    }
    // The area is set to the whole hard clip, and the identify marks are dropped so that the next
    // Recalc recreates them at the middles.
    SetPoint(0, m_pClipMin);
    SetPoint(1, m_pClipMax);
    m_IdentifyMarks.DeleteAll();
    m_fIdentN = m_fIdentS = m_fIdentW = m_fIdentE = 0.5;
    Recalc();
}

void CAreaObjectRect::Draw(CDC* dc) {
    if (m_pArea == nullptr) {
        return;
    }
    CBrush brush(m_bSelected ? kSelectedFill : kFill);
    CPen pen(PS_SOLID, 0, m_bSelected ? kSelectedEdge : kEdge);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    // The +1 on right and bottom makes the drawn rectangle include the right and bottom pixel of
    // m_rcScreen.
    dc->Rectangle(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right + 1, m_rcScreen.bottom + 1);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    if (m_bSelected && m_bHandles) {
        for (INT_PTR i = 0; i < m_ResizeMarks.GetSize(); ++i) {
            m_ResizeMarks[i]->Draw(dc);
        }
        for (INT_PTR i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
            m_IdentifyMarks[i]->Draw(dc);
        }
    }
}

int CAreaObjectRect::HitTest(int x, int y) const {
    const POINT pt{x, y};
    for (INT_PTR i = 0; i < m_ResizeMarks.GetSize(); ++i) {
        if (m_ResizeMarks[i]->HitTest(pt)) {
            return static_cast<int>(i);
        }
    }
    for (INT_PTR i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
        if (m_IdentifyMarks[i]->HitTest(pt)) {
            return HIT_IDENTIFY + static_cast<int>(i);
        }
    }
    return CRect(m_rcScreen).PtInRect(pt) ? HIT_INSIDE : HIT_NONE;
}

int CAreaObjectRect::OnLButtonDown(UINT, const POINT& pt, int*) {
    // Recorded on every press so that the first move's delta is measured from the press point.
    m_ptLast = pt;
    if (m_bSelected) {
        if (!m_bHandles) {
            return 0;
        }
        m_nHit = HitTest(pt.x, pt.y);
        // Only a resize hit (0-7) lets the edge identify handles keep their absolute place.
        // Identify, inside and empty hits use the fractions.
        m_bKeepIdentFractions = m_nHit >= HANDLE_COUNT;
        return m_nHit != HIT_NONE;
    }
    // An unselected area is only selected by a press inside it. m_nHit is left untouched here.
    if (CRect(m_rcScreen).PtInRect(pt)) {
        m_bSelected = 1;
        return 1;
    }
    return 0;
}

void CAreaObjectRect::OnLButtonUp(UINT, const POINT& pt, CScanParamUIBase*, int*) {
    if (!m_bHandles) {
        return;
    }
    for (COpMarkArray* marks : {&m_ResizeMarks, &m_IdentifyMarks}) {
        for (INT_PTR i = 0; i < marks->GetSize(); ++i) {
            // After the release, each mark's hover is recomputed from the release point.
            marks->GetAt(i)->m_bHover = marks->GetAt(i)->HitTest(pt);
        }
    }
    m_nHit = HIT_NONE;
}

int CAreaObjectRect::OnMouseMove(UINT flags, const POINT& pt, CScanParamUIBase* ui, int* redraw) {
    if (!m_bSelected || !m_bHandles || m_pArea == nullptr) {
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0) {
        const int hit = HitTest(pt.x, pt.y);
        for (INT_PTR i = 0; i < m_ResizeMarks.GetSize(); ++i) {
            m_ResizeMarks[i]->m_bHover = hit == i;
        }
        for (INT_PTR i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
            m_IdentifyMarks[i]->m_bHover = hit == HIT_IDENTIFY + i;
        }
        // True only for resize and identify handles, which are the hit codes below HIT_INSIDE.
        return hit < HIT_INSIDE;
    }
    if (m_nHit == HIT_NONE) {
        return 0;
    }
    // The delta is taken against the previous move, because m_ptLast is updated at the end of each
    // move.
    const int dx = pt.x - m_ptLast.x;
    const int dy = pt.y - m_ptLast.y;
    if (m_nHit < HANDLE_COUNT) {
        DragResizeHandle(dx, dy, ui);
        if (redraw != nullptr) {
            *redraw = 1;
        }
    } else if (m_nHit < HIT_INSIDE) {
        // Only the handle moves, so *redraw is not set here.
        DragIdentifyHandle(dx, dy);
    } else {
        DragArea(dx, dy);
        if (redraw != nullptr) {
            *redraw = 1;
        }
    }
    m_ptLast = pt;
    return 1;
}

int CAreaObjectRect::ClampDrag(int value, int axis, CScanParamUIBase* ui) const {
    if (ui != nullptr) {
        // The edit logic's clamp takes priority; the hard clip is used only when no ui is given.
        return axis == 0 ? ui->ClampDragX(value) : ui->ClampDragY(value);
    }
    if (m_pClipMin == nullptr || m_pClipMax == nullptr) {
        return value;
    }
    return ClampBetween(value, m_pClipMin[axis], m_pClipMax[axis]);
}

void CAreaObjectRect::WriteCorners(const tagSCAN_AREA& box, bool corner0, bool corner1) {
    if (corner0) {
        const int pt[3] = {box.x1, box.y1, box.z1};
        SetPoint(0, pt);
    }
    if (corner1) {
        const int pt[3] = {box.x2, box.y2, box.z2};
        SetPoint(1, pt);
    }
    // Recalc runs even when neither corner is written, so the screen state always follows the
    // area.
    Recalc();
}

void CAreaObjectRect::DragResizeHandle(int dx, int dy, CScanParamUIBase* ui) {
    const ResizeRule& rule = kResizeRules[m_nHit];
    const COpMark& handle = *m_ResizeMarks[m_nHit];
    tagSCAN_AREA box = *m_pArea;
    // The handle's current screen point plus the delta is mapped back to steps and clamped. An E
    // handle changes only x2.
    if (rule.moveX) {
        *rule.x(box) =
            ClampDrag(MapFromPixelX(*m_pMap, SaturatingAdd(handle.m_ptScreen.x, dx)), 0, ui);
    }
    if (rule.moveY) {
        *rule.y(box) =
            ClampDrag(MapFromPixelY(*m_pMap, SaturatingAdd(handle.m_ptScreen.y, dy)), 1, ui);
    }
    // The minimum extent is kept only when the edit logic is a CScanParamUIRect.
    if (auto* rect = dynamic_cast<CScanParamUIRect*>(ui)) {
        rect->EnforceMinSize(&box, rule.flags);
    }
    WriteCorners(box, rule.corner0, rule.corner1);
}

void CAreaObjectRect::DragIdentifyHandle(int dx, int dy) {
    const int index = m_nHit - HIT_IDENTIFY;
    // Corner indices map to null.
    double* fraction = index == E   ? &m_fIdentE
                       : index == W ? &m_fIdentW
                       : index == S ? &m_fIdentS
                       : index == N ? &m_fIdentN
                                    : nullptr;
    if (fraction == nullptr) {
        return; // the corners stay on the corners
    }
    COpMark& handle = *m_IdentifyMarks[index];
    const tagSCAN_AREA& a = *m_pArea;
    // E and W slide along y, S and N along x.
    const bool alongY = index == E || index == W;
    const int from = alongY ? a.y1 : a.x1;
    const int to = alongY ? a.y2 : a.x2;
    const int moved = alongY ? MapFromPixelY(*m_pMap, SaturatingAdd(handle.m_ptScreen.y, dy))
                             : MapFromPixelX(*m_pMap, SaturatingAdd(handle.m_ptScreen.x, dx));
    int pt[3] = {handle.m_pt[0], handle.m_pt[1], handle.m_pt[2]};
    pt[alongY ? 1 : 0] = ClampBetween(moved, from, to);
    *fraction = FractionOf(pt[alongY ? 1 : 0], from, to, *fraction);
    handle.SetPoint(pt);
}

void CAreaObjectRect::DragArea(int dx, int dy) {
    tagSCAN_AREA box = *m_pArea;
    // Both pixel corners shift by the same delta. They are held in 64 bits so that KeepInside's
    // extent arithmetic cannot overflow.
    int64_t x1 = MapFromPixelX(*m_pMap, SaturatingAdd(m_ptCorner0.x, dx));
    int64_t y1 = MapFromPixelY(*m_pMap, SaturatingAdd(m_ptCorner0.y, dy));
    int64_t x2 = MapFromPixelX(*m_pMap, SaturatingAdd(m_ptCorner1.x, dx));
    int64_t y2 = MapFromPixelY(*m_pMap, SaturatingAdd(m_ptCorner1.y, dy));
    if (m_pClipMin != nullptr && m_pClipMax != nullptr) {
        KeepInside(x1, x2, m_pClipMin[0], m_pClipMax[0]);
        KeepInside(y1, y2, m_pClipMin[1], m_pClipMax[1]);
    }
    box.x1 = Saturate(x1);
    box.y1 = Saturate(y1);
    box.x2 = Saturate(x2);
    box.y2 = Saturate(y2);
    WriteCorners(box, true, true);
}

void CAreaObjectRect::OnLButtonDblClk(UINT, const POINT& pt, CViewScreenBase* screen) {
    if (!m_bSelected || !m_bHandles) {
        return;
    }
    m_nHit = HitTest(pt.x, pt.y);
    // Only identify hits (8-15) go on. m_nHit keeps this value after the double-click.
    if (m_nHit < HIT_IDENTIFY || m_nHit >= HIT_INSIDE) {
        return;
    }
    COpMark& handle = *m_IdentifyMarks[m_nHit - HIT_IDENTIFY];
    if (!handle.HitTest(pt)) {
        return;
    }
    // Without a screen, mode 0 is used.
    const int mode = screen != nullptr ? screen->GetMode() : 0;
    if (!handle.MoveSensorHere(mode, screen)) {
        AfxMessageBox(IDS_CANNOT_COMMUNICATE, MB_OK | MB_ICONEXCLAMATION);
    }
}

int CAreaObjectRect::OnSetCursor(const POINT& pt, int) {
    if (!m_bSelected || !m_bHandles) {
        return 0;
    }
    // During a drag, the grabbed hit decides the cursor even after the pointer leaves the handle.
    const int hit = m_nHit != HIT_NONE ? m_nHit : HitTest(pt.x, pt.y);
    if (hit < HANDLE_COUNT) {
        // hit % 4 pairs opposite handles. NE (0) and SW (4) get NESW, E and W get WE, SE and NW
        // get NWSE, S and N get NS.
        static const int kSizing[4] = {IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENWSE, IDC_SIZENS};
        SetCursor(LoadStandardCursor(kSizing[hit % 4]));
    } else if (hit < HIT_INSIDE) {
        SetCursor(LoadIdentifyCursor());
    } else if (hit == HIT_INSIDE) {
        SetCursor(LoadStandardCursor(IDC_SIZEALL));
    } else {
        return 0;
    }
    return 1;
}

BOOL CAreaObjectRect::IdentifyRect(CViewScreenBase* screen) {
    auto* driver = screen != nullptr ? dynamic_cast<CVEKDrv*>(screen->GetDriver()) : nullptr;
    if (driver != nullptr && m_IdentifyMarks.GetSize() == HANDLE_COUNT) {
        // The NW identify mark lies at (x1, y2) and the SE mark at (x2, y1), which gives {x1, y2,
        // x2, y1}.
        const int rect[4] = {m_IdentifyMarks[NW]->m_pt[0], m_IdentifyMarks[NW]->m_pt[1],
                             m_IdentifyMarks[SE]->m_pt[0], m_IdentifyMarks[SE]->m_pt[1]};
        driver->IdentifyRectArea(rect);
    }
    return 1;
}
