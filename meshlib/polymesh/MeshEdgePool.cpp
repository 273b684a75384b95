/*
 * Hands out edge records from a chain of growing blocks and reuses released records first, the
 * last released being the first reused. Adopt merges another pool's storage, so the records that
 * pool handed out keep their addresses.
 */
#include "meshlib/polymesh/MeshEdgePool.h"

#include <algorithm>
#include <iterator>

CMeshEdge* CMeshEdgePool::New() {
    if (!m_aFree.empty()) {
        CMeshEdge* pEdge = m_aFree.back();
        m_aFree.pop_back();
        return pEdge;
    }
    // A new block is made when there is none or the last is full. Sizes run 4096, 8192, 16384 and
    // so on, until the cap set by MAX_BLOCK_BYTES.
    if (m_aBlocks.empty() || m_nUsedInLast == m_aBlocks.back().size()) {
        const std::size_t nEdges =
            m_aBlocks.empty()
                ? FIRST_BLOCK_EDGES
                : std::min(2 * m_aBlocks.back().size(), MAX_BLOCK_BYTES / sizeof(CMeshEdge));
        m_aBlocks.emplace_back(nEdges);
        m_nUsedInLast = 0;
    }
    return &m_aBlocks.back()[m_nUsedInLast++];
}

void CMeshEdgePool::Release(CMeshEdge* pEdge) {
    *pEdge = CMeshEdge();
    m_aFree.push_back(pEdge);
}

void CMeshEdgePool::Adopt(CMeshEdgePool& other) {
    // The other pool's blocks go before this pool's last one, which keeps
    // handing out its remaining records.
    const auto at = m_aBlocks.empty() ? m_aBlocks.end() : m_aBlocks.end() - 1;
    m_aBlocks.insert(at, std::make_move_iterator(other.m_aBlocks.begin()),
                     std::make_move_iterator(other.m_aBlocks.end()));
    // Equal sizes mean this pool had no blocks, so the other pool's last block is now last and
    // brings its used count.
    if (m_aBlocks.size() == other.m_aBlocks.size())
        m_nUsedInLast = other.m_nUsedInLast;
    m_aFree.insert(m_aFree.end(), other.m_aFree.begin(), other.m_aFree.end());
    other.m_aBlocks.clear();
    other.m_aFree.clear();
    other.m_nUsedInLast = 0;
}

void CMeshEdgePool::Clear() {
    m_aBlocks.clear();
    m_aFree.clear();
    m_nUsedInLast = 0;
}
