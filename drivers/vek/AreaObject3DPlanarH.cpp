/*
 * Draws and edits a plane scan area turned to its face about the model X axis. The Build methods
 * fill model-space vertex lists, each rectangle turned by FaceRotation of the area's surface
 * index. TransformVertices projects the lists and refreshes the marks, and Draw3D draws them with
 * the turntable circle, then the base. Recalc creates the four identify corners on its first call,
 * and the mouse and cursor handlers read them, so it has to run before those handlers.
 */
#include "drivers/vek/AreaObject3DPlanarH.h"

#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/vek/IdentifyCursor.h"
#include "drivers/vek/MachineJobs.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/MessageBox.h"
#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/VEKDrvStringIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A rectangle's vertex count; HasCorners guards the drawing loops that index vertices 0 to 3.
constexpr int kCorners = 4;

bool HasCorners(const CAreaObject3D::CVertexArray* list) {
    return list != nullptr && list->GetSize() >= kCorners;
}

} // namespace

// Only the three lists this class adds and the identify marks are freed here; the table and area
// top lists are not deleted in this class.
CAreaObject3DPlanarH::~CAreaObject3DPlanarH() {
    delete m_pTableBottomVerts;
    delete m_pAreaBottomVerts;
    delete m_pTurntableVerts;
    m_IdentifyMarks.DeleteAll();
}

void CAreaObject3DPlanarH::Recalc() {
    // Without an area or a mode nothing is placed, and any existing marks keep their matrices and
    // points.
    if (m_pArea == nullptr || m_pMode == nullptr) {
        return;
    }
    const tagSCAN_AREA& a = *m_pArea;
    float face[16];
    FaceRotation(m_pMode, a.nSurfaceIndex, face);
    if (m_pZMark == nullptr) {
        // The sum is taken in 64 bits so that two large coordinates, such as 2,000,000,000 each,
        // do not overflow int before halving.
        const int centre[3] = {static_cast<int>((static_cast<int64_t>(a.x1) + a.x2) / 2),
                               static_cast<int>((static_cast<int64_t>(a.y1) + a.y2) / 2), a.z1};
        CreateZMark(centre, face);
    } else {
        std::copy(face, face + 16, m_pZMark->m_matModel);
        m_pZMark->Recalc();
    }
    const int corners[CORNER_COUNT][3] = {
        {a.x1, a.y2, a.z1}, {a.x2, a.y2, a.z1}, {a.x1, a.y1, a.z1}, {a.x2, a.y1, a.z1}};
    // The corners are created only while the array is empty, so the loop below finds four marks on
    // every later call.
    if (m_IdentifyMarks.GetSize() == 0) {
        for (int i = 0; i < CORNER_COUNT; ++i) {
            auto* corner = new CIdentifyMarkCorner(m_pCamera, m_pMode);
            corner->m_nSize = CORNER_SIZE;
            corner->m_nAnchor = 4;
            m_IdentifyMarks.Add(corner);
        }
    }
    for (int i = 0; i < CORNER_COUNT; ++i) {
        COpMark& corner = *m_IdentifyMarks[i];
        // Each corner gets the area's face matrix, so points given in area coordinates land on the
        // turned face.
        std::copy(face, face + 16, corner.m_matModel);
        corner.SetPoint(corners[i]);
    }
}

int CAreaObject3DPlanarH::HitTest(int x, int y) const {
    for (int i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
        if (m_IdentifyMarks[i]->HitTest(POINT{x, y})) {
            return i;
        }
    }
    return CAreaObject3DVEK::HitTest(x, y);
}

int CAreaObject3DPlanarH::OnMouseMove(UINT flags, const POINT& pt, CScanParamUIBase* ui,
                                      int* redraw) {
    CAreaObject3DVEK::OnMouseMove(flags, pt, ui, redraw);
    if (!IsSelected()) {
        return 0;
    }
    if ((flags & MK_LBUTTON) != 0) {
        // With the left button down, the move drags the Z handle by the offset from m_ptLast on
        // both axes.
        return DragZMark(pt, pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    }
    const int hit = HitTest(pt.x, pt.y);
    if (HoverZMark(hit)) {
        return 1;
    }
    BOOL hovered = 0;
    // Only the corner whose index equals hit is marked as hovered, so a hit outside 0-3 clears
    // every corner; the result is nonzero when any corner is hovered.
    for (int i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
        m_IdentifyMarks[i]->m_bHover = i == hit;
        hovered |= m_IdentifyMarks[i]->m_bHover;
    }
    return hovered;
}

void CAreaObject3DPlanarH::OnLButtonDblClk(UINT flags, const POINT& pt, CViewScreenBase* screen) {
    CAreaObject3DVEK::OnLButtonDblClk(flags, pt, screen);
    if (!IsSelected()) {
        return;
    }
    // Corners are tried in their Recalc order, and only the first one hit starts a job.
    for (int i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
        if (m_IdentifyMarks[i]->HitTest(pt)) {
            StartIdentifyPoint(*m_IdentifyMarks[i], screen);
            return;
        }
    }
}

void CAreaObject3DPlanarH::StartIdentifyPoint(COpMark& corner, CViewScreenBase* screen) {
    // While a job is running, the busy message shows and the corner does not blink.
    if (g_pIdentifyJob.load() != nullptr) {
        AfxMessageBox(IDS_MACHINE_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A null screen, or a driver that is not a CVEKDrv, gives null here.
    auto* driver = screen != nullptr ? dynamic_cast<CVEKDrv*>(screen->GetDriver()) : nullptr;
    if (driver == nullptr) {
        return; // a preview without a machine moves nothing
    }
    corner.Blink(screen);
    StartIdentifyJob(*driver, screen->GetMode(), corner.m_pt);
}

int CAreaObject3DPlanarH::OnSetCursor(const POINT& pt, int hitTest) {
    if (CAreaObject3DVEK::OnSetCursor(pt, hitTest)) {
        return 1;
    }
    if (!IsSelected()) {
        return 0;
    }
    const int hit = HitTest(pt.x, pt.y);
    if (hit >= CORNER_COUNT) {
        return 0;
    }
    SetCursor(LoadIdentifyCursor());
    return 1;
}

float CAreaObject3DPlanarH::FaceAngle(const tagSCANMODEINFO* mode, int surfaceIndex) {
    // This guard keeps the division below from using a zero or negative count.
    if (mode->AxisRotReso < 1) {
        return 0.0f;
    }
    // Example: AxisRotReso 4 and index 1 give -90; index 5 gives -450, which fmod brings to -90.
    // fmod keeps the sign, so a non-negative index gives a value in (-360, 0].
    const double degrees = -(360.0 / mode->AxisRotReso) * surfaceIndex;
    return static_cast<float>(std::fmod(degrees, 360.0));
}

void CAreaObject3DPlanarH::FaceRotation(const tagSCANMODEINFO* mode, int surfaceIndex,
                                        float m[16]) {
    MakeRotationX(m, FaceAngle(mode, surfaceIndex) * GLVIEW_DEG_TO_RAD);
}

void CAreaObject3DPlanarH::AddRectangle(CVertexArray& list, const tagSCANMODEINFO* mode,
                                        const int x[2], const int y[2], int z,
                                        const float face[16]) {
    // Vertices go (x1,y1), (x2,y1), (x2,y2), (x1,y2), so neighbours share an edge and index i in a
    // top and a bottom list is the same corner.
    static const int kOrder[kCorners][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : kOrder) {
        CVertex v{};
        // Each coordinate is scaled by its own axis resolution before the face turn.
        const float model[3] = {ToModel(x[corner[0]], mode->Resolution[0]),
                                ToModel(y[corner[1]], mode->Resolution[1]),
                                ToModel(z, mode->Resolution[2])};
        TransformPoint(face, model, v.model);
        list.Add(v);
    }
}

void CAreaObject3DPlanarH::AddHardClipRectangle(CVertexArray& list, const tagSCANMODEINFO* mode,
                                                const tagSCAN_AREA* area, int z) {
    float face[16];
    FaceRotation(mode, area->nSurfaceIndex, face);
    // The hard clip holds x at 0 and 3 and y at 1 and 4; callers pick the height: HardClip[5] for
    // the top, HardClip[2] for the bottom.
    const int x[2] = {mode->HardClip[0], mode->HardClip[3]};
    const int y[2] = {mode->HardClip[1], mode->HardClip[4]};
    AddRectangle(list, mode, x, y, z, face);
}

BOOL CAreaObject3DPlanarH::BuildTableVertices(const tagSCANMODEINFO* mode,
                                              const tagSCAN_AREA* area) {
    return BuildOrReport([&] {
        AddHardClipRectangle(Fresh(m_pTableVerts), mode, area, mode->HardClip[5]);
        return 1;
    });
}

BOOL CAreaObject3DPlanarH::BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                                             int rescan) {
    m_bRescanArea = rescan;
    return BuildOrReport([&] {
        float face[16];
        FaceRotation(mode, area->nSurfaceIndex, face);
        const int x[2] = {area->x1, area->x2};
        const int y[2] = {area->y1, area->y2};
        // The area's top shares the clip box's top height HardClip[5]; its bottom is at z1, the
        // identify corners' height.
        AddRectangle(Fresh(m_pAreaVerts), mode, x, y, mode->HardClip[5], face);
        AddRectangle(Fresh(m_pAreaBottomVerts), mode, x, y, area->z1, face);
        return 1;
    });
}

BOOL CAreaObject3DPlanarH::BuildExtraVertices(const tagSCANMODEINFO* mode,
                                              const tagSCAN_AREA* area) {
    return BuildOrReport([&] {
        AddHardClipRectangle(Fresh(m_pTableBottomVerts), mode, area, mode->HardClip[2]);

        CVertexArray& circle = Fresh(m_pTurntableVerts);
        // The circle lies in the y-z plane at x 0, with radius HardClip[5] scaled by the z
        // resolution and no face turn.
        const float r = ToModel(mode->HardClip[5], mode->Resolution[2]);
        for (int i = 0; i < TURNTABLE_POINTS; ++i) {
            // Angle 2i degrees: i 0 gives 0 and i 180 gives 360, so the 181 points close the
            // circle.
            const float phi = static_cast<float>(2 * i) * GLVIEW_DEG_TO_RAD;
            CVertex v{};
            v.model[1] = r * std::cos(phi);
            v.model[2] = r * std::sin(phi);
            circle.Add(v);
        }
        return 1;
    });
}

void CAreaObject3DPlanarH::TransformVertices(C3DTransform* camera) {
    // The base projects its own lists; the three added lists are projected here, and the marks
    // recalculate after them.
    CAreaObject3DVEK::TransformVertices(camera);
    for (CVertexArray* list : {m_pTableBottomVerts, m_pAreaBottomVerts, m_pTurntableVerts}) {
        if (list != nullptr) {
            list->Project(*camera);
        }
    }
    for (int i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
        m_IdentifyMarks[i]->Recalc();
    }
}

void CAreaObject3DPlanarH::Draw3D(CDC* dc, const tagSCANMODEINFO* mode) {
    DrawTable(dc, mode);
    DrawArea(dc, mode);
    if (m_pTurntableVerts != nullptr) {
        DrawPolygon(dc, *m_pTurntableVerts, GREY, 0, nullptr);
    }
    // Identify corners appear only on a selected area in the front view.
    if (IsSelected() && m_bFrontView) {
        for (int i = 0; i < m_IdentifyMarks.GetSize(); ++i) {
            m_IdentifyMarks[i]->Draw(dc);
        }
    }
    CAreaObject3DVEK::Draw3D(dc, mode);
}

void CAreaObject3DPlanarH::DrawTable(CDC* dc, const tagSCANMODEINFO*) {
    // Both rectangles need four vertices, since the edge loop indexes 0 to 3 in each.
    if (!HasCorners(m_pTableVerts) || !HasCorners(m_pTableBottomVerts)) {
        return;
    }
    const COLORREF lightGrey = LIGHT_GREY;
    // A selected area fills the top light grey; otherwise only the outline is drawn.
    DrawPolygon(dc, *m_pTableVerts, GREY, 0, IsSelected() ? &lightGrey : nullptr);
    DrawPolygon(dc, *m_pTableBottomVerts, GREY, 0, nullptr);
    CPen grey(PS_SOLID, 0, GREY);
    CPen* oldPen = dc->SelectObject(&grey);
    for (int i = 0; i < kCorners; ++i) {
        dc->MoveTo(PixelOf(m_pTableVerts->GetAt(i)));
        dc->LineTo(PixelOf(m_pTableBottomVerts->GetAt(i)));
    }
    if (IsSelected()) {
        CFillBrush fill(dc, &lightGrey);
        // Vertices 1 and 2 are (x2,y1) and (x2,y2), so this is the side face at x2, filled through
        // the brush for its scope.
        DrawClosed(dc, SideFace(*m_pTableVerts, *m_pTableBottomVerts, 1, 2));
    }
    dc->SelectObject(oldPen);
}

void CAreaObject3DPlanarH::DrawArea(CDC* dc, const tagSCANMODEINFO*) {
    if (!HasCorners(m_pAreaVerts)) {
        return;
    }
    const COLORREF fill = AreaFillColour();
    DrawPolygon(dc, *m_pAreaVerts, BLACK, 0, IsSelected() ? &fill : nullptr);
    // The bottom, the edges and the side face show only for a selected area with a full bottom
    // list.
    if (IsSelected() && HasCorners(m_pAreaBottomVerts)) {
        DrawPolygon(dc, *m_pAreaBottomVerts, BLACK, 0, nullptr);
        CPen black(PS_SOLID, 0, BLACK);
        CPen* oldPen = dc->SelectObject(&black);
        for (int i = 0; i < kCorners; ++i) {
            dc->MoveTo(PixelOf(m_pAreaVerts->GetAt(i)));
            dc->LineTo(PixelOf(m_pAreaBottomVerts->GetAt(i)));
        }
        {
            // The side face at the area's x2, without the facing test.
            CFillBrush brush(dc, &fill);
            DrawClosed(dc, SideFace(*m_pAreaVerts, *m_pAreaBottomVerts, 1, 2));
        }
        dc->SelectObject(oldPen);
    }
    // The top outline is drawn again at width 2 last, so it stays over the fill and the side face.
    DrawPolygon(dc, *m_pAreaVerts, BLACK, 2, nullptr);
}

template <class Bound> BOOL CAreaObject3DPlanarH::ExtendedBounds(BOOL init, Bound bound) {
    // List 0 uses the caller's init; a missing list 0 or a failed bound gives 0.
    if (m_pTableVerts == nullptr || !bound(*m_pTableVerts, init)) {
        return 0;
    }
    // Later lists pass FALSE so they extend the result; a null list ends with success, so without
    // list 3, list 5 is not added.
    for (const CVertexArray* list : {m_pTableBottomVerts, m_pTurntableVerts}) {
        if (list == nullptr) {
            return 1;
        }
        if (!bound(*list, FALSE)) {
            return 0;
        }
    }
    return 1;
}

BOOL CAreaObject3DPlanarH::GetModelBounds(C3DTransform*, float min[3], float max[3], BOOL init) {
    // The three bounds methods differ only in this per-list call.
    return ExtendedBounds(init, [&](const CVertexArray& list, BOOL first) {
        return list.GetModelBounds(min, max, first);
    });
}

BOOL CAreaObject3DPlanarH::GetViewBounds(C3DTransform* camera, float min[3], float max[3],
                                         BOOL init) {
    return ExtendedBounds(init, [&](const CVertexArray& list, BOOL first) {
        return list.GetViewBounds(*camera, min, max, first);
    });
}

BOOL CAreaObject3DPlanarH::GetScreenBounds(C3DTransform*, POINT* min, POINT* max, BOOL init) {
    return ExtendedBounds(init, [&](const CVertexArray& list, BOOL first) {
        return list.GetScreenBounds(min, max, first);
    });
}
