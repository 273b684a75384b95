// Inside-out and left-right reflection of scan objects: on raw steps for the
// scans, on world millimetres for the polygon mesh.
#include "model/RectObject.h"
#include "model/StepConversion.h"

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

void ReflectRow(CVertexArray& row, const RawReflection& how) {
    if (how.axis == nullptr) {
        return;
    }
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        int32_t& v = row.ElementAt(i).m_ptRaw.*how.axis;
        v = Reflected(v, how.twiceCentre);
    }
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

int C3DObject::Invert(const tagPOINT3D& centre, const float* /*rot*/) {
    RefreshWorkCoordSys(m_header);
    const RawReflection how = InversionOf(m_header, centre);
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        ReflectRow(*m_grid[r], how);
    }
    m_bRebuild = 1;
    return 1;
}

int C3DObject::Mirror(int32_t cx, const float* /*rot*/) {
    RefreshWorkCoordSys(m_header);
    // Without table divisions there is no table position to turn.
    if (tagSCAN_AREA* area = GetAreaParam(); area != nullptr && m_header.nAxisRotReso != 0) {
        area->nSurfaceIndex = MirroredSurfaceIndex(area->nSurfaceIndex, m_header.nAxisRotReso);
    }
    const RawReflection how = MirroringOf(m_header, cx);
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        ReflectRow(*m_grid[r], how);
    }
    m_bRebuild = 1;
    return 1;
}

int C3DRectObject::Invert(const tagPOINT3D& centre, const float rot[3]) {
    C3DObject::Invert(centre, rot);
    const RawReflection how = InversionOf(m_header, centre);
    for (CVertexArray& row : m_borderRows) {
        ReflectRow(row, how);
    }
    // Mirroring the circumferential side turns the facets inside out.
    if (how.axis == &tagPOINT3D::y) {
        m_facets.FlipAll();
    }
    for (C3DRectObject* child : m_subScans) {
        child->Invert(centre, rot);
    }
    return 1;
}

int C3DRectObject::Mirror(int32_t cx, const float rot[3]) {
    C3DObject::Mirror(cx, rot);
    const RawReflection how = MirroringOf(m_header, cx);
    for (CVertexArray& row : m_borderRows) {
        ReflectRow(row, how);
    }
    m_facets.FlipAll();
    for (C3DRectObject* child : m_subScans) {
        child->Mirror(cx, rot);
    }
    return 1;
}

int C3DPolyMeshObject::InvertWorld(float zc, const float* /*rot*/) {
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        float& z = m_vertices[i].m_vWorld.z;
        z = zc - (z - zc);
    }
    m_facets.FlipAll();
    m_bRebuild = 1;
    return 1;
}

int C3DPolyMeshObject::MirrorWorld(float xc, const float* /*rot*/) {
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        float& x = m_vertices[i].m_vWorld.x;
        x = xc - (x - xc);
    }
    m_facets.FlipAll();
    m_bRebuild = 1;
    return 1;
}
