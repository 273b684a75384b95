/*
 * Writes the point exchange file: the surface count, then for each surface the number of its valid
 * grid vertices followed by one record each, positioned through the surface matrix. The count
 * comes from a first pass with the same IsValid test as the writing pass, so the two agree.
 */
#include "model/files/PointExchangeWriter.h"

#include "model/files/ArchiveIO.h"
#include "model/objects/RectObject.h"
#include "platform/core/files/Archive.h"

namespace {

// The position through the column-major model matrix (rotation and translation).
void SetTransformed(tagPOINT_EXCHANGE_RECORD& record, const float m[16], const VECTORF& p) {
    // Computed in double; elements 12 to 14 are the translation column, so the identity with
    // element 12 set to 5 moves (1, 2, 3) to (6, 2, 3).
    const double x = p.x, y = p.y, z = p.z;
    record.x = m[0] * x + m[4] * y + m[8] * z + m[12];
    record.y = m[1] * x + m[5] * y + m[9] * z + m[13];
    record.z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

int32_t CountValidGridVertices(const C3DRectObject& surface) {
    int32_t count = 0;
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        const CVertexArray* row = surface.m_grid.GetAt(r);
        for (INT_PTR i = 0; i < row->GetSize(); ++i) {
            if (row->GetAt(i).IsValid()) {
                ++count;
            }
        }
    }
    return count;
}

void WriteSurfaceBlock(CArchive& ar, const C3DRectObject& surface) {
    // The flag is fixed for the whole surface, and the weight is computed only when it is set.
    const BOOL bWeighted = surface.m_vScanDir.IsZero() ? FALSE : TRUE;
    ArchiveWriteInt(ar, CountValidGridVertices(surface));
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        const CVertexArray* row = surface.m_grid.GetAt(r);
        for (INT_PTR i = 0; i < row->GetSize(); ++i) {
            const CVertex& vertex = row->GetAt(i);
            if (!vertex.IsValid()) {
                continue;
            }
            tagPOINT_EXCHANGE_RECORD record;
            SetTransformed(record, surface.m_matrix, vertex.m_vWorld);
            record.bWeighted = bWeighted;
            record.dWeight = bWeighted
                                 ? static_cast<double>(vertex.GetDirectionWeight(
                                       surface.m_matrix, surface.m_vScanDir, surface.m_facets))
                                 : 0.0;
            // Only grid rows are written; border rows and sub-scans are not.
            WritePointExchangeRecord(ar, record);
        }
    }
}

} // namespace

void WritePointExchangeFile(CArchive& ar, const std::vector<const C3DRectObject*>& surfaces) {
    ArchiveWriteInt(ar, static_cast<int32_t>(surfaces.size()));
    for (const C3DRectObject* surface : surfaces) {
        WriteSurfaceBlock(ar, *surface);
    }
}
