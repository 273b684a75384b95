/*
 * Writes points as text lines through WritePoint: the scan export walks each listed object and its
 * sub-scans, and the mesh export walks the polygon mesh's vertex list. Both first count the
 * vertices they will step over and start the progress with that total. They step once per vertex
 * before deciding whether to write it, and stop with 0 when a step reports cancelling.
 */
#include "document/export/ExportPointCloud.h"

#include "document/export/ExportTextLine.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "platform/core/files/Archive.h"

#include <string_view>

namespace {

std::string_view Separator(int delimiter) {
    switch (delimiter) {
    case CExportPointCloudBase::DELIMITER_SPACE:
        return " ";
    case CExportPointCloudBase::DELIMITER_TAB:
        return "\t";
    default:
        return ",";
    }
}

// The valid grid vertices of the object and of the sub-scans below it.
int CountValidVertices(C3DObject& object) {
    // Every object and sub-scan is counted, visible or not, and every valid vertex, selected or
    // not, since this is only the progress total.
    int count = 0;
    if (auto* pSurface = dynamic_cast<C3DRectObject*>(&object)) {
        for (C3DRectObject* pSubScan : pSurface->m_subScans)
            count += CountValidVertices(*pSubScan);
    }
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        const CVertexArray& row = *object.m_grid[r];
        for (INT_PTR i = 0; i < row.GetSize(); ++i)
            count += row.GetAt(i).IsValid() ? 1 : 0;
    }
    return count;
}

} // namespace

void CExportPointCloudBase::WritePoint(const CVertex& vertex) {
    const std::string_view separator = Separator(delimiter);
    const VECTORF& p = vertex.m_vWorld;
    CExportTextLine line(*m_pArchive);
    // Writes x, y and z, each through Fixed6, with the separator between them and CR LF at the
    // end.
    line.Fixed6(p.x).Text(separator).Fixed6(p.y).Text(separator).Fixed6(p.z).Text("\r\n");
}

BOOL CExportPointCloud::WriteObjectTree(C3DObject& object, BOOL selectedOnly) {
    if (!object.m_bVisible || (selectedOnly && !object.m_bActive))
        return 1;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        const CVertexArray& row = *object.m_grid[r];
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            const CVertex& vertex = row.GetAt(i);
            if (!vertex.IsValid())
                continue;
            // Progress steps for every valid vertex, written or not, to match the counted total.
            if (!StepProgress())
                return 0;
            if (!selectedOnly || vertex.IsSelected())
                WritePoint(vertex);
        }
    }
    if (auto* pSurface = dynamic_cast<C3DRectObject*>(&object)) {
        for (C3DRectObject* pSubScan : pSurface->m_subScans) {
            if (!WriteObjectTree(*pSubScan, selectedOnly))
                return 0;
        }
    }
    return 1;
}

BOOL CExportPointCloud::WriteBody(BOOL selectedOnly, int) {
    // With no objects this returns 0 without a message; objects without any valid vertex get the
    // nothing-to-save message below.
    if (m_pObjects == nullptr || m_pObjects->GetSize() == 0)
        return 0;
    int total = 0;
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i)
        total += CountValidVertices(*m_pObjects->GetAt(i));
    if (total == 0) {
        ReportNothingToSave();
        return 0;
    }
    BeginProgress(total);
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
        if (!WriteObjectTree(*m_pObjects->GetAt(i), selectedOnly))
            return 0;
    }
    return 1;
}

BOOL CExportPointCloudPM::WriteBody(BOOL selectedOnly, int) {
    C3DPolyMeshObject* pMesh = m_pObjects != nullptr ? m_pObjects->m_pPolyMesh : nullptr;
    // Mesh vertices are written without a validity check, and a missing mesh counts as zero
    // vertices.
    const INT_PTR total = pMesh != nullptr ? pMesh->m_vertices.GetSize() : 0;
    if (total == 0) {
        ReportNothingToSave();
        return 0;
    }
    BeginProgress(static_cast<int>(total));
    for (INT_PTR i = 0; i < total; ++i) {
        if (!StepProgress())
            return 0;
        const CVertex& vertex = pMesh->m_vertices.GetAt(i);
        if (!selectedOnly || vertex.IsSelected())
            WritePoint(vertex);
    }
    return 1;
}
