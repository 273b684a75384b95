#include "document/stream/StreamRowReader.h"

#include "document/stream/ScanLineAtCut.h"
#include "document/stream/StreamObjects.h"
#include "model/objects/3DObject.h"

#include <algorithm>
#include <cstring>

namespace {

// The room of a first block when no count is announced. The block is sized
// by the count announced otherwise, however small: an object of a few points
// takes the room of a few points. A count too small (or none) costs a few
// doublings, not a block per row.
constexpr INT_PTR UNANNOUNCED_BLOCK_VERTICES = 64;

} // namespace

CStreamRowReader::CStreamRowReader(C3DObject& object, INT_PTR expectedVertices)
    : m_object(object), m_nFirstNumber(object.m_nNextVertexNo),
      m_nNextNumber(object.m_nNextVertexNo),
      m_nNextCapacity(expectedVertices > 0 ? expectedVertices : UNANNOUNCED_BLOCK_VERTICES) {}

CStreamRowReader::~CStreamRowReader() {
    DropBlock();
}

void CStreamRowReader::DropBlock() {
    if (!m_pBlock)
        return;
    for (INT_PTR i = m_nRowStart; i < m_nUsed; ++i)
        m_pVertices[i].~CVertex();
    m_pBlock->ReleaseShare();
    m_pBlock = nullptr;
    m_pVertices = nullptr;
    m_nCapacity = m_nUsed = m_nRowStart = 0;
}

void CStreamRowReader::NewBlock() {
    const INT_PTR open = m_nUsed - m_nRowStart;
    const INT_PTR capacity = std::max(m_nNextCapacity, 2 * (open + 1));
    auto* block =
        array_storage::CSharedBlock::Create(static_cast<size_t>(capacity) * sizeof(CVertex));
    auto* vertices = static_cast<CVertex*>(block->GetData());
    // Vertices are relocated bitwise, as arrays relocate them.
    if (open > 0)
        std::memcpy(static_cast<void*>(vertices),
                    static_cast<const void*>(m_pVertices + m_nRowStart),
                    static_cast<size_t>(open) * sizeof(CVertex));
    if (m_pBlock)
        m_pBlock->ReleaseShare();
    m_pBlock = block;
    m_pVertices = vertices;
    m_nCapacity = capacity;
    m_nRowStart = 0;
    m_nUsed = open;
    m_nNextCapacity = 2 * capacity;
}

void CStreamRowReader::CloseRow() {
    if (!m_bRowOpen)
        return;
    auto row = std::make_unique<CVertexArray>();
    const INT_PTR count = m_nUsed - m_nRowStart;
    if (count > 0)
        row->AdoptShared(m_pBlock, m_pVertices + m_nRowStart, count);
    m_nRowStart = m_nUsed; // the row owns its vertices now
    m_object.m_nNextVertexNo = m_nNextNumber;
    m_rows.push_back(std::move(row));
    m_bRowOpen = false;
}

void CStreamRowReader::StartRow() {
    CloseRow();
    m_bRowOpen = true;
}

void CStreamRowReader::Finish() {
    CloseRow();
    DropBlock(); // the rows keep their shares
    C3DRectObject* surface = AsSurface(&m_object);
    const bool subScan = surface && IsSubScanLayout(*surface) && m_rows.size() >= BORDER_ROWS;
    MoveRows(subScan ? BORDER_ROWS : 0);
}

bool CStreamRowReader::FinishCut(bool openRowWhole) {
    const INT_PTR open = m_bRowOpen ? m_nUsed - m_nRowStart : 0;
    const C3DRectObject* surface = AsSurface(&m_object);
    bool keep = false;
    if (!surface || !IsSubScanLayout(*surface) || !DropBorderRowsAtCut(open)) {
        INT_PTR longest = 0;
        for (const auto& row : m_rows)
            longest = std::max(longest, row->GetSize());
        keep =
            open > 0 && (openRowWhole ||
                         IsWholeScanLineAtCut(m_object, m_pVertices + m_nRowStart, open, longest));
    }
    if (keep)
        CloseRow();
    DropBlock(); // the open row's vertices go; the closed rows keep their shares
    m_bRowOpen = false;
    MoveRows(0);
    return open > 0 && !keep && !openRowWhole;
}

bool CStreamRowReader::DropBorderRowsAtCut(INT_PTR open) {
    std::vector<ReadRow> rows;
    for (const auto& row : m_rows)
        rows.push_back({row->GetData(), row->GetSize()});
    if (open > 0)
        rows.push_back({m_pVertices + m_nRowStart, open});
    const size_t gridRows = GridRowsBeforeBorder(rows);
    if (gridRows == rows.size())
        return false;
    // The open row is the last one read: it lies in the border too.
    m_rows.resize(std::min(gridRows, m_rows.size()));
    return true;
}

void CStreamRowReader::MoveRows(int borderRows) {
    const size_t gridRows = m_rows.size() - static_cast<size_t>(borderRows);
    for (size_t r = 0; r < gridRows; ++r) {
        if (m_rows[r]->GetSize() > 0)
            m_object.m_grid.Add(m_rows[r].release());
    }
    if (borderRows > 0) {
        C3DRectObject& surface = *AsSurface(&m_object);
        for (int b = 0; b < borderRows; ++b)
            SetBorderRow(surface, b, *m_rows[gridRows + b]);
        BuildSubScanBorders(surface);
    }
    m_rows.clear();
}
