// Vertex uniting of CPolyMesh: the link test, the plain and the forced move
// of one vertex onto another.
#include "meshlib/polymesh/PolyMesh.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// True when the two edges have a face in common.
bool ShareFace(const CMeshEdge& e1, const CMeshEdge& e2) {
    for (int f : e1.aFaces) {
        if (e2.HasFace(f))
            return true;
    }
    return false;
}

} // namespace

// Far ends of v's edges; with pSkipAround, that edge and every edge sharing a
// face with it are left out.
void CPolyMesh::CollectFarEnds(int v, const CMeshEdge* pSkipAround, std::vector<int>& aEnds) const {
    for (const CMeshEdge* pEdge : Vertex(v).aEdges) {
        if (pSkipAround != nullptr && (pEdge == pSkipAround || ShareFace(*pEdge, *pSkipAround)))
            continue;
        aEnds.push_back(pEdge->OtherEnd(v));
    }
}

int CPolyMesh::IsEnableUniteVertex(int a, int b) const {
    const CMeshEdge* pJoin = FindEdge(a, b);
    std::vector<int> aEndsA, aEndsB;
    CollectFarEnds(a, pJoin, aEndsA);
    CollectFarEnds(b, pJoin, aEndsB);
    if (pJoin != nullptr) {
        for (int v : aEndsA) {
            if (Contains(aEndsB, v))
                return 0;
        }
        return 1;
    }
    // Only the first common neighbour decides.
    for (int v : aEndsA) {
        if (!Contains(aEndsB, v))
            continue;
        const CMeshEdge* pVA = FindEdge(v, a);
        const CMeshEdge* pVB = FindEdge(v, b);
        const size_t nFaces = (pVA ? pVA->aFaces.size() : 0) + (pVB ? pVB->aFaces.size() : 0);
        return nFaces <= 2 ? 1 : 0;
    }
    return 1;
}

void CPolyMesh::DeleteEdgeFaces(CMeshEdge* pEdge) {
    while (!pEdge->aFaces.empty()) {
        const int f = pEdge->aFaces.front();
        DeleteFace(Face(f));
        // Unlinking took the number out of the list; if a stale number stays,
        // drop it so that the loop always ends.
        if (!pEdge->aFaces.empty() && pEdge->aFaces.front() == f)
            pEdge->aFaces.erase(pEdge->aFaces.begin());
    }
}

void CPolyMesh::UniteVertex(int a, int b) {
    if (CMeshEdge* pJoin = FindEdge(a, b))
        DeleteEdgeFaces(pJoin);
    const CVertexFaceList aFaces = Vertex(a).aFaces;
    for (int f : aFaces) {
        CMeshFace& face = Face(f);
        UnlinkFace(face);
        face.ReplaceVertex(a, b);
        LinkFace(face);
    }
    Vertex(b).nFlags |= Vertex(a).nFlags;
}

// Far ends shared by a and b, each once, in the order of a's edges.
std::vector<int> CPolyMesh::CommonFarEnds(int a, int b) const {
    std::vector<int> aEndsA, aEndsB, aCommon;
    CollectFarEnds(a, nullptr, aEndsA);
    CollectFarEnds(b, nullptr, aEndsB);
    for (int v : aEndsA) {
        if (Contains(aEndsB, v) && !Contains(aCommon, v))
            aCommon.push_back(v);
    }
    return aCommon;
}

// Deletes the pairs of border triangles that fold a common neighbour f of a
// and b over onto one third vertex, and drops f from the list.
void CPolyMesh::RemoveFolds(int a, int b, std::vector<int>& aCommon) {
    bool bRemoved = true;
    while (bRemoved) {
        bRemoved = false;
        for (auto it = aCommon.begin(); it != aCommon.end(); ++it) {
            const int f = *it;
            CMeshEdge* pFA = FindEdge(f, a);
            CMeshEdge* pFB = FindEdge(f, b);
            if (pFA == nullptr || pFB == nullptr || pFA->aFaces.size() != 1 ||
                pFB->aFaces.size() != 1)
                continue;
            CMeshFace& faceA = Face(pFA->aFaces.front());
            CMeshFace& faceB = Face(pFB->aFaces.front());
            const int nThird = faceA.ThirdVertex(f, a);
            if (nThird < 0 || nThird != faceB.ThirdVertex(f, b))
                continue;
            DeleteFace(faceA);
            if (!faceB.IsDeleted())
                DeleteFace(faceB);
            aCommon.erase(it);
            bRemoved = true;
            break;
        }
    }
}

// Written with an explicit stack instead of recursion: a forced uniting can
// call for another one at each common neighbour, to a depth that grows with
// the mesh.
void CPolyMesh::forceUniteVertex(int a, int b) {
    struct Frame {
        int a;
        int b;
        std::vector<int> aCommon;
        size_t nNext = 0;
        bool bStarted = false;
        unsigned nChangeMark = 0;
    };
    std::vector<Frame> aStack;
    aStack.push_back({a, b, {}, 0, false, 0});
    while (!aStack.empty()) {
        const size_t nTop = aStack.size() - 1;
        Frame& frame = aStack[nTop];
        if (frame.a == frame.b) {
            aStack.pop_back();
            continue;
        }
        if (!frame.bStarted) {
            frame.bStarted = true;
            frame.nChangeMark = m_nChangeCount;
            if (CMeshEdge* pJoin = FindEdge(frame.a, frame.b))
                DeleteEdgeFaces(pJoin);
            frame.aCommon = CommonFarEnds(frame.a, frame.b);
            RemoveFolds(frame.a, frame.b, frame.aCommon);
            frame.nNext = 0;
        }
        bool bDescended = false;
        while (frame.nNext < frame.aCommon.size()) {
            const int h = frame.aCommon[frame.nNext++];
            CMeshEdge* pHA = FindEdge(h, frame.a);
            CMeshEdge* pHB = FindEdge(h, frame.b);
            if (pHA == nullptr || pHB == nullptr || pHA->aFaces.size() + pHB->aFaces.size() <= 2)
                continue;
            DeleteEdgeFaces(pHA);
            DeleteEdgeFaces(pHB);
            const int nA = frame.a;
            aStack.push_back({h, nA, {}, 0, false, 0}); // invalidates frame
            bDescended = true;
            break;
        }
        if (bDescended)
            continue;
        // A round that changed nothing cannot change anything when repeated:
        // unite as far as the links allow instead of looping for ever.
        const bool bStuck = m_nChangeCount == frame.nChangeMark;
        if (!bStuck && IsEnableUniteVertex(frame.a, frame.b) == 0) {
            frame.bStarted = false;
            continue;
        }
        UniteVertex(frame.a, frame.b);
        aStack.pop_back();
    }
}
