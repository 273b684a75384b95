#include "drivers/vek/ViewScreenRect.h"

#include "drivers/framework/view/ViewCursors.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/framework/ScanParamUIBase.h"
#include "drivers/framework/view/rulers/RulerLabels.h"
#include "drivers/framework/view/rulers/RulerTicks.h"
#include "drivers/vek/AreaObjectRect.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Wnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kTableColour = RGB(128, 128, 255);
constexpr COLORREF kRulerColour = RGB(128, 128, 128);
constexpr double kInchPerMm = 0.03937007874015748;
// Rulers: the least room below the X baseline and left of the Y line, the
// pixels between a label and its line (the X labels' tops just below the
// baseline, the Y labels' right edges 2 pixels left of the line), and the
// shortest tick step.
constexpr int kRulerXBase = 15; // pixels above the view's bottom
constexpr int kRulerYBase = 20;
constexpr double kLeastTickPixels = 20;
constexpr int kTickLength = 5;
// The table's border reaches this far left of (and above) the table; the Y
// ruler's ticks end this many pixels short of it.
constexpr int kTableBorder = 5;
constexpr int kTableRulerGap = 2;
// The least left edge of a table beside a Y ruler whose line is at x.
constexpr int TableLeftBeside(int lineX) {
    return lineX + kTickLength + 1 + kTableRulerGap + kTableBorder;
}
static_assert(TableLeftBeside(kRulerYBase) == CViewScreenRect::TABLE_LEFT,
              "the first layout leaves the least Y ruler its room");
// A table moved right for the Y ruler is narrower, which may choose another
// tick step with other labels: the room is measured again, this many times
// at most.
constexpr int kRoomPasses = 3;
// Grid lines and ticks are looked for this far outside the view, so that
// they reach the view's edges.
constexpr int kTickMargin = 40;

// The table view's millimetre steps; inches step as in the 3D views
// (kRulerInches).
constexpr double kMillimetreSteps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,
                                       5,    10,   25,   50,  100, 250, 500};

int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A scale that divides: positive and finite, else 1.
double UsableScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace

CViewScreenRect::CViewScreenRect(CWnd* dlg) : CViewScreenBase(dlg) {}

CViewScreenRect::~CViewScreenRect() {
    m_pZMark.reset();
}

CAreaObjectBase* CViewScreenRect::CreateAreaObject() {
    return new CAreaObjectRect(m_pDlg, &m_Map);
}

CAreaObjectRect* CViewScreenRect::RectArea(int index) const {
    if (index < 0 || index >= GetAreaCount()) {
        return nullptr;
    }
    return dynamic_cast<CAreaObjectRect*>(m_aAreas.GetAt(index));
}

BOOL CViewScreenRect::IsZUpperOn() const {
    return m_pParam != nullptr && m_pParam->GetParam() != nullptr &&
           m_pParam->GetParam()->bZUpper != 0;
}

BOOL CViewScreenRect::SetParam(CScanParam* param) {
    const BOOL result = CViewScreenBase::SetParam(param);
    if (m_pZMark != nullptr && param != nullptr && param->GetParam() != nullptr) {
        const int pt[3] = {param->GetParam()->ptZUpperX, param->GetParam()->ptZUpperY, 0};
        m_pZMark->SetPoint(pt);
    }
    return result;
}

BOOL CViewScreenRect::Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param,
                           LPCTSTR firmware, BOOL metric) {
    CViewScreenBase::Init(picture, modeInfo, param, firmware, metric);
    m_bRulerRoomMade = 0;
    LayOutTable(TABLE_LEFT);
    try {
        m_pZMark = std::make_unique<CZUpperMark>(&m_Map);
    } catch (const std::bad_alloc&) {
        CMemoryException memory(FALSE);
        memory.ReportError();
        return 0;
    }
    m_pZMark->m_nSize = 16;
    m_pZMark->m_nAnchor = 4;
    m_pZMark->m_nIconNormal = IDI_ZUPPER;
    m_pZMark->m_nIconBlink = IDI_ZUPPER_BLINK;
    m_pZMark->m_nIconHover = IDI_ZUPPER_HOVER;
    const tagSCAN_PARAM* header = param != nullptr ? param->GetParam() : nullptr;
    const int pt[3] = {header != nullptr ? header->ptZUpperX : 0,
                       header != nullptr ? header->ptZUpperY : 0, 0};
    m_pZMark->SetPoint(pt);
    RecalcLayout();
    return 1;
}

void CViewScreenRect::LayOutTable(int left) {
    const int width = m_rcView.Width();
    const int height = m_rcView.Height();
    const int top = TABLE_TOP;
    int right = width - TABLE_RIGHT_GAP;
    const int bottom = height - TABLE_BOTTOM_GAP;
    const int* clip = m_pModeInfo->HardClip;
    const double dx = static_cast<double>(clip[3]) - clip[0];
    const double dy = static_cast<double>(clip[4]) - clip[1];
    double sx = UsableScale(dx / std::max(right - left, 1));
    const double sy = UsableScale(dy / std::max(bottom - top, 1));
    if (sx < sy) {
        // The table would be narrower than deep: equal scales, centred
        // where that leaves the left edge its room.
        sx = sy;
        const int tableWidth = Saturate(static_cast<int64_t>(std::clamp(dx / sy, 0.0, 1e9)));
        left = std::max(left, (width - tableWidth) / 2);
        right = left + tableWidth;
    }
    m_Map = {sx, sy, left, bottom};
    m_MapInit = m_Map;
    // The table in steps: x from 0 (the origin) to the clip's width, y from
    // 0 to its depth.
    m_rcTableModel[0] = 0;
    m_rcTableModel[1] = RoundHalfAway((static_cast<double>(bottom) - top) * sy);
    m_rcTableModel[2] = RoundHalfAway((static_cast<double>(right) - left) * sx);
    m_rcTableModel[3] = 0;
}

void CViewScreenRect::MakeRoomForRulers(CDC* dc) {
    if (m_bRulerRoomMade || m_pModeInfo == nullptr) {
        return;
    }
    m_bRulerRoomMade = 1;
    MakeRulerFont(dc);
    RulerLayout scratch; // the labels only measure here: nothing is drawn
    CRulerLabels measure(scratch, m_rcView.Width(), m_rcView.Height());
    if (!measure.Create(dc, &m_RulerFont, kRulerColour)) {
        return;
    }
    const tagMAP_2D shown = m_Map;
    const bool zoomed = !(m_Map == m_MapInit);
    bool moved = false;
    for (int pass = 0; pass < kRoomPasses; ++pass) {
        const int lineX =
            YRulerLineX(measure, TicksOf(m_MapInit, PickStep(m_MapInit, measure), false));
        const int least = TableLeftBeside(lineX);
        if (m_MapInit.nOriginX >= least) {
            break;
        }
        LayOutTable(least);
        moved = true;
    }
    if (zoomed) {
        m_Map = shown;
    }
    if (moved) {
        RecalcLayout();
    }
}

void CViewScreenRect::RecalcLayout() {
    m_rcTable.left = MapToPixelX(m_Map, m_rcTableModel[0]);
    m_rcTable.top = MapToPixelY(m_Map, m_rcTableModel[1]);
    m_rcTable.right = MapToPixelX(m_Map, m_rcTableModel[2]);
    m_rcTable.bottom = MapToPixelY(m_Map, m_rcTableModel[3]);
    for (int i = 0; i < GetAreaCount(); ++i) {
        m_aAreas.GetAt(i)->Recalc();
    }
    if (m_pZMark != nullptr) {
        m_pZMark->Recalc();
    }
}

void CViewScreenRect::ResetZoom() {
    m_Map = m_MapInit;
    RecalcLayout();
    Invalidate();
}

void CViewScreenRect::Draw(CDC* dc) {
    MakeRoomForRulers(dc);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(DKGRAY_BRUSH);
    dc->Rectangle(0, 0, m_rcView.Width(), m_rcView.Height());
    CBrush table(kTableColour);
    dc->SelectObject(&table);
    dc->RoundRect(m_rcTable.left - kTableBorder, m_rcTable.top - kTableBorder,
                  m_rcTable.right + kTableBorder + 1, m_rcTable.bottom + kTableBorder + 1, 5, 5);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    if (m_pModeInfo == nullptr) {
        return;
    }
    // The grid: a line every 10 mm from the hard clip's first corner and
    // one on its far edge.
    CPen grid(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&grid);
    const int* clip = m_pModeInfo->HardClip;
    const int stepX = std::max(RoundHalfAway(m_pModeInfo->Resolution[0] * 10 * kInchPerMm), 1);
    const int stepY = std::max(RoundHalfAway(m_pModeInfo->Resolution[1] * 10 * kInchPerMm), 1);
    const int top = MapToPixelY(m_Map, clip[4]);
    const int bottom = MapToPixelY(m_Map, clip[1]) + 1;
    auto vertical = [&](int x, int64_t = 0) {
        const int px = MapToPixelX(m_Map, x);
        dc->MoveTo(px, top);
        dc->LineTo(px, bottom);
    };
    ForEachVisibleStep(m_Map, clip[0], clip[3], stepX, true, vertical);
    vertical(clip[3]);
    const int left = MapToPixelX(m_Map, clip[0]);
    const int right = MapToPixelX(m_Map, clip[3]) + 1;
    auto horizontal = [&](int y, int64_t = 0) {
        const int py = MapToPixelY(m_Map, y);
        dc->MoveTo(left, py);
        dc->LineTo(right, py);
    };
    ForEachVisibleStep(m_Map, clip[1], clip[4], stepY, false, horizontal);
    horizontal(clip[4]);
    dc->SelectObject(previous);
}

void CViewScreenRect::DrawAreas(CDC* dc) {
    CViewScreenBase::DrawAreas(dc);
    if (m_pModeInfo != nullptr) {
        // The rulers' bands, below the X baseline and left of the Y line,
        // are cleared to the panel: a zoomed table, its grid and its areas
        // never cross the labels there.
        MakeRoomForRulers(dc);
        RulerLayout scratch;
        CRulerLabels measure(scratch, m_rcView.Width(), m_rcView.Height());
        if (measure.Create(dc, &m_RulerFont, kRulerColour)) {
            const RulerFrame frame = LayOutRulers(measure);
            CGdiObject* oldBrush = dc->SelectStockObject(DKGRAY_BRUSH);
            const CRect bottom(1, frame.baseY + 1, m_rcView.Width() - 1, m_rcView.Height() - 1);
            const CRect left(1, 1, frame.lineX, frame.baseY + 1);
            for (const CRect& band : {bottom, left}) {
                if (!band.IsRectEmpty()) {
                    dc->FillRect(&band, dc->GetCurrentBrush());
                }
            }
            dc->SelectObject(oldBrush);
        }
        DrawRulers(dc, true);
    }
    if (m_pZMark != nullptr && IsZUpperOn()) {
        m_pZMark->Draw(dc);
    }
}

template <class Visit>
void CViewScreenRect::ForEachVisibleStep(const tagMAP_2D& map, int from, int to, double step,
                                         bool alongX, Visit visit) const {
    const TickRange within = TicksWithin(from, from, to, step);
    if (within.last < within.first) {
        return;
    }
    const int64_t count = within.last + 1;
    const double scale = alongX ? map.dScaleX : map.dScaleY;
    const double first =
        alongX ? from / map.dScaleX + map.nOriginX : map.nOriginY - from / map.dScaleY;
    const double spacing = alongX ? step / map.dScaleX : -step / map.dScaleY;
    // A value lies half a step off its place at most.
    const int margin = kTickMargin + static_cast<int>(std::ceil(0.5 / scale));
    const CRect bounds(0, 0, m_rcView.Width(), m_rcView.Height());
    const TickRange ticks = alongX ? VisibleTicks(first, 0, spacing, 0, bounds, margin, count)
                                   : VisibleTicks(0, first, 0, spacing, bounds, margin, count);
    for (int64_t i = ticks.first; i <= ticks.last; ++i) {
        visit(Saturate(from + TickSteps(i, step)), i);
    }
}

void CViewScreenRect::AvoidMarks(CRulerLabels& labels) const {
    // A mark's square as drawn, in the middle of its hit rectangle, with
    // the pixel its frame may draw beyond it. An edge handle's hit strip
    // runs along the whole edge between the corner handles, but only its
    // square shows: an edge along a ruler keeps the labels beside it.
    auto avoid = [&](const COpMark& mark) {
        const CRect hit(mark.m_rcHit);
        const CPoint centre = hit.CenterPoint();
        CRect square(centre.x - mark.m_nSize / 2, centre.y - mark.m_nSize / 2,
                     centre.x - mark.m_nSize / 2 + mark.m_nSize,
                     centre.y - mark.m_nSize / 2 + mark.m_nSize);
        square.IntersectRect(square, hit);
        square.InflateRect(1, 1);
        labels.Avoid(square);
    };
    const int selected = GetSelected();
    const CAreaObjectRect* area = selected >= 0 ? RectArea(selected) : nullptr;
    if (area != nullptr && area->IsSelected() && area->AreHandlesEnabled()) {
        for (const COpMarkArray* marks : {&area->GetResizeMarks(), &area->GetIdentifyMarks()}) {
            for (INT_PTR i = 0; i < marks->GetSize(); ++i) {
                avoid(*(*marks)[i]);
            }
        }
    }
    if (m_pZMark != nullptr && IsZUpperOn()) {
        avoid(*m_pZMark);
    }
}

void CViewScreenRect::MakeRulerFont(CDC* dc) {
    if (!m_RulerFont.m_bCreated) {
        // Smaller on a screen of more than 96 pixels an inch.
        m_RulerFont.CreateFont(dc->GetDeviceCaps(LOGPIXELSX) > 96 ? -10 : -12, 0, 0, 0, FW_NORMAL,
                               0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    }
}

RulerStepTable CViewScreenRect::StepTable() const {
    return {m_bMetric ? std::span<const double>(kMillimetreSteps)
                      : std::span<const double>(kRulerInches),
            m_bMetric ? kInchPerMm : 1.0};
}

int CViewScreenRect::RulerResolution() const {
    return std::max(std::min(m_pModeInfo->Resolution[0], m_pModeInfo->Resolution[1]), 1);
}

double CViewScreenRect::LeastScale(int axis) const {
    if (m_pModeInfo == nullptr) {
        return LEAST_SCALE;
    }
    // The gap in machine steps over the pixels it may span.
    const RulerStep finest = FinestRulerStep(StepTable(), RulerResolution());
    const int64_t gap =
        LongestTickGap(MachineStepsOf(finest.inches, m_pModeInfo->Resolution[axis]));
    const double pixels = std::min(m_rcView.Width(), m_rcView.Height()) * kFinestTickGapOfView;
    return gap > 0 && pixels > 0 ? std::max(LEAST_SCALE, static_cast<double>(gap) / pixels)
                                 : LEAST_SCALE;
}

RulerStep CViewScreenRect::PickStep(const tagMAP_2D& map, const CRulerLabels& measure) const {
    // The first step that is longer on the screen than the shortest tick
    // step and leaves the labels of both rulers their room; labels count
    // millimetres or inches from the hard clip's corner.
    auto texts = [](const std::vector<RulerTick>& ticks) {
        std::vector<std::string> all;
        for (const RulerTick& tick : ticks) {
            all.push_back(tick.text);
        }
        return all;
    };
    return PickRulerStep(
        StepTable(), RulerResolution(), kLeastTickPixels,
        [&](double inches) { return inches * m_pModeInfo->Resolution[0] / map.dScaleX; },
        [&](const RulerStep& candidate) {
            const double down = candidate.inches * m_pModeInfo->Resolution[1] / map.dScaleY;
            if (down < measure.RoomAlong(texts(TicksOf(map, candidate, false)), 0.0, 1.0)) {
                return HUGE_VAL; // the Y ruler's labels would not fit
            }
            return measure.RoomAlong(texts(TicksOf(map, candidate, true)), 1.0, 0.0);
        });
}

std::vector<CViewScreenRect::RulerTick>
CViewScreenRect::TicksOf(const tagMAP_2D& map, const RulerStep& step, bool alongX) const {
    std::vector<RulerTick> ticks;
    if (step.value == 0) {
        return ticks;
    }
    const int* clip = m_pModeInfo->HardClip;
    const int axis = alongX ? 0 : 1;
    const double spacing = MachineStepsOf(step.inches, m_pModeInfo->Resolution[axis]);
    ForEachVisibleStep(map, clip[axis], clip[axis + 3], spacing, alongX, [&](int v, int64_t index) {
        ticks.push_back({alongX ? MapToPixelX(map, v) : MapToPixelY(map, v),
                         RulerValueText(static_cast<double>(index) * step.value, step.value)});
    });
    return ticks;
}

int CViewScreenRect::YRulerLineX(const CRulerLabels& labels, const std::vector<RulerTick>& ticks) {
    // A label ends this far left of the Y line's pixels (CRulerLabels::Beside).
    const int left = -CRulerLabels::Beside(POINT{0, 0}, -1.0, 0.0).anchor.x;
    int lineX = kRulerYBase;
    for (const RulerTick& tick : ticks) {
        lineX = std::max(lineX, static_cast<int>(labels.Measure(tick.text).cx) + left);
    }
    return lineX;
}

CViewScreenRect::RulerFrame CViewScreenRect::LayOutRulers(const CRulerLabels& measure) const {
    RulerFrame frame;
    frame.step = PickStep(m_Map, measure);
    // The X baseline kRulerXBase above the bottom, or higher when the labels
    // under it need more room; the Y line kRulerYBase from the left, or
    // further right when its widest label needs more room on its left. A
    // label lies this far below the X baseline's pixels and left of the Y
    // line's (CRulerLabels::Beside).
    const int below = CRulerLabels::Beside(POINT{0, 0}, 0.0, 1.0).anchor.y;
    frame.baseY = m_rcView.Height() -
                  std::max(kRulerXBase, static_cast<int>(measure.Measure("0").cy) + below);
    // Each ruler keeps to its side of the other: the X ruler right of the
    // Y ruler's ticks, the Y ruler above the X ruler's.
    std::vector<RulerTick> yTicks;
    for (RulerTick& tick : TicksOf(m_Map, frame.step, false)) {
        if (tick.pixel < frame.baseY - kTickLength - 1) {
            yTicks.push_back(std::move(tick));
        }
    }
    frame.lineX = YRulerLineX(measure, yTicks);
    for (RulerTick& tick : TicksOf(m_Map, frame.step, true)) {
        if (tick.pixel > frame.lineX + kTickLength + 1) {
            frame.xTicks.push_back(std::move(tick));
        }
    }
    frame.yTicks = std::move(yTicks);
    return frame;
}

void CViewScreenRect::DrawRulers(CDC* dc, bool clearOfPicture) {
    MakeRoomForRulers(dc); // makes the font too
    const int* clip = m_pModeInfo->HardClip;
    CRulerLabels labels(m_RulerLayout, m_rcView.Width(), m_rcView.Height());
    labels.Create(dc, &m_RulerFont, kRulerColour);
    if (clearOfPicture) {
        // Inside the panel's frame.
        labels.KeepClearOfPicture(dc, CRect(1, 1, m_rcView.Width() - 1, m_rcView.Height() - 1));
    }
    AvoidMarks(labels);
    const RulerFrame frame = LayOutRulers(labels);
    // The corner where the rulers meet belongs to neither.
    m_rcRulerCorner = CRect(0, frame.baseY, frame.lineX, m_rcView.Height());
    labels.Avoid(m_rcRulerCorner);

    CPen pen(PS_SOLID, 0, kRulerColour);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    const int xFrom = std::max(MapToPixelX(m_Map, clip[0]), frame.lineX + 1);
    const int xTo = MapToPixelX(m_Map, clip[3]) + 1;
    if (xFrom < xTo) {
        labels.Line(dc, POINT{xFrom, frame.baseY}, POINT{xTo, frame.baseY});
    }
    const int yFrom = MapToPixelY(m_Map, clip[4]);
    const int yTo = std::min(MapToPixelY(m_Map, clip[1]) + 1, frame.baseY);
    if (yFrom < yTo) {
        labels.Line(dc, POINT{frame.lineX, yFrom}, POINT{frame.lineX, yTo});
    }
    for (const RulerTick& tick : frame.xTicks) {
        labels.Line(dc, POINT{tick.pixel, frame.baseY - 1},
                    POINT{tick.pixel, frame.baseY - 1 - kTickLength});
        labels.Add(tick.text, POINT{tick.pixel, frame.baseY},
                   {CRulerLabels::Beside(POINT{tick.pixel, frame.baseY}, 0.0, 1.0)});
    }
    for (const RulerTick& tick : frame.yTicks) {
        labels.Line(dc, POINT{frame.lineX + 1, tick.pixel},
                    POINT{frame.lineX + 1 + kTickLength, tick.pixel});
        labels.Add(tick.text, POINT{frame.lineX, tick.pixel},
                   {CRulerLabels::Beside(POINT{frame.lineX, tick.pixel}, -1.0, 0.0)});
    }
    labels.DrawLabels(dc);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

BOOL CViewScreenRect::GetZUpperPoint(int out[2]) const {
    if (m_pZMark == nullptr) {
        return 0;
    }
    out[0] = m_pZMark->m_pt[0];
    out[1] = m_pZMark->m_pt[1];
    return 1;
}

void CViewScreenRect::SetZUpperPoint(const int pt[2]) {
    if (m_pZMark != nullptr) {
        const int point[3] = {pt[0], pt[1], 0};
        m_pZMark->SetPoint(point);
        Invalidate();
    }
}

BOOL CViewScreenRect::MeasureZUpperLimit() {
    auto* driver = dynamic_cast<CVEKDrv*>(m_pDriver);
    if (m_pZMark == nullptr || m_pParam == nullptr || driver == nullptr) {
        return 0;
    }
    int z = INT_MAX;
    for (int i = 0; i < m_pParam->GetAreaCount(); ++i) {
        z = std::min(z, m_pParam->GetArea(i)->z1);
    }
    if (z == INT_MAX && m_pModeInfo != nullptr) {
        z = m_pModeInfo->HardClip[2]; // no area: the lowest height there is
    }
    const int xy[2] = {m_pZMark->m_pt[0], m_pZMark->m_pt[1]};
    const BOOL result = driver->SetZUpperLimit(m_nMode, xy, z);
    m_pZMark->Blink(this);
    return result;
}

BOOL CViewScreenRect::IdentifyRect(int index) {
    if (CAreaObjectRect* area = RectArea(index)) {
        area->IdentifyRect(this);
    }
    return 1;
}

void CViewScreenRect::EnableHandles(BOOL enable) {
    for (int i = 0; i < GetAreaCount(); ++i) {
        if (CAreaObjectRect* area = RectArea(i)) {
            area->EnableHandles(enable);
        }
    }
}

int CViewScreenRect::OnLButtonDown(UINT flags, POINT pt, int* changed) {
    if (!IsInView(pt)) {
        return 0;
    }
    m_ptLast = m_ptDragStart = pt;
    m_bDragging = 1;
    m_nSavedMouseMode = m_nMouseMode;
    int result = 0;
    if (m_nMouseMode == MODE_SELECT) {
        if (IsZUpperOn() && m_pZMark != nullptr && m_pZMark->HitTest(pt)) {
            m_pZMark->m_bDrag = 1;
            result = 1;
        } else {
            const int selected = m_aAreas.GetSelected();
            CAreaObjectBase* current =
                selected >= 0 && selected < GetAreaCount() ? m_aAreas.GetAt(selected) : nullptr;
            if (current == nullptr || !current->OnLButtonDown(flags, pt, changed)) {
                for (int i = 0; i < GetAreaCount(); ++i) {
                    CAreaObjectBase* area = m_aAreas.GetAt(i);
                    if (area != current && area->OnLButtonDown(flags, pt, changed) &&
                        area->IsSelected()) {
                        Select(i);
                        if (changed != nullptr) {
                            *changed = 1;
                        }
                        break;
                    }
                }
            }
        }
    }
    if (flags & MK_SHIFT) {
        m_nMouseMode = MODE_MOVE; // until the release
    }
    return result;
}

int CViewScreenRect::OnMouseMove(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) {
    switch (m_nMouseMode) {
    case MODE_SELECT:
        if (m_pZMark != nullptr && m_pZMark->m_bDrag) {
            m_pZMark->MoveBy(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
            int moved[3] = {m_pZMark->m_pt[0], m_pZMark->m_pt[1], m_pZMark->m_pt[2]};
            if (ui != nullptr) {
                moved[0] = ui->ClampDragX(moved[0]);
                moved[1] = ui->ClampDragY(moved[1]);
            }
            m_pZMark->SetPoint(moved);
            m_ptLast = pt;
            if (changed != nullptr) {
                *changed = 1;
            }
            Invalidate();
            return 1;
        }
        if (m_pZMark != nullptr) {
            m_pZMark->m_bHover = m_pZMark->HitTest(pt);
        }
        Invalidate();
        return CViewScreenBase::OnMouseMove(flags, pt, ui, changed);
    case MODE_MOVE:
        if (!m_bDragging || (flags & MK_LBUTTON) == 0) {
            return 0;
        }
        m_Map.nOriginX = SaturatingAdd(m_Map.nOriginX, int64_t{pt.x} - m_ptLast.x);
        m_Map.nOriginY = SaturatingAdd(m_Map.nOriginY, int64_t{pt.y} - m_ptLast.y);
        RecalcLayout();
        m_ptLast = pt;
        Invalidate();
        return 1;
    case MODE_ZOOM:
        if (m_bDragging && (flags & MK_LBUTTON) != 0) {
            TrackRubberBand(m_ptDragStart, pt);
        }
        return 0;
    default:
        return 0;
    }
}

int CViewScreenRect::OnLButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) {
    if (m_nMouseMode == MODE_SELECT) {
        if (m_pZMark != nullptr && m_pZMark->m_bDrag) {
            m_pZMark->m_bDrag = 0;
            m_pZMark->m_bHover = 0;
        } else {
            for (int i = 0; i < GetAreaCount(); ++i) {
                if (m_aAreas.GetAt(i)->IsSelected()) {
                    m_aAreas.GetAt(i)->OnLButtonUp(flags, pt, ui, changed);
                }
            }
        }
    } else if (m_nMouseMode == MODE_ZOOM && m_bDragging) {
        CRect band(m_ptDragStart.x, m_ptDragStart.y, pt.x, pt.y);
        band.NormalizeRect();
        if (band.IsRectEmpty()) {
            ZoomAbout(pt, 2.0 / 3.0, 1.5);
        } else {
            ZoomToBand(band);
        }
        RecalcLayout();
        Invalidate();
    }
    m_bDragging = 0;
    m_nMouseMode = m_nSavedMouseMode;
    return 0;
}

void CViewScreenRect::ZoomAbout(POINT about, double factor, double pixelFactor) {
    double* scales[2] = {&m_Map.dScaleX, &m_Map.dScaleY};
    const double limits[2] = {m_MapInit.dScaleX, m_MapInit.dScaleY};
    int* origins[2] = {&m_Map.nOriginX, &m_Map.nOriginY};
    const int at[2] = {about.x, about.y};
    for (int axis = 0; axis < 2; ++axis) {
        const double old = *scales[axis];
        double wanted = old * factor;
        // Zooming in and back out multiplies by factors that are not exact
        // inverses in floating point: a scale a rounding error short of the
        // first view's is the first view.
        if (std::abs(wanted - limits[axis]) <= limits[axis] * 1e-9) {
            wanted = limits[axis];
        }
        const double scale =
            std::clamp(wanted, std::min(LeastScale(axis), limits[axis]), limits[axis]);
        // Distances grow by the zoom made: the nominal one unless a limit cut it.
        const double made = scale == wanted ? pixelFactor : old / scale;
        *scales[axis] = scale;
        const double distance = (static_cast<double>(at[axis]) - *origins[axis]) * made;
        *origins[axis] = SaturatingAdd(at[axis], -static_cast<int64_t>(RoundHalfAway(distance)));
    }
}

void CViewScreenRect::ZoomToBand(const CRect& band) {
    const double f = std::min(static_cast<double>(m_rcView.Width()) / band.Width(),
                              static_cast<double>(m_rcView.Height()) / band.Height());
    const POINT centre = band.CenterPoint();
    ZoomAbout(centre, 1.0 / f, f);
    // The band's centre to the middle of the view.
    m_Map.nOriginX = SaturatingAdd(m_Map.nOriginX, int64_t{m_rcView.Width() / 2} - centre.x);
    m_Map.nOriginY = SaturatingAdd(m_Map.nOriginY, int64_t{m_rcView.Height() / 2} - centre.y);
}

int CViewScreenRect::OnRButtonDown(UINT, POINT, int*) {
    return 0;
}

void CViewScreenRect::OnRButtonUp(UINT, POINT pt, CScanParamUIBase*, int*) {
    if (m_nMouseMode == MODE_ZOOM) {
        ZoomAbout(pt, 1.5, 2.0 / 3.0);
        RecalcLayout();
        Invalidate();
    }
    m_bDragging = 0;
}

BOOL CViewScreenRect::OnMouseWheel(UINT, short delta, POINT screenPt) {
    if (m_pDlg == nullptr) {
        return FALSE;
    }
    POINT pt = screenPt;
    m_pDlg->ScreenToClient(&pt);
    if (!m_rcView.PtInRect(pt)) {
        return FALSE;
    }
    const POINT centre{m_rcView.Width() / 2, m_rcView.Height() / 2};
    if (delta < 0) {
        ZoomAbout(centre, 1.1, 10.0 / 11.0);
    } else {
        ZoomAbout(centre, 10.0 / 11.0, 1.1);
    }
    RecalcLayout();
    Invalidate();
    return TRUE;
}

BOOL CViewScreenRect::OnSetCursor(POINT pt, UINT hitTest) {
    if (!m_bDragging && !IsInView(pt)) {
        return FALSE;
    }
    switch (m_nMouseMode) {
    case MODE_MOVE:
        SetCursor(LoadViewCursor(IDC_CURSOR_MOVE, IDC_SIZEALL));
        return TRUE;
    case MODE_ZOOM:
        SetCursor(LoadViewCursor(IDC_CURSOR_ZOOM, IDC_CROSS));
        return TRUE;
    case MODE_SELECT:
        if (IsZUpperOn() && m_pZMark != nullptr && m_pZMark->HitTest(pt)) {
            SetCursor(LoadStandardCursor(IDC_ARROW));
            return TRUE;
        }
        return CViewScreenBase::OnSetCursor(pt, hitTest);
    default:
        return FALSE;
    }
}

void CViewScreenRect::OnLButtonDblClk(UINT flags, POINT pt) {
    if (IsZUpperOn() && m_pZMark != nullptr && m_pZMark->HitTest(pt)) {
        MeasureZUpperLimit();
        return;
    }
    CViewScreenBase::OnLButtonDblClk(flags, pt);
}
