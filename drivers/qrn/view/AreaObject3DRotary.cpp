/*
 * Builds and draws a rotary scan area as a wedge of the turntable's cylinder. TurnPoint puts a
 * turn position on a circle of radius HardClip z2 at a given height. The table list holds such a
 * ring at the lower and then the upper HardClip height. The area list holds, for each area height,
 * an axis point followed by the arc from ArcPositions. The draw methods split these lists in
 * halves by that layout and pick outline points by screen x. Draw3D paints the table, then the
 * area over it.
 */
#include "drivers/qrn/view/AreaObject3DRotary.h"

#include "drivers/framework/view/ArcSteps.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Index of the vertex with the smallest (or largest) screen x within
// [first, first + count); the first one found wins a tie.
INT_PTR ExtremeX(const CAreaObject3D::CVertexArray& list, INT_PTR first, INT_PTR count,
                 bool leftmost) {
    INT_PTR best = first;
    for (INT_PTR i = first + 1; i < first + count; ++i) {
        const int x = list.GetAt(i).screen[0];
        const int b = list.GetAt(best).screen[0];
        if (leftmost ? x < b : x > b) {
            best = i;
        }
    }
    return best;
}

// Appends the vertices from..to (inclusive) of a list to run.
void AppendRun(CAreaObject3D::CVertexArray& run, const CAreaObject3D::CVertexArray& list,
               INT_PTR from, INT_PTR to) {
    for (INT_PTR i = from; i <= to; ++i) {
        run.Add(list.GetAt(i));
    }
}

} // namespace

void CAreaObject3DRotary::TurnPoint(const tagSCANMODEINFO* mode, int64_t x, float r, float h,
                                    float out[3]) {
    // At least 1 step per turn, so the division below is never by zero.
    const double perTurn = std::max(mode->Resolution[0], 1);
    const double d = static_cast<double>(mode->HardClip[3]) - static_cast<double>(x);
    // Positions count back from the turn's end. At 3600 steps per turn and an end of 3600, x =
    // 3600 gives -90 degrees, the point (0, -r), and x = 2700 gives -180 degrees, the point (-r,
    // 0).
    const double phi = (-(360.0 / perTurn) * d - 90.0) * kRadiansPerDegree;
    out[0] = static_cast<float>(r * std::cos(phi));
    out[1] = static_cast<float>(r * std::sin(phi));
    out[2] = h;
}

std::vector<int64_t> CAreaObject3DRotary::ArcPositions(const tagSCANMODEINFO* mode,
                                                       const tagSCAN_AREA* area) {
    const int64_t n = WholeDegreeArcStep(mode->Resolution[0]);
    const int64_t turnEnd = mode->HardClip[3];
    const int64_t turnStart = mode->HardClip[0];
    // Runs [from, to] walked upwards on multiples of n, ends included.
    struct Span {
        int64_t from;
        int64_t to;
    };
    std::vector<Span> spans;
    // A range with x2 below x1 runs through zero, so it is split into x1 to the turn's end and the
    // turn's start to x2.
    if (area->x2 >= area->x1) {
        spans.push_back({area->x1, area->x2});
    } else {
        spans.push_back({area->x1, turnEnd});
        spans.push_back({turnStart, area->x2});
    }
    int64_t count = 0;
    for (const Span& s : spans) {
        // Each span is estimated at its length over n plus 2 points for its ends. ArcStepWithin
        // then picks the step from n and this total.
        count += std::max<int64_t>(0, (s.to - s.from) / n) + 2;
    }
    const int64_t step = ArcStepWithin(n, count);
    std::vector<int64_t> positions;
    for (const Span& s : spans) {
        positions.push_back(s.from);
        // Inner points lie on multiples of step strictly between the ends. With step 10, from 2705
        // to 2730 gives 2705, 2710, 2720 and 2730, and a one-point span adds its position once.
        for (int64_t x = (s.from / step + 1) * step; x < s.to; x += step) {
            positions.push_back(x);
        }
        if (s.to != s.from) {
            positions.push_back(s.to);
        }
    }
    return positions;
}

BOOL CAreaObject3DRotary::BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA*) {
    return BuildOrReport([&] {
        CVertexArray& list = Fresh(m_pTableVerts);
        const int64_t x1 = mode->HardClip[0];
        const int64_t x2 = mode->HardClip[3];
        const int64_t b = TwoDegreeArcStep(mode->Resolution[0]);
        // The count passed on is the number of b-spaced points across the turn. It is 0 when the
        // clip is reversed, and then the loop adds nothing.
        const int64_t step = ArcStepWithin(b, x2 >= x1 ? (x2 - x1) / b + 1 : 0);
        const float r = ToModel(mode->HardClip[5], mode->Resolution[2]);
        // The lower ring comes first, and both rings have the same count, which DrawTable relies
        // on to split the list in half.
        for (const int height : {mode->HardClip[1], mode->HardClip[4]}) {
            const float h = ToModel(height, mode->Resolution[1]);
            for (int64_t d = x2; d >= x1; d -= step) {
                CVertex v{};
                // d walks down from x2, so the positions passed are 0, step, 2 step and so on, up
                // to x2 - x1.
                TurnPoint(mode, x2 - d, r, h, v.model); // the position of d
                list.Add(v);
            }
        }
        return 1;
    });
}

BOOL CAreaObject3DRotary::BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                                            int rescan) {
    m_bRescanArea = rescan;
    return BuildOrReport([&] {
        CVertexArray& list = Fresh(m_pAreaVerts);
        const std::vector<int64_t> arc = ArcPositions(mode, area);
        const float r = ToModel(mode->HardClip[5], mode->Resolution[2]);
        // For each height, the axis point (model x and y at 0) comes first, then the arc, giving
        // the layout DrawArea indexes into.
        for (const int height : {area->y1, area->y2}) {
            const float h = ToModel(height, mode->Resolution[1]);
            CVertex axis{};
            axis.model[2] = h;
            list.Add(axis);
            for (const int64_t x : arc) {
                CVertex v{};
                TurnPoint(mode, x, r, h, v.model);
                list.Add(v);
            }
        }
        return 1;
    });
}

void CAreaObject3DRotary::Draw3D(CDC* dc, const tagSCANMODEINFO* mode) {
    DrawTable(dc, mode);
    DrawArea(dc, mode);
}

void CAreaObject3DRotary::DrawTable(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pTableVerts == nullptr || m_pTableVerts->GetSize() < 2) {
        return;
    }
    const CVertexArray& list = *m_pTableVerts;
    const INT_PTR q = list.GetSize() / 2;
    CVertexArray bottom, top;
    AppendRun(bottom, list, 0, q - 1);
    AppendRun(top, list, q, 2 * q - 1);
    // The ring points farthest left and right on screen mark the cylinder's outline: bl and br on
    // the lower ring, tl and tr on the upper.
    const POINT bl = PixelOf(list.GetAt(ExtremeX(list, 0, q, true)));
    const POINT br = PixelOf(list.GetAt(ExtremeX(list, 0, q, false)));
    const POINT tl = PixelOf(list.GetAt(ExtremeX(list, q, q, true)));
    const POINT tr = PixelOf(list.GetAt(ExtremeX(list, q, q, false)));

    const COLORREF fill = LIGHT_GREY;
    DrawPolygon(dc, bottom, GREY, 0, &fill, Facing::View);
    CBrush band(LIGHT_GREY);
    // The band is filled with no pen. Only its two sides are then drawn in grey, and the upper
    // ring is painted over it.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc->SelectObject(&band);
    DrawClosed(dc, {bl, br, tr, tl});
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    CPen grey(PS_SOLID, 0, GREY);
    CPen* old = dc->SelectObject(&grey);
    dc->MoveTo(bl);
    dc->LineTo(tl);
    dc->MoveTo(br);
    dc->LineTo(tr);
    dc->SelectObject(old);
    DrawPolygon(dc, top, GREY, 0, &fill, Facing::View);
}

void CAreaObject3DRotary::DrawArea(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pAreaVerts == nullptr || m_pAreaVerts->GetSize() < 4) {
        return;
    }
    const CVertexArray& list = *m_pAreaVerts;
    const INT_PTR half = list.GetSize() / 2; // axis point + arc, per sector
    const INT_PTR q = half - 1;              // points of an arc
    const INT_PTR bottomArc = 1;
    const INT_PTR topArc = half + 1;
    const COLORREF fill = AreaFillColour();

    CVertexArray sector;
    AppendRun(sector, list, 0, half - 1);
    DrawPolygon(dc, sector, BLACK, 0, &fill, Facing::View);
    // The flat faces from the axis to the arc's ends, the farther one first.
    auto flatFace = [&](INT_PTR end) {
        CVertexArray face;
        face.Add(list.GetAt(0));
        face.Add(list.GetAt(bottomArc + end));
        face.Add(list.GetAt(topArc + end));
        face.Add(list.GetAt(half));
        DrawPolygon(dc, face, BLACK, 0, &fill, Facing::View);
    };
    // A greater ndc z counts as farther here, so the farther flat face is painted first and the
    // nearer one over it.
    const bool startFarther = list.GetAt(topArc).ndc[2] > list.GetAt(topArc + q - 1).ndc[2];
    flatFace(startFarther ? 0 : q - 1);
    flatFace(startFarther ? q - 1 : 0);
    // The curved face, in runs between the leftmost and rightmost points.
    INT_PTR a = ExtremeX(list, topArc, q, true) - topArc;
    INT_PTR b = ExtremeX(list, topArc, q, false) - topArc;
    if (a > b) {
        std::swap(a, b);
    }
    const INT_PTR cuts[][2] = {{0, a}, {a, b}, {b, q - 1}};
    for (const auto& cut : cuts) {
        if (cut[1] <= cut[0]) {
            continue;
        }
        CVertexArray face;
        AppendRun(face, list, bottomArc + cut[0], bottomArc + cut[1]);
        // Each face goes forward along the lower arc and back along the upper one, closing a
        // strip.
        for (INT_PTR i = cut[1]; i >= cut[0]; --i) {
            face.Add(list.GetAt(topArc + i));
        }
        DrawPolygon(dc, face, BLACK, 0, &fill, Facing::View);
    }
    sector.RemoveAll();
    AppendRun(sector, list, half, 2 * half - 1);
    DrawPolygon(dc, sector, BLACK, 0, &fill, Facing::View);
}
