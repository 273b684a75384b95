#include "meshlib/polymesh/PolyMesh.h"

#include "meshlib/support/ReserveOnPool.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

// Adds the value unless the list has it.
template <typename List, typename T> bool AddOnce(List& list, T value) {
    if (std::find(list.begin(), list.end(), value) != list.end())
        return false;
    list.push_back(value);
    return true;
}

// Removes the first entry equal to the value, keeping the order of the
// rest.
template <typename List, typename T> void RemoveValue(List& list, T value) {
    T* pItems = list.data();
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n && pItems[i] != value)
        ++i;
    if (i == n)
        return;
    for (; i + 1 < n; ++i)
        pItems[i] = pItems[i + 1];
    list.pop_back();
}

// Renumbers a list of face numbers through an old-to-new table, dropping
// numbers that have no new face.
template <typename List> void RenumberFaceList(List& aFaces, const std::vector<int>& aNewNumber) {
    size_t nOut = 0;
    for (int f : aFaces) {
        const int nNew = (f >= 0 && static_cast<size_t>(f) < aNewNumber.size())
                             ? aNewNumber[static_cast<size_t>(f)]
                             : -1;
        if (nNew >= 0)
            aFaces[nOut++] = nNew;
    }
    aFaces.resize(nOut);
}

} // namespace

CPolyMesh::~CPolyMesh() = default;

void CPolyMesh::Clear() {
    m_aEdges.clear();
    m_edgePool.Clear();
    m_aVertices.clear();
    m_aTempVertices.clear();
    m_aFaces.clear();
    m_nTempVertices = 0;
    m_nFaces = 0;
    m_nReservedFaces = 0;
}

int CPolyMesh::LinkedFaceCount() const {
    int n = 0;
    for (int f = 0; f < m_nFaces; ++f) {
        if (m_aFaces[static_cast<size_t>(f)].IsLinked())
            ++n;
    }
    return n;
}

CMeshVertex& CPolyMesh::AddVertex(const VECTORF& pos, int nIndex) {
    CMeshVertex& v = m_aVertices.emplace_back();
    v.nIndex = nIndex;
    v.SetPosition(pos);
    return v;
}

CMeshFace& CPolyMesh::AddFace(const int* pVertices, int nCount) {
    ResizeFaceSlots(m_aFaces.size() + 1);
    m_nFaces = static_cast<int>(m_aFaces.size());
    CMeshFace& face = m_aFaces.back();
    face.aVertices.assign(pVertices, pVertices + nCount);
    return face;
}

// Grows or shrinks the slot array. The storage grows geometrically so that
// repeated reservations stay linear in the number of faces; new slots belong
// to this mesh and are numbered -1.
void CPolyMesh::ResizeFaceSlots(size_t nSlots) {
    if (nSlots > m_aFaces.capacity())
        m_aFaces.reserve(std::max(nSlots, m_aFaces.capacity() * 2));
    const size_t nOld = m_aFaces.size();
    m_aFaces.resize(nSlots);
    for (size_t i = nOld; i < nSlots; ++i)
        m_aFaces[i].pOwner = this;
}

int CPolyMesh::ReserveFaces(int n) {
    const size_t nNeeded = static_cast<size_t>(m_nFaces) + static_cast<size_t>(n);
    if (m_aFaces.size() < nNeeded)
        ResizeFaceSlots(static_cast<size_t>(m_nFaces) +
                        static_cast<size_t>(FACE_SLOT_STEP) * static_cast<size_t>(n));
    m_nReservedFaces = n;
    return m_nFaces;
}

int CPolyMesh::AppendFaceSlots(int n) {
    const int nFirst = m_nFaces;
    ResizeFaceSlots(
        std::max(m_aFaces.size(), static_cast<size_t>(m_nFaces) + static_cast<size_t>(n)));
    m_nFaces += n;
    return nFirst;
}

void CPolyMesh::MakeRoom(size_t nVertices, size_t nFaceSlots, CParallelRanges* pPool) {
    reserve_on_pool::ReserveOnPool(m_aVertices, nVertices, pPool);
    const size_t nSlots = static_cast<size_t>(m_nFaces) + nFaceSlots;
    reserve_on_pool::ReserveOnPool(m_aFaces,
                                   nSlots > m_aFaces.size() ? nSlots - m_aFaces.size() : 0, pPool);
}

void CPolyMesh::CommitReservedFaces() {
    m_nFaces += m_nReservedFaces;
    m_nReservedFaces = 0;
}

CMeshEdge* CPolyMesh::NewEdge() {
    CMeshEdge* pEdge = m_edgePool.New();
    m_aEdges.push_back(pEdge);
    return pEdge;
}

void CPolyMesh::LinkFace(CMeshFace& face) {
    if (m_pFaceJournal != nullptr)
        m_pFaceJournal->push_back(face.nId);
    LinkFaceWith(face, [this] { return NewEdge(); });
}

void CPolyMesh::LinkFace(CMeshFace& face, tagEDGE_SINK& sink) {
    assert(m_pFaceJournal == nullptr);
    LinkFaceWith(face, [&sink] {
        CMeshEdge* pEdge = sink.pool.New();
        sink.aMade.push_back(pEdge);
        return pEdge;
    });
}

template <typename MakeEdge> void CPolyMesh::LinkFaceWith(CMeshFace& face, MakeEdge makeEdge) {
    // Nothing below changes the face's vertex list.
    const int* pVertices = face.aVertices.data();
    const size_t n = face.aVertices.size();
    for (size_t i = 0; i < n; ++i)
        AddOnce(Vertex(pVertices[i]).aFaces, face.nId);
    for (size_t i = 0; i < n; ++i) {
        const int a = pVertices[i];
        const int b = pVertices[i + 1 == n ? 0 : i + 1];
        CMeshEdge* pEdge = FindEdge(a, b);
        if (pEdge == nullptr) {
            pEdge = makeEdge();
            pEdge->nEnd0 = a;
            pEdge->nEnd1 = b;
            AddOnce(Vertex(a).aEdges, pEdge);
            AddOnce(Vertex(b).aEdges, pEdge);
        }
        AddOnce(pEdge->aFaces, face.nId);
        AddOnce(face.aEdges, pEdge);
    }
}

void CPolyMesh::UnlinkFace(CMeshFace& face) {
    ++m_nChangeCount;
    if (m_pFaceJournal != nullptr)
        m_pFaceJournal->push_back(face.nId);
    UnlinkLinks(face);
}

void CPolyMesh::UnlinkFace(CMeshFace& face, tagEDGE_SINK& sink) {
    assert(m_pFaceJournal == nullptr);
    ++sink.nUnlinked;
    UnlinkLinks(face);
}

void CPolyMesh::UnlinkLinks(CMeshFace& face) {
    for (int v : face.aVertices)
        RemoveValue(Vertex(v).aFaces, face.nId);
    for (CMeshEdge* pEdge : face.aEdges) {
        RemoveValue(pEdge->aFaces, face.nId);
        if (pEdge->aFaces.empty()) {
            RemoveValue(Vertex(pEdge->nEnd0).aEdges, pEdge);
            RemoveValue(Vertex(pEdge->nEnd1).aEdges, pEdge);
            // Off both lists now: Compact need not look for it there.
            pEdge->nEnd0 = -1;
            pEdge->nEnd1 = -1;
        }
    }
    face.aEdges.clear();
}

void CPolyMesh::AdoptEdges(tagEDGE_SINK& sink) {
    m_edgePool.Adopt(sink.pool);
    m_aEdges.insert(m_aEdges.end(), sink.aMade.begin(), sink.aMade.end());
    sink.aMade.clear();
    m_nChangeCount += sink.nUnlinked;
    sink.nUnlinked = 0;
}

void CPolyMesh::DeleteFace(CMeshFace& face) {
    UnlinkFace(face);
    face.nId = -1;
}

void CPolyMesh::Merge(CPolyMesh& source) {
    for (CMeshFace& face : source.m_aFaces) {
        if (face.IsLinked())
            source.UnlinkFace(face);
    }
    const int nVertexShift = static_cast<int>(m_aVertices.size());
    const int nFaceShift = static_cast<int>(m_aFaces.size());

    for (const CMeshVertex& src : source.m_aVertices) {
        CMeshVertex& v = m_aVertices.emplace_back(src);
        v.nIndex = src.nIndex + nVertexShift;
        v.aFaces.clear();
        v.aEdges.clear();
    }

    ResizeFaceSlots(m_aFaces.size() + source.m_aFaces.size());
    for (size_t i = 0; i < source.m_aFaces.size(); ++i) {
        const CMeshFace& src = source.m_aFaces[i];
        CMeshFace& face = m_aFaces[static_cast<size_t>(nFaceShift) + i];
        face.nId = src.IsDeleted() ? -1 : src.nId + nFaceShift;
        face.aVertices = src.aVertices;
        face.ShiftVertexNumbers(nVertexShift);
        face.pCube = src.pCube;
        face.aPoints = src.aPoints;
    }
    m_nFaces += source.m_nFaces;
    for (size_t i = static_cast<size_t>(nFaceShift); i < m_aFaces.size(); ++i) {
        if (!m_aFaces[i].IsDeleted())
            LinkFace(m_aFaces[i]);
    }
}

void CPolyMesh::TriangulateAll(CParallelRanges* pPool) {
    const int nSlots = static_cast<int>(m_aFaces.size());
    // A polygon of n corners becomes n - 2 triangles: the slots for all of
    // them are made at once rather than grown into step by step.
    std::size_t nNew = 0;
    for (const CMeshFace& face : m_aFaces) {
        if (!face.IsDeleted() && face.VertexCount() > 3)
            nNew += static_cast<std::size_t>(face.VertexCount() - 3);
    }
    if (nNew > 0) {
        MakeRoom(0, nNew, pPool);
        ResizeFaceSlots(std::max(m_aFaces.size(), static_cast<size_t>(m_nFaces) + nNew));
    }
    for (int f = 0; f < nSlots; ++f)
        SplitPolygon(f);
}

void CPolyMesh::SplitPolygon(int nFace) {
    // Pending pieces, split first half first; a piece of n >= 4 corners
    // w(0) .. w(n-1) keeps w(0) .. w(h) (h = n/2) and hands w(h) .. w(n-1), w(0)
    // to a new face.
    std::vector<int> aPending{nFace};
    while (!aPending.empty()) {
        const int f = aPending.back();
        aPending.pop_back();
        if (Face(f).IsDeleted() || Face(f).VertexCount() < 4)
            continue;
        const int nNew = ReserveFaces(1);
        CommitReservedFaces();
        // ReserveFaces may move the slots: take the references afterwards.
        CMeshFace& face = Face(f);
        CMeshFace& piece = Face(nNew);
        const CFaceVertexList w = face.aVertices;
        const size_t n = w.size();
        const size_t h = n / 2;

        UnlinkFace(face);
        face.aVertices.assign(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(h) + 1);
        LinkFace(face);

        piece.nId = nNew;
        piece.aVertices.assign(w.begin() + static_cast<std::ptrdiff_t>(h), w.end());
        piece.aVertices.push_back(w[0]);
        piece.pCube = face.pCube;
        piece.aPoints = face.aPoints;
        piece.aEdges.clear();
        LinkFace(piece);

        aPending.push_back(nNew);
        aPending.push_back(f);
    }
}

void CPolyMesh::Compact() {
    // A vertex on trial (edge split) would lose its number: never compact then.
    if (!m_aTempVertices.empty())
        return;
    // Faces: keep linked faces in slot order, moved down in place.
    std::vector<int> aNewFace(m_aFaces.size(), -1);
    size_t nKept = 0;
    for (int f = 0; f < m_nFaces; ++f) {
        CMeshFace& face = m_aFaces[static_cast<size_t>(f)];
        if (!face.IsLinked())
            continue;
        aNewFace[static_cast<size_t>(f)] = static_cast<int>(nKept);
        face.nId = static_cast<int>(nKept);
        if (nKept != static_cast<size_t>(f))
            m_aFaces[nKept] = std::move(face);
        ++nKept;
    }
    m_aFaces.resize(nKept);
    m_nFaces = static_cast<int>(nKept);
    m_nReservedFaces = 0;

    // Vertices: renumber their faces, then keep those with faces, in order,
    // moved down in place. One walk over the vertices and one over the edges
    // do it all: each record is visited once.
    const size_t nVertices = m_aVertices.size();
    std::vector<int> aNewVertex(nVertices, -1);
    size_t nKeptVertices = 0;
    for (size_t i = 0; i < nVertices; ++i) {
        CMeshVertex& v = m_aVertices[i];
        RenumberFaceList(v.aFaces, aNewFace);
        if (v.aFaces.empty())
            continue;
        aNewVertex[i] = static_cast<int>(nKeptVertices);
        v.nIndex = static_cast<int>(nKeptVertices);
        if (nKeptVertices != i)
            m_aVertices[nKeptVertices] = std::move(v);
        ++nKeptVertices;
    }

    // Edges: renumber their faces and ends; delete those without faces,
    // dropping any stale link from the kept vertices first (an edge that
    // lost its last face by unlinking has left its ends' lists already and
    // has no ends).
    size_t nOut = 0;
    for (CMeshEdge* pEdge : m_aEdges) {
        RenumberFaceList(pEdge->aFaces, aNewFace);
        if (!pEdge->aFaces.empty()) {
            pEdge->nEnd0 = aNewVertex[static_cast<size_t>(pEdge->nEnd0)];
            pEdge->nEnd1 = aNewVertex[static_cast<size_t>(pEdge->nEnd1)];
            m_aEdges[nOut++] = pEdge;
            continue;
        }
        for (int v : {pEdge->nEnd0, pEdge->nEnd1}) {
            if (v < 0 || static_cast<size_t>(v) >= nVertices)
                continue;
            const int nNewEnd = aNewVertex[static_cast<size_t>(v)];
            if (nNewEnd >= 0)
                RemoveValue(m_aVertices[static_cast<size_t>(nNewEnd)].aEdges, pEdge);
        }
        m_edgePool.Release(pEdge);
    }
    m_aEdges.resize(nOut);

    m_aVertices.resize(nKeptVertices);
    // Welding leaves a fraction of the polygonizer's vertices: give the
    // rest of the array back.
    if (m_aVertices.capacity() > 2 * nKeptVertices)
        m_aVertices.shrink_to_fit();
    for (CMeshFace& face : m_aFaces) {
        for (int& w : face.aVertices)
            w = aNewVertex[static_cast<size_t>(w)];
    }
}

void CPolyMesh::Translate(const VECTORF& d) {
    for (CMeshVertex& v : m_aVertices)
        v.SetPosition(v.Position() + d);
    for (CMeshVertex& v : m_aTempVertices)
        v.SetPosition(v.Position() + d);
}

void CPolyMesh::ReverseLoop(std::vector<CMeshEdge*>& aLoop) {
    std::reverse(aLoop.begin(), aLoop.end());
    for (CMeshEdge* pEdge : aLoop)
        std::swap(pEdge->nEnd0, pEdge->nEnd1);
}
