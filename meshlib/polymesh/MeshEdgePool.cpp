#include "meshlib/polymesh/MeshEdgePool.h"

#include <algorithm>

CMeshEdge* CMeshEdgePool::New() {
    if (!m_aFree.empty()) {
        CMeshEdge* pEdge = m_aFree.back();
        m_aFree.pop_back();
        return pEdge;
    }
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

void CMeshEdgePool::Clear() {
    m_aBlocks.clear();
    m_aFree.clear();
    m_nUsedInLast = 0;
}
