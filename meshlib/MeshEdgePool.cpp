/*
 * New reuses released records last in, first out; otherwise it takes the next slot of the last
 * block, adding a block of BLOCK_EDGES when that one is full. Because m_nUsedInLast starts at
 * BLOCK_EDGES, the first call allocates.
 */
#include "meshlib/MeshEdgePool.h"

CMeshEdge* CMeshEdgePool::New() {
    if (!m_aFree.empty()) {
        CMeshEdge* pEdge = m_aFree.back();
        m_aFree.pop_back();
        return pEdge;
    }
    if (m_nUsedInLast == BLOCK_EDGES) {
        m_aBlocks.push_back(std::make_unique<CMeshEdge[]>(BLOCK_EDGES));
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
    m_nUsedInLast = BLOCK_EDGES;
}
