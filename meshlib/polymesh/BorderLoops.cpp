#include "meshlib/polymesh/BorderLoops.h"

#include "meshlib/polymesh/PolyMesh.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

namespace {
constexpr int NONE = -1;

// The border edges at each vertex (only the first two are kept: a vertex
// with more is a junction and never extends a chain).
struct tagVERTEX_BORDER {
    int nCount = 0;
    int aEdges[2] = {NONE, NONE};
};

std::uint64_t EndsKey(int nStart, int nEnd) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(nStart)) << 32) |
           static_cast<std::uint32_t>(nEnd);
}
} // namespace

bool CBorderLoops::IsClosed(const CBorderLoop& loop) {
    return !loop.empty() && loop.back()->nEnd1 == loop.front()->nEnd0;
}

void CBorderLoops::CollectBorderEdges(std::vector<CMeshEdge*>& aBorder) const {
    aBorder.clear();
    for (CMeshEdge* pEdge : m_mesh.m_aEdges) {
        if (pEdge->aFaces.size() == 1)
            aBorder.push_back(pEdge);
    }
}

void CBorderLoops::BuildBorderLoops(const std::vector<CMeshEdge*>& aBorder,
                                    std::vector<CBorderLoop>& aLoops) {
    Chain(aBorder, aLoops);
    // Joining open loops at vertices that are not junctions finds nothing
    // after chaining: a chain stops at such a vertex only when no border
    // edge is left there, so no other loop can end there.
    ClosePairs(aLoops);
}

void CBorderLoops::Chain(const std::vector<CMeshEdge*>& aBorder, std::vector<CBorderLoop>& aLoops) {
    const auto nEdges = static_cast<int>(aBorder.size());
    std::vector<tagVERTEX_BORDER> aVertices(static_cast<std::size_t>(m_mesh.TotalVertexCount()));
    for (int e = 0; e < nEdges; ++e) {
        for (const int v : {aBorder[e]->nEnd0, aBorder[e]->nEnd1}) {
            tagVERTEX_BORDER& vertex = aVertices[static_cast<std::size_t>(v)];
            if (vertex.nCount < 2)
                vertex.aEdges[vertex.nCount] = e;
            ++vertex.nCount;
        }
    }
    auto isJunction = [&](int v) { return aVertices[static_cast<std::size_t>(v)].nCount > 2; };
    // Every border vertex is looked at while chaining as soon as there are
    // two border edges; its junction bit then tells whether it is one.
    if (nEdges >= 2) {
        for (const CMeshEdge* pEdge : aBorder) {
            for (const int v : {pEdge->nEnd0, pEdge->nEnd1}) {
                CMeshVertex& vertex = m_mesh.Vertex(v);
                if (isJunction(v))
                    vertex.nFlags |= MESHVERTEX_JUNCTION;
                else
                    vertex.nFlags &= ~MESHVERTEX_JUNCTION;
            }
        }
    }
    std::vector<char> aTaken(static_cast<std::size_t>(nEdges), 0);
    // The other untaken border edge at a non-junction vertex, or NONE.
    auto candidateAt = [&](int v, int nFirst) {
        if (isJunction(v))
            return NONE;
        const tagVERTEX_BORDER& vertex = aVertices[static_cast<std::size_t>(v)];
        int nBest = NONE;
        for (int n = 0; n < std::min(vertex.nCount, 2); ++n) {
            const int e = vertex.aEdges[n];
            if (e != nFirst && !aTaken[static_cast<std::size_t>(e)] && (nBest == NONE || e < nBest))
                nBest = e;
        }
        return nBest;
    };
    for (int nFirst = 0; nFirst < nEdges; ++nFirst) {
        if (aTaken[static_cast<std::size_t>(nFirst)])
            continue;
        std::deque<CMeshEdge*> chain{aBorder[nFirst]};
        int nHead = aBorder[nFirst]->nEnd0;
        int nTail = aBorder[nFirst]->nEnd1;
        for (;;) {
            const int eTail = candidateAt(nTail, nFirst);
            const int eHead = candidateAt(nHead, nFirst);
            int e = eTail;
            if (e == NONE || (eHead != NONE && eHead < e))
                e = eHead;
            if (e == NONE)
                break;
            CMeshEdge* pEdge = aBorder[e];
            aTaken[static_cast<std::size_t>(e)] = 1;
            if (pEdge->nEnd0 == nTail && !isJunction(nTail)) {
                chain.push_back(pEdge);
                nTail = pEdge->nEnd1;
            } else if (pEdge->nEnd1 == nTail && !isJunction(nTail)) {
                std::swap(pEdge->nEnd0, pEdge->nEnd1);
                chain.push_back(pEdge);
                nTail = pEdge->nEnd1;
            } else if (pEdge->nEnd1 == nHead) {
                chain.push_front(pEdge);
                nHead = pEdge->nEnd0;
            } else {
                std::swap(pEdge->nEnd0, pEdge->nEnd1);
                chain.push_front(pEdge);
                nHead = pEdge->nEnd0;
            }
        }
        aTaken[static_cast<std::size_t>(nFirst)] = 1;
        aLoops.emplace_back(chain.begin(), chain.end());
    }
}

void CBorderLoops::ClosePairs(std::vector<CBorderLoop>& aLoops) {
    // Open loops by (start, end), each list in loop order.
    std::vector<std::pair<std::uint64_t, int>> aByEnds;
    for (int n = 0; n < static_cast<int>(aLoops.size()); ++n) {
        if (!IsClosed(aLoops[n]))
            aByEnds.emplace_back(EndsKey(aLoops[n].front()->nEnd0, aLoops[n].back()->nEnd1), n);
    }
    if (aByEnds.size() < 2)
        return;
    std::sort(aByEnds.begin(), aByEnds.end());
    std::vector<char> aRemoved(aLoops.size(), 0);
    // First loop after nAfter with the given ends that is still there.
    auto findLater = [&](std::uint64_t nKey, int nAfter) {
        auto it = std::upper_bound(aByEnds.begin(), aByEnds.end(), std::make_pair(nKey, nAfter));
        for (; it != aByEnds.end() && it->first == nKey; ++it) {
            if (!aRemoved[static_cast<std::size_t>(it->second)])
                return it->second;
        }
        return NONE;
    };
    for (int x = 0; x < static_cast<int>(aLoops.size()); ++x) {
        CBorderLoop& loop = aLoops[x];
        if (aRemoved[static_cast<std::size_t>(x)] || IsClosed(loop))
            continue;
        const int nStart = loop.front()->nEnd0;
        const int nEnd = loop.back()->nEnd1;
        int y = findLater(EndsKey(nEnd, nStart), x);
        bool bReverse = false;
        if (y == NONE) {
            y = findLater(EndsKey(nStart, nEnd), x);
            bReverse = true;
        }
        if (y == NONE)
            continue;
        CBorderLoop& other = aLoops[static_cast<std::size_t>(y)];
        if (bReverse)
            CPolyMesh::ReverseLoop(other);
        loop.insert(loop.end(), other.begin(), other.end());
        aRemoved[static_cast<std::size_t>(y)] = 1;
    }
    std::size_t nKept = 0;
    for (std::size_t n = 0; n < aLoops.size(); ++n) {
        if (aRemoved[n])
            continue;
        if (nKept != n)
            aLoops[nKept] = std::move(aLoops[n]);
        ++nKept;
    }
    aLoops.resize(nKept);
}
