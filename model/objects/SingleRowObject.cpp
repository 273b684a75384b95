/*
 * Shared intake and row storage for line and point scans. AddScanData turns a raw block into heap
 * vertices in a local list, lets the virtual AddScanLine place them, logs what remains, and frees
 * the list on every path, including throws. AppendToRow is the helper that copies such a list into
 * grid row 0, creating that row on first use. Meshing and masking do nothing. The area defaults
 * and the area rectangle depend on m_bPointScan.
 */
#include "model/objects/SingleRowObject.h"

#include "model/display/DisplayVertex.h"
#include "model/scan/ScanDefaults.h"
#include "model/scan/ScanLogIf.h"

namespace {

// Bytes per scan point in a block; the count below truncates, so a 50-byte block yields 3 points
// and the last 2 bytes are ignored.
constexpr int SCAN_POINT_BYTES = 16;

bool AnyValid(const CVertexPtrArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i]->IsValid()) {
            return true;
        }
    }
    return false;
}

} // namespace

BOOL C3DSingleRowObject::AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL bDropOff,
                                     IScanLog* pLog) {
    if (nBytes < SCAN_POINT_BYTES) {
        return TRUE;
    }
    const int n = nBytes / SCAN_POINT_BYTES;
    CVertexPtrArray list;
    try {
        for (int i = 0; i < n; ++i) {
            const tagSCAN_POINT& p = pPoints[i];
            // The number advances even when the block is refused just below.
            list.Add(new CVertex(p.x, p.y, p.z, p.bValid, m_nNextVertexNo++));
        }
        if (m_bPointScan && !AnyValid(list)) {
            list.DeleteVertices();
            return FALSE;
        }
        // The grid is still empty only before the first row, so BeginRow is called once per
        // object.
        if (pLog != nullptr && m_grid.GetSize() == 0) {
            pLog->BeginRow();
        }
        AddScanLine(list, bDropOff);
        if (pLog != nullptr) {
            for (INT_PTR i = 0; i < list.GetSize(); ++i) {
                const CVertex& v = *list[i];
                pLog->WritePoint(v.m_ptRaw.x, v.m_ptRaw.y, v.m_ptRaw.z, v.IsValid());
            }
        }
    } catch (...) {
        // The vertices are freed before the exception is passed on.
        list.DeleteVertices();
        throw;
    }
    // The list's vertices are owned here and freed once they are placed and logged.
    list.DeleteVertices();
    return TRUE;
}

void C3DSingleRowObject::SetDefaultAreaParam() {
    const tagSCAN_AREA area =
        DefaultScanArea(m_bPointScan ? ScanObjectClass::Point : ScanObjectClass::Line);
    SetAreaParam(&area);
}

void C3DSingleRowObject::TriangulateStrip(CVertexPtrArray& /*rowA*/, CVertexPtrArray& /*rowB*/,
                                          CFacetArray& /*facets*/, int* /*pCounter*/,
                                          BOOL /*bWrap*/, BOOL /*bTriangles*/) {}

void C3DSingleRowObject::MaskArea(const CLRect& /*rect*/) {}

CLRect C3DSingleRowObject::GetAreaRect() const {
    return AreaRect(GetAreaParam(), m_bPointScan);
}

void C3DSingleRowObject::AppendToRow(CVertexPtrArray& list, BOOL bDropOff) {
    if (bDropOff) {
        DropOffPitchPoints(list);
    }
    if (m_grid.GetSize() == 0) {
        auto* row = new CVertexArray;
        // Once added, the row belongs to the grid; it is deleted here only if Add throws.
        try {
            m_grid.Add(row);
        } catch (...) {
            delete row;
            throw;
        }
    }
    CVertexArray& row = *m_grid[0];
    const INT_PTR before = row.GetSize();
    // The address of the first vertex before the resize shows whether SetSize moved the storage.
    const CVertex* oldStorage = before > 0 ? &row[0] : nullptr;
    row.SetSize(before + list.GetSize());
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        row[before + i] = *list[i];
    }
    // When there was no earlier vertex, or the storage stayed in place, the existing display links
    // still point at the right vertices.
    if (oldStorage == nullptr || oldStorage == &row[0]) {
        return;
    }
    // Only the first before entries lived at the old address.
    for (INT_PTR i = 0; i < before; ++i) {
        if (row[i].m_pViewVertex != nullptr) {
            DisplayVertexSetUserData(row[i].m_pViewVertex, &row[i]);
        }
    }
}
