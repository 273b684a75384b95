#include "document/StreamRowReader.h"

#include "document/StreamObjects.h"
#include "model/3DObject.h"

#include <algorithm>
#include <cmath>

namespace {

// A row's capacity is only a hint; a hostile area must not reserve much.
constexpr int64_t MAX_EXPECTED_ROW_POINTS = 16384;
// Rows smaller than this grow in the array's own steps.
constexpr INT_PTR MIN_DOUBLING_SIZE = 16;

int64_t PointsAlong(int64_t from, int64_t to, int64_t wrap, int64_t pitch) {
    if (pitch == 0)
        return 0;
    int64_t span = to - from;
    if (from >= to)
        span += wrap;
    return span / pitch + 1;
}

} // namespace

CStreamRowReader::CStreamRowReader(C3DObject& object)
    : m_object(object), m_nExpected(ExpectedRowPoints(object)) {}

CStreamRowReader::~CStreamRowReader() = default;

INT_PTR CStreamRowReader::ExpectedRowPoints(const C3DObject& object) {
    const tagSCAN_AREA* area = object.GetAreaParam();
    if (!area)
        return 0;
    const tagSCAN_HEADER& header = object.m_header;
    const int64_t x0 = area->x1, y0 = area->y1, x1 = area->x2, y1 = area->y2;
    int64_t points = 0;
    if (header.nScanKind == 2) {
        points = 1;
    } else if (header.nScanKind == 1) {
        if (area->nPitchX != 0) {
            const double dx = static_cast<double>(x1 - x0), dy = static_cast<double>(y1 - y0);
            const auto diagonal = static_cast<int64_t>(std::round(std::sqrt(dx * dx + dy * dy)));
            const int64_t pitch = std::abs(static_cast<int64_t>(area->nPitchX));
            points = (diagonal + pitch - 1) / pitch + 1;
        }
    } else if (header.nCoordSys[0] == 1) {
        points = PointsAlong(x0, x1, header.Resolution[0], area->nPitchX);
    } else if (header.nCoordSys[1] == 1) {
        points = PointsAlong(y0, y1, header.Resolution[1], area->nPitchY);
    } else if (area->nLineMode >= 1 && area->nLineMode <= 3) {
        points = area->nPitchX ? (x1 - x0) / area->nPitchX + 1 : 0;
    } else if (area->nLineMode == 16 || area->nLineMode == 32 || area->nLineMode == 48) {
        points = area->nPitchY ? (y1 - y0) / area->nPitchY + 1 : 0;
    }
    return static_cast<INT_PTR>(std::clamp<int64_t>(points, 0, MAX_EXPECTED_ROW_POINTS));
}

void CStreamRowReader::CloseRow() {
    if (!m_rows.empty())
        m_rows.back()->FreeExtra();
}

void CStreamRowReader::StartRow() {
    CloseRow();
    auto row = std::make_unique<CVertexArray>();
    if (m_nExpected > 0)
        row->SetSize(0, m_nExpected);
    m_rows.push_back(std::move(row));
}

void CStreamRowReader::AddVertex(int32_t x, int32_t y, int32_t z, BOOL valid) {
    CVertexArray& row = *m_rows.back();
    const INT_PTR size = row.GetSize() + 1;
    // After the first allocation (the expected size) the row doubles its room
    // whenever it fills up a power of two.
    if (size > MIN_DOUBLING_SIZE && ((size - 1) & (size - 2)) == 0)
        row.SetSize(size - 1, size - 1);
    row.SetSize(size); // constructed in place, no temporary copy
    CVertex& vertex = row.ElementAt(size - 1);
    vertex.m_ptRaw = tagPOINT3D{x, y, z};
    vertex.m_dwFlags = valid ? VERTEX_VALID : 0;
    vertex.m_nNumber = m_object.m_nNextVertexNo++;
}

void CStreamRowReader::Finish() {
    CloseRow();
    size_t gridRows = m_rows.size();
    C3DRectObject* surface = AsSurface(&m_object);
    const bool subScan = surface && IsSubScanLayout(*surface) && m_rows.size() >= BORDER_ROWS;
    if (subScan)
        gridRows -= BORDER_ROWS;
    for (size_t r = 0; r < gridRows; ++r) {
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
