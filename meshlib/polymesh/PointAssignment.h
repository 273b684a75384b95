// Scan points given to faces, gathered first and handed to the faces after.
//
// Point assignment decides the points cell by cell, and the faces of
// neighbouring cells lie far apart in the face array: appending every point
// to its face's list at once would visit the large face records in no order.
// Gathered here, the points are sorted by face (keeping the order in which
// they were given) and each face's list is then filled in one go, the faces
// in ascending order. The coordinates of the points are kept in the same
// order, taken while each point is at hand, for the smoothing copies.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "meshlib/support/LargeBlockAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CParallelRanges;
class CPolyMesh;

// Points given to faces, in the order given, with their coordinates taken
// while each point is at hand.
struct tagGIVEN_POINTS {
    // Forgets the points, keeping the storage.
    void Clear() {
        aFaces.clear();
        aPoints.clear();
        aCoords.clear();
    }
    void Add(int nFace, tagMESH_POINT* pPoint) {
        aFaces.push_back(nFace);
        aPoints.push_back(pPoint);
        aCoords.push_back(pPoint->x);
        aCoords.push_back(pPoint->y);
        aCoords.push_back(pPoint->z);
    }

    CLargeVector<int> aFaces;
    CLargeVector<tagMESH_POINT*> aPoints;
    CLargeVector<float> aCoords; // x, y, z of every point
};

class CPointAssignment {
public:
    // Forgets the points given so far, keeping the storage.
    void Clear() { m_given.Clear(); }
    // Makes room for nPoints points, so that handing out that many takes
    // no new storage.
    void Reserve(std::size_t nPoints);
    void Add(int nFace, tagMESH_POINT* pPoint) { m_given.Add(nFace, pPoint); }
    // Appends to the point list of every face the points given to it, in
    // the order given. Every face given a point must be a face slot of the
    // mesh. pPool (may be null) fills the faces' lists range by range.
    void HandOut(CPolyMesh& mesh, CParallelRanges* pPool = nullptr);
    // As HandOut, for the points of the parts given elsewhere, taken as one
    // list joined in the order of aParts (the points given here are left out).
    // The parts need not be copied together first.
    void HandOut(CPolyMesh& mesh, std::span<const tagGIVEN_POINTS* const> aParts,
                 CParallelRanges* pPool = nullptr);

    // After HandOut: the points handed out, sorted by face; those of face
    // nFace are [FirstOf(nFace), FirstOf(nFace + 1)). Their coordinates (x,
    // y, z each) are swapped into aCoords, once per hand-out.
    void TakeSortedCoords(CLargeBuffer<float>& aCoords) { aCoords.swap(m_aSortedCoords); }
    // Takes back storage for the sorted coordinates (as TakeSortedCoords
    // handed out), so that the next hand-out writes into pages already in
    // use instead of fresh ones. aCoords is left with the storage held here.
    void ReturnSortedCoords(CLargeBuffer<float>& aCoords) { m_aSortedCoords.swap(aCoords); }
    // 0 for faces beyond the face slots of the last hand-out.
    std::uint32_t FirstOf(int nFace) const {
        if (nFace <= 0 || m_aEnd.empty())
            return 0;
        return m_aEnd[std::min(static_cast<std::size_t>(nFace), m_aEnd.size()) - 1];
    }

private:
    // The arrays hold megabytes at a time and are kept from one assignment
    // to the next.
    tagGIVEN_POINTS m_given;
    // Work arrays of HandOut: where the sorted points of every face end...
    CLargeBuffer<std::uint32_t> m_aEnd;
    // ... and the points and their coordinates sorted by face.
    CLargeBuffer<tagMESH_POINT*> m_aSorted;
    CLargeBuffer<float> m_aSortedCoords;
};
