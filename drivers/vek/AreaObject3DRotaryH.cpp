/*
 * Builds and draws the rotary preview: the hard clip cylinder's two end arcs and an area sector's
 * four arcs, placed by turn value about X. The build methods fill model-space lists. The draw
 * methods split the projected lists into equal arcs by size alone (halves for the table, quarters
 * for the area), so every arc must get the same turn values. Silhouettes come from each arc's
 * extreme screen y, and the runs between them are joined into filled polygons.
 */
#include "drivers/vek/AreaObject3DRotaryH.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Messages.h"

#include <algorithm>
#include <cmath>

namespace {

// Angle constants of the arcs: the table's in double, the area's in single
// precision.
constexpr double kQuarterTurn = 1.5707963267500002;
constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr float kQuarterTurnF = 1.5707964f;
constexpr float kRadiansPerDegreeF = 0.017453292f;

// Indices (within an arc of q points starting at base) of the vertices with
// the smallest and the largest screen y; the first one found wins a tie.
void TopAndBottom(const CAreaObject3D::CVertexArray& list, INT_PTR base, INT_PTR q, INT_PTR& top,
                  INT_PTR& bottom) {
    // Indices are relative to base; with q of 1, both stay 0.
    top = bottom = 0;
    for (INT_PTR i = 1; i < q; ++i) {
        const int y = list.GetAt(base + i).screen[1];
        if (y < list.GetAt(base + top).screen[1]) {
            top = i;
        }
        if (y > list.GetAt(base + bottom).screen[1]) {
            bottom = i;
        }
    }
}

// Appends the pixels of the arc's vertices from index from to index to
// (within the arc at base), ascending or descending; nothing when the run
// is empty in its direction.
void AppendRun(std::vector<POINT>& points, const CAreaObject3D::CVertexArray& list, INT_PTR base,
               INT_PTR from, INT_PTR to) {
    auto pixel = [&](INT_PTR i) {
        const int* s = list.GetAt(base + i).screen;
        return POINT{s[0], s[1]};
    };
    if (from <= to) {
        for (INT_PTR i = from; i <= to; ++i) {
            points.push_back(pixel(i));
        }
    }
}

void AppendRunDown(std::vector<POINT>& points, const CAreaObject3D::CVertexArray& list,
                   INT_PTR base, INT_PTR from, INT_PTR to) {
    // Walks down from from to to inclusive; a from below to appends nothing.
    for (INT_PTR i = from; i >= to; --i) {
        const int* s = list.GetAt(base + i).screen;
        points.push_back(POINT{s[0], s[1]});
    }
}

void NumberVertices(CAreaObject3D::CVertexArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // Each vertex's nIndex becomes its position in the list, and the draw methods renumber on
        // every call.
        list.ElementAt(i).nIndex = static_cast<int>(i);
    }
}

} // namespace

void CAreaObject3DRotaryH::Recalc() {
    if (m_pArea != nullptr && m_pMode != nullptr) {
        // The 64-bit sum keeps x1 + x2 from overflowing int before halving; y 0 is on the axis and
        // z is z1.
        const int point[3] = {
            static_cast<int>((static_cast<int64_t>(m_pArea->x1) + m_pArea->x2) / 2), 0,
            m_pArea->z1};
        CreateZMark(point);
    }
}

int CAreaObject3DRotaryH::OnMouseMove(UINT flags, const POINT& pt, CScanParamUIBase* ui,
                                      int* redraw) {
    CAreaObject3DVEK::OnMouseMove(flags, pt, ui, redraw);
    if (!IsSelected()) {
        return 0;
    }
    if ((flags & MK_LBUTTON) != 0) {
        // A zero y offset keeps the drag along the axis.
        return DragZMark(pt, pt.x - m_ptLast.x, 0);
    }
    return HoverZMark(HitTest(pt.x, pt.y));
}

std::vector<CAreaObject3DRotaryH::TurnRun>
CAreaObject3DRotaryH::AreaTurns(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) {
    const int64_t n = WholeDegreeArcStep(mode->Resolution[1]);
    const int64_t clipY1 = mode->HardClip[1];
    const int64_t clipY2 = mode->HardClip[4];
    // y1 and y2 are cut to multiples of n and counted back from clip y2. Example: n 10, clip y2
    // 3600, y1 125 and y2 245 give start 3480 and end 3360, one run of 13 values.
    const int64_t start = clipY2 - area->y1 / n * n;
    const int64_t end = clipY2 - area->y2 / n * n;
    std::vector<TurnRun> runs;
    if (area->y2 >= area->y1) {
        runs.push_back({start, end, n});
    } else {
        runs.push_back({start, n, n});
        runs.push_back({clipY2 - clipY1, end, n});
    }
    int64_t count = 0;
    for (const TurnRun& run : runs) {
        count += run.Count();
    }
    // The step comes from the total count of both runs, and every run gets that same step.
    for (TurnRun& run : runs) {
        run.step = ArcStepWithin(n, count);
    }
    return runs;
}

BOOL CAreaObject3DRotaryH::BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA*) {
    return BuildOrReport([&] {
        CVertexArray& list = Fresh(m_pTableVerts);
        // Clamping to 1 keeps the angle formula from dividing by zero.
        const int resY = std::max(mode->Resolution[1], 1);
        const int64_t y1 = mode->HardClip[1];
        const int64_t y2 = mode->HardClip[4];
        // ArcStepWithin picks the step from the two-degree step and the count of points it would
        // give; an empty range counts 0.
        const int64_t step = ArcStepWithin(TwoDegreeArcStep(resY),
                                           y2 >= y1 ? (y2 - y1) / TwoDegreeArcStep(resY) + 1 : 0);
        const double r = static_cast<double>(mode->HardClip[5]) / std::max(mode->Resolution[2], 1);
        // The same turn values are walked for x1 and then x2, so DrawTable can split the list into
        // two arcs of equal length.
        for (const int x : {mode->HardClip[0], mode->HardClip[3]}) {
            for (int64_t d = y2; d >= y1; d -= step) {
                // Example: Resolution y 3600 and d 900 give 90 - 90 = 0 degrees, the point (x, r,
                // 0) on +y; d 0 gives straight up.
                const double a =
                    kQuarterTurn - static_cast<double>(d) * 360.0 / resY * kRadiansPerDegree;
                CVertex v{};
                v.model[0] = ToModel(x, mode->Resolution[0]);
                v.model[1] = static_cast<float>(r * std::cos(a));
                v.model[2] = static_cast<float>(r * std::sin(a));
                list.Add(v);
            }
        }
        return 1;
    });
}

BOOL CAreaObject3DRotaryH::BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                                             int rescan) {
    m_bRescanArea = rescan;
    return BuildOrReport([&] {
        CVertexArray& list = Fresh(m_pAreaVerts);
        const float resY = static_cast<float>(std::max(mode->Resolution[1], 1));
        const std::vector<TurnRun> turns = AreaTurns(mode, area);
        const float outer = ToModel(mode->HardClip[5], mode->Resolution[2]);
        // A negative z1 sets the inner radius to 0, so the sector reaches the axis.
        const float inner = area->z1 < 0 ? 0.0f : ToModel(area->z1, mode->Resolution[2]);
        // The nesting gives four equal arcs in this order: outer x1, inner x1, outer x2, inner x2.
        // These are DrawArea's arcs a, b, c and d.
        for (const int x : {area->x1, area->x2}) {
            for (const float r : {outer, inner}) {
                for (const TurnRun& run : turns) {
                    for (int64_t t = run.first; t >= run.last; t -= run.step) {
                        const float a = kQuarterTurnF -
                                        static_cast<float>(t) * 360.0f / resY * kRadiansPerDegreeF;
                        CVertex v{};
                        v.model[0] = ToModel(x, mode->Resolution[0]);
                        v.model[1] = r * std::cos(a);
                        v.model[2] = r * std::sin(a);
                        list.Add(v);
                    }
                }
            }
        }
        return 1;
    });
}

void CAreaObject3DRotaryH::Draw3D(CDC* dc, const tagSCANMODEINFO* mode) {
    DrawTable(dc, mode);
    DrawArea(dc, mode);
    CAreaObject3DVEK::Draw3D(dc, mode);
}

void CAreaObject3DRotaryH::DrawTable(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pTableVerts == nullptr) {
        return;
    }
    CVertexArray& list = *m_pTableVerts;
    NumberVertices(list);
    // The first half is the end arc at clip x1, the second the one at x2.
    const INT_PTR q = list.GetSize() / 2;
    if (q == 0) {
        return;
    }
    INT_PTR top1, bottom1, top2, bottom2;
    // The extreme screen-y points of each end disc are its silhouette; t1-t2 and b1-b2 bound the
    // band between the discs.
    TopAndBottom(list, 0, q, top1, bottom1);
    TopAndBottom(list, q, q, top2, bottom2);
    const POINT t1 = PixelOf(list.GetAt(top1)), b1 = PixelOf(list.GetAt(bottom1));
    const POINT t2 = PixelOf(list.GetAt(q + top2)), b2 = PixelOf(list.GetAt(q + bottom2));

    CPen grey(PS_SOLID, 0, GREY);
    CBrush lightGrey(LIGHT_GREY);
    CPen* oldPen = dc->SelectObject(&grey);
    CBrush* oldBrush = dc->SelectObject(&lightGrey);
    std::vector<POINT> end1, end2;
    AppendRun(end1, list, 0, 0, q - 1);
    AppendRun(end2, list, q, 0, q - 1);
    // Drawing order: the disc at x1, the band filled without a pen, its grey outline, then the
    // disc at x2 on top of the band.
    DrawClosed(dc, end1);
    dc->SelectStockObject(NULL_PEN);
    DrawClosed(dc, {t1, t2, b2, b1});
    dc->SelectObject(&grey);
    dc->MoveTo(t1);
    dc->LineTo(t2);
    dc->LineTo(b2);
    dc->LineTo(b1);
    dc->LineTo(t1);
    DrawClosed(dc, end2);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CAreaObject3DRotaryH::DrawArea(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pAreaVerts == nullptr) {
        return;
    }
    CVertexArray& list = *m_pAreaVerts;
    NumberVertices(list);
    const INT_PTR q = list.GetSize() / 4;
    if (q == 0) {
        return;
    }
    const INT_PTR a = 0, b = q, c = 2 * q, d = 3 * q; // the four arcs
    INT_PTR aTop, aBottom, cTop, cBottom;
    TopAndBottom(list, a, q, aTop, aBottom);
    TopAndBottom(list, c, q, cTop, cBottom);
    // The face tests below treat a smaller ndc z as nearer the viewer.
    auto depth = [&](INT_PTR i) { return list.GetAt(i).ndc[2]; };
    auto pixel = [&](INT_PTR i) { return PixelOf(list.GetAt(i)); };

    CBrush fill(AreaFillColour());
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CBrush* oldBrush = dc->SelectObject(&fill);
    // The faces across the sector at its start and at its end, when their
    // outer edge lies nearer the viewer than the inner one.
    if (q >= 2 && depth(a + 1) < depth(b + 1)) {
        DrawClosed(dc, {pixel(a + 1), pixel(b + 1), pixel(d + 1), pixel(c + 1)});
    }
    if (depth(a + q - 1) < depth(b + q - 1)) {
        DrawClosed(dc, {pixel(a + q - 1), pixel(b + q - 1), pixel(d + q - 1), pixel(c + q - 1)});
    }
    // The outer surface in three pieces between the silhouettes.
    const INT_PTR runs[3][4] = {
        {1, cBottom, aBottom, 1}, {cTop, q - 1, q - 1, aTop}, {cTop, cBottom, aBottom, aTop}};
    for (const auto& run : runs) {
        std::vector<POINT> outer;
        AppendRun(outer, list, c, run[0], run[1]);
        AppendRunDown(outer, list, a, run[2], run[3]);
        DrawClosed(dc, outer);
    }
    // The end face at x2: an annular sector.
    std::vector<POINT> end;
    // The outer arc at x2 walked forward, then the inner arc at x2 walked backward, closes the
    // annular sector.
    AppendRun(end, list, c, 0, q - 1);
    AppendRunDown(end, list, d, q - 1, 0);
    DrawClosed(dc, end);
    // The old brush is selected back before fill is destroyed at the end of the scope.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}
