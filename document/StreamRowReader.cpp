/*
 * Builds one vertex block of a scan stream row by row. StartRow closes any open row and opens a
 * new one, AddVertex buffers points, and Finish closes the last row and moves the rows into the
 * object. Each closed row becomes one vertex array, numbered on from the object's m_nNextVertexNo.
 * For a sub-scan surface with enough rows, the last BORDER_ROWS rows become its border rows
 * instead of grid rows.
 */
#include "document/StreamRowReader.h"

#include "document/StreamObjects.h"
#include "model/3DObject.h"

CStreamRowReader::CStreamRowReader(C3DObject& object) : m_object(object) {}

CStreamRowReader::~CStreamRowReader() = default;

// With no row open this returns at once and leaves the buffer as it is. An open row with no points
// still adds an empty array, so that the border rows keep their positions from the end.
void CStreamRowReader::CloseRow() {
    if (!m_bRowOpen)
        return;
    auto row = std::make_unique<CVertexArray>();
    const auto count = static_cast<INT_PTR>(m_points.size());
    if (count > 0) {
        row->SetSize(0, count); // one allocation at the final size
        // Numbers run on from the object's counter: with m_nNextVertexNo at 10 and three points,
        // the vertices get 10, 11 and 12, and the counter becomes 13.
        int32_t number = m_object.m_nNextVertexNo;
        for (const RowPoint& point : m_points) {
            CVertex& vertex = row->AddDefault();
            vertex.m_ptRaw = tagPOINT3D{point.x, point.y, point.z};
            vertex.m_dwFlags = point.valid ? VERTEX_VALID : 0;
            vertex.m_nNumber = number++;
        }
        m_object.m_nNextVertexNo = number;
        row->SetSize(count, 0); // later edits grow in the array's own steps
    }
    m_rows.push_back(std::move(row));
    m_points.clear();
    m_bRowOpen = false;
}

void CStreamRowReader::StartRow() {
    CloseRow();
    m_bRowOpen = true;
}

void CStreamRowReader::AddVertex(int32_t x, int32_t y, int32_t z, BOOL valid) {
    m_points.push_back({x, y, z, valid});
}

void CStreamRowReader::Finish() {
    CloseRow();
    size_t gridRows = m_rows.size();
    C3DRectObject* surface = AsSurface(&m_object);
    // With fewer rows than BORDER_ROWS, every row is treated as a grid row. With 10 rows and four
    // border rows, rows 0 to 5 are grid rows and rows 6 to 9 are border rows.
    const bool subScan = surface && IsSubScanLayout(*surface) && m_rows.size() >= BORDER_ROWS;
    if (subScan)
        gridRows -= BORDER_ROWS;
    for (size_t r = 0; r < gridRows; ++r) {
        // Empty grid rows are not released here, so m_rows.clear() frees them.
        if (m_rows[r]->GetSize() > 0)
            m_object.m_grid.Add(m_rows[r].release());
    }
    if (subScan) {
        for (int b = 0; b < BORDER_ROWS; ++b)
            SetBorderRow(*surface, b, *m_rows[gridRows + b]);
        BuildSubScanBorders(*surface);
    }
    m_rows.clear();
}
