// Inside-out and left-right reflection of scan objects: on raw steps for the
// scans, on world millimetres for the polygon mesh. Every reflected row (or
// block of mesh vertices) is reported to the progress, which may cancel.
#include "model/edit/ReflectionProgress.h"
#include "model/objects/RectObject.h"
#include "model/scan/StepConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Which raw coordinate a reflection changes, and about what.
struct RawReflection {
    int32_t tagPOINT3D::*axis = nullptr; // null: nothing changes
    int64_t twiceCentre = 0;             // v becomes twiceCentre - v
};

int32_t Reflected(int32_t v, int64_t twiceCentre) {
    const int64_t r = twiceCentre - v;
    return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Reflects the row and reports it (an empty row is no work to report);
// FALSE when the user cancelled.
BOOL ReflectRow(CVertexArray& row, const RawReflection& how, CReflectionProgress* pProgress) {
    if (row.GetSize() == 0) {
        return TRUE;
    }
    if (how.axis != nullptr) {
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            int32_t& v = row.ElementAt(i).m_ptRaw.*how.axis;
            v = Reflected(v, how.twiceCentre);
        }
    }
    return AdvanceReflection(pProgress, row.GetSize());
}

// The grid rows of the object; FALSE when the user cancelled.
BOOL ReflectGrid(CVertex2DArray& grid, const RawReflection& how, CReflectionProgress* pProgress) {
    for (INT_PTR r = 0; r < grid.GetSize(); ++r) {
        if (!ReflectRow(*grid[r], how, pProgress)) {
            return FALSE;
        }
    }
    return TRUE;
}

// The border rows of a surface; FALSE when the user cancelled.
BOOL ReflectBorders(C3DRectObject& surface, const RawReflection& how,
                    CReflectionProgress* pProgress) {
    for (CVertexArray& row : surface.m_borderRows) {
        if (!ReflectRow(row, how, pProgress)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Mesh vertices between two progress reports.
constexpr INT_PTR MESH_VERTICES_PER_REPORT = 4096;

// One world coordinate of every mesh vertex reflected about c; FALSE when the
// user cancelled.
BOOL ReflectMeshVertices(CVertexArray& vertices, float VECTORF::*axis, float c,
                         CReflectionProgress* pProgress) {
    const INT_PTR count = vertices.GetSize();
    for (INT_PTR first = 0; first < count; first += MESH_VERTICES_PER_REPORT) {
        const INT_PTR last = std::min(count, first + MESH_VERTICES_PER_REPORT);
        for (INT_PTR i = first; i < last; ++i) {
            float& v = vertices[i].m_vWorld.*axis;
            v = c - (v - c);
        }
        if (!AdvanceReflection(pProgress, last - first)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Inversion mirrors the heights of a plane scan; on a circumferential axis A
// or a table turning about Y it mirrors y (the side seen), else nothing.
RawReflection InversionOf(const tagSCAN_HEADER& h, const tagPOINT3D& centre) {
    const int64_t twiceY = 2 * static_cast<int64_t>(centre.y);
    switch (h.nRotateAxis) {
    case 2:
        return {&tagPOINT3D::y, twiceY};
    case 1:
        return {};
    default:
        if (h.nWorkCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
            return {&tagPOINT3D::y, twiceY};
        }
        if (h.nWorkCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
            return {};
        }
        return {&tagPOINT3D::z, 2 * static_cast<int64_t>(centre.z)};
    }
}

// Mirroring reflects x: about 0 on a table turning about Y, about the upper
// x limit on a circumferential axis A, about cx on a plane scan.
RawReflection MirroringOf(const tagSCAN_HEADER& h, int32_t cx) {
    switch (h.nRotateAxis) {
    case 2:
        return {&tagPOINT3D::x, 0};
    case 1:
        return {};
    default:
        if (h.nWorkCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
            return {&tagPOINT3D::x, h.HardClip[3]};
        }
        if (h.nWorkCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
            return {};
        }
        return {&tagPOINT3D::x, 2 * static_cast<int64_t>(cx)};
    }
}

// The table position seen from the other side: i of c divisions becomes c - i.
int32_t MirroredSurfaceIndex(int32_t index, int32_t divisions) {
    const double c = divisions;
    return RoundToStep((360.0 - 360.0 / c * index) * c / 360.0);
}

} // namespace

int C3DObject::Invert(const tagPOINT3D& centre, const float* /*rot*/,
                      CReflectionProgress* pProgress) {
    RefreshWorkCoordSys(m_header);
    m_bRebuild = 1;
    return ReflectGrid(m_grid, InversionOf(m_header, centre), pProgress) ? 1 : 0;
}

int C3DObject::Mirror(int32_t cx, const float* /*rot*/, CReflectionProgress* pProgress) {
    RefreshWorkCoordSys(m_header);
    // Without table divisions there is no table position to turn.
    if (tagSCAN_AREA* area = GetAreaParam(); area != nullptr && m_header.nAxisRotReso != 0) {
        area->nSurfaceIndex = MirroredSurfaceIndex(area->nSurfaceIndex, m_header.nAxisRotReso);
    }
    m_bRebuild = 1;
    return ReflectGrid(m_grid, MirroringOf(m_header, cx), pProgress) ? 1 : 0;
}

int C3DRectObject::Invert(const tagPOINT3D& centre, const float rot[3],
                          CReflectionProgress* pProgress) {
    if (C3DObject::Invert(centre, rot, pProgress) == 0) {
        return 0;
    }
    // The base refreshed the axes the reflection depends on.
    const RawReflection how = InversionOf(m_header, centre);
    if (!ReflectBorders(*this, how, pProgress)) {
        return 0;
    }
    // Mirroring the circumferential side turns the facets inside out.
    if (how.axis == &tagPOINT3D::y) {
        FlipFacets();
    }
    for (C3DRectObject* child : m_subScans) {
        if (child->Invert(centre, rot, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}

int C3DRectObject::Mirror(int32_t cx, const float rot[3], CReflectionProgress* pProgress) {
    if (C3DObject::Mirror(cx, rot, pProgress) == 0 ||
        !ReflectBorders(*this, MirroringOf(m_header, cx), pProgress)) {
        return 0;
    }
    FlipFacets();
    for (C3DRectObject* child : m_subScans) {
        if (child->Mirror(cx, rot, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}

void C3DPolyMeshObject::FlipFacets() {
    m_facets.FlipAll();
    BuildRidges();
}

int C3DPolyMeshObject::InvertWorld(float zc, const float* /*rot*/, CReflectionProgress* pProgress) {
    m_bRebuild = 1;
    if (!ReflectMeshVertices(m_vertices, &VECTORF::z, zc, pProgress)) {
        return 0;
    }
    FlipFacets();
    return 1;
}

int C3DPolyMeshObject::MirrorWorld(float xc, const float* /*rot*/, CReflectionProgress* pProgress) {
    m_bRebuild = 1;
    if (!ReflectMeshVertices(m_vertices, &VECTORF::x, xc, pProgress)) {
        return 0;
    }
    FlipFacets();
    return 1;
}
