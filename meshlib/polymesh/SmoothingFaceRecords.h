// Copies of the face data that the vertex loops of smoothing read, one
// 32-byte record per face with the point coordinates in one array beside.
//
// A vertex move asks every face of the vertex for its other two corners, its
// weight and its points. In the priority order of the moves nearly every one
// of those reads misses the cache; kept in separate arrays they cost a cache
// line each per face, kept together one. The three parts are filled at
// different times and each covers the faces that were there when it was
// filled:
// - the corners of the triangles, kept up to date through the faces the
//   mesh reports relinked;
// - the weights, which do not change while smoothing;
// - the points, copied afresh after every point assignment (as long as the
//   faces' point lists stay as they were then).
#pragma once

#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/support/Prefetch.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPointAssignment;
class CPolyMesh;

class CSmoothingFaceRecords {
public:
    // Copies the corners of every face slot below the mesh's face count.
    void CopyCorners(const CPolyMesh& mesh);
    // Copies the corners of the given faces again (faces the corner copy
    // does not reach are left out).
    void RefreshCorners(const CPolyMesh& mesh, const std::vector<int>& aFaces);
    // Copies the weights of the face slots below both the mesh's face count
    // and the size of aWeights (indexed by face number).
    void CopyWeights(const CPolyMesh& mesh, const std::vector<VECTORF>& aWeights);
    // Takes the point coordinates of every face slot below the mesh's face
    // count from the last hand-out of the assignment (the faces' point lists
    // when they were empty before it).
    void TakePoints(const CPolyMesh& mesh, CPointAssignment& assigned);
    // Gives the point coordinates' storage back to the assignment before its
    // next hand-out: afterwards no face is covered by the point copy, and
    // one block serves every assignment instead of two taking turns.
    void ReturnPoints(CPointAssignment& assigned);
    // Forgets every copy and frees the storage.
    void Clear();

    // ---- corners -----------------------------------------------------------
    // True when the face is a triangle of the corner copy.
    bool CoversCorners(int nFace) const {
        return IsBelow(nFace, m_nCornerFaces) && Record(nFace).aCorners[0] != NOT_TRIANGLE;
    }
    // For a covered face, as CMeshFace::OtherVertices: the corners other than
    // v in list order; false when fewer than two are left.
    bool OtherVertices(int nFace, int v, int& nFirst, int& nSecond) const;
    // The three corners of a covered face in list order; false (and nothing
    // written) for a face the copy does not cover.
    bool Corners(int nFace, int aCorners[3]) const;

    // ---- weights -----------------------------------------------------------
    bool CoversWeight(int nFace) const { return IsBelow(nFace, m_nWeightFaces); }
    VECTORF Weight(int nFace) const {
        const float* w = Record(nFace).aWeight;
        return {w[0], w[1], w[2]};
    }

    // ---- points ------------------------------------------------------------
    bool CoversPoints(int nFace) const { return IsBelow(nFace, m_nPointFaces); }
    int PointCount(int nFace) const { return static_cast<int>(Record(nFace).nPointCount); }
    // x, y, z of the face's first point, the others following.
    const float* PointCoords(int nFace) const {
        return m_aCoords.data() + 3 * static_cast<std::size_t>(Record(nFace).nFirstPoint);
    }

    // Starts loading the face's record (nothing for faces beyond the records).
    void PrefetchRecord(int nFace) const {
        if (IsBelow(nFace, m_aRecords.size()))
            PrefetchForRead(&Record(nFace));
    }
    // Starts loading the face's first points; reads the record, so best
    // called after PrefetchRecord has had time to work.
    void PrefetchPoints(int nFace) const {
        if (CoversPoints(nFace))
            PrefetchForRead(PointCoords(nFace));
    }

private:
    static constexpr int NOT_TRIANGLE = -2;

    struct alignas(32) tagFACE_RECORD {
        int aCorners[3];
        float aWeight[3];
        std::uint32_t nFirstPoint; // in points, into m_aCoords
        std::uint32_t nPointCount;
    };
    static_assert(sizeof(tagFACE_RECORD) == 32, "two records to a cache line");

    static bool IsBelow(int nFace, std::size_t nLimit) {
        return nFace >= 0 && static_cast<std::size_t>(nFace) < nLimit;
    }
    const tagFACE_RECORD& Record(int nFace) const {
        return m_aRecords[static_cast<std::size_t>(nFace)];
    }
    // Grows the records to the mesh's face count.
    void CoverFaceSlots(const CPolyMesh& mesh);
    void CopyFaceCorners(const CPolyMesh& mesh, int nFace);

    CLargeVector<tagFACE_RECORD> m_aRecords;
    CLargeBuffer<float> m_aCoords;
    // Faces below these numbers are covered by the corner, weight and point copies.
    std::size_t m_nCornerFaces = 0;
    std::size_t m_nWeightFaces = 0;
    std::size_t m_nPointFaces = 0;
};
