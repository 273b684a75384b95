/*
 * Builds and draws a planar scan area as rectangles on the scanned plane, each turned about the
 * vertical axis by the angle from SurfaceDegrees. Each Build method refills its lists through
 * Fresh and places corners with PlanePoint: the table and area at the far depth HardClip z2, their
 * near copies at HardClip z1, plus a reach circle of radius HardClip z2. TransformVertices
 * projects the three added lists after the base call, and the bounds methods merge the near limits
 * and reach circle into the base bounds. Draw3D paints the table, then the area over it.
 */
#include "drivers/qrn/view/AreaObject3DPlanar.h"

#include "drivers/qrn/QRNRecords.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// With a point every 2 degrees and REACH_POINTS at 181, i runs from 0 to 180, covering 0 to 360
// degrees, so the last point repeats the first and closes the circle.
constexpr double kReachStepDegrees = 2.0;

} // namespace

// Deletes only the three lists this class adds. Each may still be null if it was never built, and
// deleting null does nothing.
CAreaObject3DPlanar::~CAreaObject3DPlanar() {
    delete m_pNearLimits;
    delete m_pNearArea;
    delete m_pReachCircle;
}

// With the A/C-axis unit, the C angle becomes degrees: c = 900 at 3600 steps per turn gives 90. A
// zero count per turn, or a zero rotary resolution, gives 0 instead of dividing by zero.
double CAreaObject3DPlanar::SurfaceDegrees(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) {
    if (HasACUnit(*mode)) {
        int32_t a = 0, c = 0;
        GetAreaACAngles(area, a, c);
        const int perTurn = mode->ACUnit[AC_C_STEPS_PER_TURN];
        return perTurn != 0 ? static_cast<double>(c) * 360.0 / perTurn : 0.0;
    }
    return mode->AxisRotReso != 0
               ? static_cast<double>(area->nSurfaceAngle) * 360.0 / mode->AxisRotReso
               : 0.0;
}

// ToModel converts steps with each axis's resolution. At 90 degrees, px = 1 and py = 0 land at (0,
// 1). At 0 degrees, the depth axis points along negative model y.
void CAreaObject3DPlanar::PlanePoint(const tagSCANMODEINFO* mode, double degrees, int x, int y,
                                     int z, float out[3]) {
    // (x, y, z) -> (x, -z, y), then turned about the vertical axis.
    const double px = ToModel(x, mode->Resolution[0]);
    const double py = -static_cast<double>(ToModel(z, mode->Resolution[2]));
    const double pz = ToModel(y, mode->Resolution[1]);
    const double t = degrees * kRadiansPerDegree;
    out[0] = static_cast<float>(px * std::cos(t) - py * std::sin(t));
    out[1] = static_cast<float>(px * std::sin(t) + py * std::cos(t));
    out[2] = static_cast<float>(pz);
}

void CAreaObject3DPlanar::Rectangle(CVertexArray& list, const tagSCANMODEINFO* mode, double degrees,
                                    int x1, int y1, int x2, int y2, int depth) {
    // This order walks round the rectangle, so its edges never cross. DrawBetween pairs corners by
    // index, and its bottom face uses corners 0 and 1, the y1 edge.
    const int corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (const auto& corner : corners) {
        CVertex v{};
        PlanePoint(mode, degrees, corner[0], corner[1], depth, v.model);
        list.Add(v);
    }
}

BOOL CAreaObject3DPlanar::BuildTableVertices(const tagSCANMODEINFO* mode,
                                             const tagSCAN_AREA* area) {
    return BuildOrReport([&] {
        const int* clip = mode->HardClip;
        // The table rectangle spans HardClip x and y at the far depth HardClip z2, turned by the
        // area's surface angle.
        Rectangle(Fresh(m_pTableVerts), mode, SurfaceDegrees(mode, area), clip[0], clip[1], clip[3],
                  clip[4], clip[5]);
        return 1;
    });
}

BOOL CAreaObject3DPlanar::BuildExtraVertices(const tagSCANMODEINFO* mode,
                                             const tagSCAN_AREA* area) {
    return BuildOrReport([&] {
        const int* clip = mode->HardClip;
        Rectangle(Fresh(m_pNearLimits), mode, SurfaceDegrees(mode, area), clip[0], clip[1], clip[3],
                  clip[4], clip[2]);
        CVertexArray& circle = Fresh(m_pReachCircle);
        // The circle's radius is the far depth. Its points keep z at 0 from CVertex{} and are not
        // turned, since a turn about the axis leaves such a circle unchanged.
        const double r = ToModel(clip[5], mode->Resolution[2]);
        for (int i = 0; i < REACH_POINTS; ++i) {
            const double t = i * kReachStepDegrees * kRadiansPerDegree;
            CVertex v{};
            v.model[0] = static_cast<float>(r * std::cos(t));
            v.model[1] = static_cast<float>(r * std::sin(t));
            circle.Add(v);
        }
        return 1;
    });
}

BOOL CAreaObject3DPlanar::BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                                            int rescan) {
    // The rescan flag is stored before the build runs, so it is set whatever the build reports.
    m_bRescanArea = rescan;
    return BuildOrReport([&] {
        // The angle is found once, so both rectangles share it. The area sits at the far depth
        // HardClip z2 and its near copy at HardClip z1.
        const double degrees = SurfaceDegrees(mode, area);
        const int* clip = mode->HardClip;
        Rectangle(Fresh(m_pAreaVerts), mode, degrees, area->x1, area->y1, area->x2, area->y2,
                  clip[5]);
        Rectangle(Fresh(m_pNearArea), mode, degrees, area->x1, area->y1, area->x2, area->y2,
                  clip[2]);
        return 1;
    });
}

void CAreaObject3DPlanar::TransformVertices(C3DTransform* camera) {
    CAreaObject3D::TransformVertices(camera);
    // After the base call, the three lists added here are projected with the same camera. Lists
    // not yet built are skipped.
    for (CVertexArray* list : {m_pNearLimits, m_pNearArea, m_pReachCircle}) {
        if (list != nullptr) {
            list->Project(*camera);
        }
    }
}

BOOL CAreaObject3DPlanar::GetModelBounds(C3DTransform* camera, float min[3], float max[3],
                                         BOOL init) {
    BOOL found = CAreaObject3D::GetModelBounds(camera, min, max, init);
    for (const CVertexArray* list : {m_pNearLimits, m_pReachCircle}) {
        if (list != nullptr) {
            // init is passed on only while nothing has been found yet, so each later list widens
            // the bounds instead of starting them over. The near area is not merged.
            found |= list->GetModelBounds(min, max, init && !found);
        }
    }
    return found;
}

BOOL CAreaObject3DPlanar::GetViewBounds(C3DTransform* camera, float min[3], float max[3],
                                        BOOL init) {
    BOOL found = CAreaObject3D::GetViewBounds(camera, min, max, init);
    for (const CVertexArray* list : {m_pNearLimits, m_pReachCircle}) {
        if (list != nullptr) {
            found |= list->GetViewBounds(*camera, min, max, init && !found);
        }
    }
    return found;
}

BOOL CAreaObject3DPlanar::GetScreenBounds(C3DTransform* camera, POINT* min, POINT* max, BOOL init) {
    BOOL found = CAreaObject3D::GetScreenBounds(camera, min, max, init);
    for (const CVertexArray* list : {m_pNearLimits, m_pReachCircle}) {
        if (list != nullptr) {
            found |= list->GetScreenBounds(min, max, init && !found);
        }
    }
    return found;
}

void CAreaObject3DPlanar::Draw3D(CDC* dc, const tagSCANMODEINFO* mode) {
    DrawTable(dc, mode);
    DrawArea(dc, mode);
}

void CAreaObject3DPlanar::DrawBetween(CDC* dc, const CVertexArray& far, const CVertexArray& near,
                                      COLORREF pen, const COLORREF* fill) {
    // Both lists need their four corners; otherwise nothing is drawn.
    if (far.GetSize() < 4 || near.GetSize() < 4) {
        return;
    }
    CPen solid(PS_SOLID, 0, pen);
    CPen* oldPen = dc->SelectObject(&solid);
    // Corner i of far is joined to corner i of near, and the old pen is put back afterwards.
    for (INT_PTR i = 0; i < 4; ++i) {
        dc->MoveTo(PixelOf(far.GetAt(i)));
        dc->LineTo(PixelOf(near.GetAt(i)));
    }
    dc->SelectObject(oldPen);
    if (fill != nullptr) {
        CVertexArray bottom;
        bottom.Add(far.GetAt(0));
        bottom.Add(near.GetAt(0));
        bottom.Add(near.GetAt(1));
        bottom.Add(far.GetAt(1));
        DrawPolygon(dc, bottom, pen, 0, fill, Facing::View);
    }
}

void CAreaObject3DPlanar::DrawTable(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pTableVerts == nullptr || m_pNearLimits == nullptr) {
        return;
    }
    const COLORREF fill = LIGHT_GREY;
    // The table is filled light grey, and its bottom face is drawn, only while it is selected.
    const COLORREF* selectedFill = m_bSelected ? &fill : nullptr;
    DrawPolygon(dc, *m_pTableVerts, GREY, 0, selectedFill, Facing::View);
    DrawPolygon(dc, *m_pNearLimits, GREY, 0, nullptr);
    DrawBetween(dc, *m_pTableVerts, *m_pNearLimits, GREY, selectedFill);
}

void CAreaObject3DPlanar::DrawArea(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pAreaVerts == nullptr || m_pNearArea == nullptr) {
        return;
    }
    const COLORREF fill = AreaFillColour();
    DrawPolygon(dc, *m_pAreaVerts, BLACK, 0, m_bSelected ? &fill : nullptr, Facing::View);
    if (m_bSelected) {
        DrawPolygon(dc, *m_pNearArea, BLACK, 0, nullptr);
        DrawBetween(dc, *m_pAreaVerts, *m_pNearArea, BLACK, &fill);
    }
    // The 2-pixel outline comes last, so it lies over the fills.
    DrawPolygon(dc, *m_pAreaVerts, BLACK, 2, nullptr);
}
