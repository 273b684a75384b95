// Storage of the grid rows a running scan appends (see ScanRowStore.h).
#include "model/scan/ScanRowStore.h"

#include "model/mesh/Vertex.h"
#include "model/mesh/VertexArray.h"
#include "model/mesh/VertexPtrArray.h"
#include "platform/core/collections/Array.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Bounds of a block in vertices (64 bytes each): the first block for rows of
// an unknown count (each next one is twice as large), and at most 256 MB of
// address space for an area of a huge extent.
constexpr INT_PTR MIN_BLOCK_VERTICES = 16384;
constexpr INT_PTR MAX_BLOCK_VERTICES = INT_PTR{1} << 22;

} // namespace

CScanRowStore::~CScanRowStore() {
    Release();
}

void CScanRowStore::Release() {
    if (m_pBlock != nullptr) {
        m_pBlock->ReleaseShare();
    }
    m_pBlock = nullptr;
    m_pVertices = nullptr;
    m_nCapacity = m_nUsed = 0;
}

std::unique_ptr<CVertexArray> CScanRowStore::NewRow(const CVertexPtrArray& list,
                                                    INT_PTR rowsToCome) {
    auto row = std::make_unique<CVertexArray>();
    const INT_PTR n = list.GetSize();
    if (n == 0) {
        return row;
    }
    if (m_nCapacity - m_nUsed < n) {
        // Room for the rows still to come, or, when their number is not
        // known, twice the last block.
        const INT_PTR wanted = rowsToCome > 0 && n <= MAX_BLOCK_VERTICES / rowsToCome
                                   ? n * rowsToCome
                                   : std::max(2 * m_nCapacity, MIN_BLOCK_VERTICES);
        const INT_PTR capacity = std::max(n, std::min(wanted, MAX_BLOCK_VERTICES));
        Release();
        m_pBlock =
            array_storage::CSharedBlock::Create(static_cast<size_t>(capacity) * sizeof(CVertex));
        m_pVertices = static_cast<CVertex*>(m_pBlock->GetData());
        m_nCapacity = capacity;
    }
    CVertex* slots = m_pVertices + m_nUsed;
    std::memset(static_cast<void*>(slots), 0, static_cast<size_t>(n) * sizeof(CVertex));
    for (INT_PTR i = 0; i < n; ++i) {
        *::new (static_cast<void*>(slots + i)) CVertex = *list[i];
    }
    row->AdoptShared(m_pBlock, slots, n);
    m_nUsed += n;
    if (rowsToCome == 1) {
        Release(); // the area's last line
    }
    return row;
}
