/*
 * Fills and reads the per-face records declared beside it. CopyCorners, CopyWeights and TakePoints
 * each first grow the record array to the mesh's face count and then set their own coverage bound,
 * so each of the three parts answers only for faces below its own bound. RefreshCorners rewrites
 * single faces inside the corner bound. ReturnPoints drops the point bound to zero, and Clear
 * drops all three bounds and frees the storage.
 */
#include "meshlib/polymesh/SmoothingFaceRecords.h"

#include "meshlib/polymesh/PointAssignment.h"
#include "meshlib/polymesh/PolyMesh.h"

#include <algorithm>

void CSmoothingFaceRecords::CoverFaceSlots(const CPolyMesh& mesh) {
    // The max with 0 keeps a negative face count from turning into a huge size when cast to
    // size_t.
    const std::size_t nFaces = static_cast<std::size_t>(std::max(mesh.m_nFaces, 0));
    // The array only grows, so records left by an earlier, larger mesh stay allocated but fall
    // outside the bounds.
    if (m_aRecords.size() < nFaces)
        m_aRecords.resize(nFaces);
}

void CSmoothingFaceRecords::CopyCorners(const CPolyMesh& mesh) {
    CoverFaceSlots(mesh);
    m_nCornerFaces = static_cast<std::size_t>(std::max(mesh.m_nFaces, 0));
    for (int f = 0; f < mesh.m_nFaces; ++f)
        CopyFaceCorners(mesh, f);
}

void CSmoothingFaceRecords::RefreshCorners(const CPolyMesh& mesh, const std::vector<int>& aFaces) {
    for (int f : aFaces) {
        // Faces at or beyond the corner bound, such as faces added after CopyCorners, are skipped
        // and stay uncovered until the next CopyCorners.
        if (IsBelow(f, m_nCornerFaces))
            CopyFaceCorners(mesh, f);
    }
}

void CSmoothingFaceRecords::CopyFaceCorners(const CPolyMesh& mesh, int nFace) {
    const CFaceVertexList& aVertices = mesh.Face(nFace).aVertices;
    int* pCorners = m_aRecords[static_cast<std::size_t>(nFace)].aCorners;
    // All three corners get NOT_TRIANGLE, but CoversCorners tests only the first, which is enough
    // to mark the face as not covered.
    if (aVertices.size() != 3) {
        std::fill(pCorners, pCorners + 3, NOT_TRIANGLE);
        return;
    }
    std::copy(aVertices.begin(), aVertices.end(), pCorners);
}

void CSmoothingFaceRecords::CopyWeights(const CPolyMesh& mesh,
                                        const std::vector<VECTORF>& aWeights) {
    CoverFaceSlots(mesh);
    // With 100 faces and 80 weights, faces 0 to 79 are covered and the rest report no weight.
    m_nWeightFaces =
        std::min(static_cast<std::size_t>(std::max(mesh.m_nFaces, 0)), aWeights.size());
    for (std::size_t f = 0; f < m_nWeightFaces; ++f) {
        float* w = m_aRecords[f].aWeight;
        w[0] = aWeights[f].x;
        w[1] = aWeights[f].y;
        w[2] = aWeights[f].z;
    }
}

void CSmoothingFaceRecords::TakePoints(const CPolyMesh& mesh, CPointAssignment& assigned) {
    CoverFaceSlots(mesh);
    m_nPointFaces = static_cast<std::size_t>(std::max(mesh.m_nFaces, 0));
    std::uint32_t nBegin = 0;
    for (std::size_t f = 0; f < m_nPointFaces; ++f) {
        // FirstOf of the next face is taken as the end of this face's points. With FirstOf(1) = 4
        // and FirstOf(2) = 4, face 0 holds points 0 to 3 and face 1 holds none, starting at 4. The
        // unsigned counts rely on FirstOf not decreasing.
        const std::uint32_t nEnd = assigned.FirstOf(static_cast<int>(f) + 1);
        m_aRecords[f].nFirstPoint = nBegin;
        m_aRecords[f].nPointCount = nEnd - nBegin;
        nBegin = nEnd;
    }
    assigned.TakeSortedCoords(m_aCoords);
}

void CSmoothingFaceRecords::ReturnPoints(CPointAssignment& assigned) {
    // The bound is cleared before the storage goes back, so no face stays covered by coordinates
    // that are no longer held.
    m_nPointFaces = 0;
    assigned.ReturnSortedCoords(m_aCoords);
}

void CSmoothingFaceRecords::Clear() {
    // Swapping with an empty temporary releases the capacity, which clear() would keep.
    CLargeVector<tagFACE_RECORD>().swap(m_aRecords);
    CLargeBuffer<float>().swap(m_aCoords);
    m_nCornerFaces = m_nWeightFaces = m_nPointFaces = 0;
}

bool CSmoothingFaceRecords::OtherVertices(int nFace, int v, int& nFirst, int& nSecond) const {
    // There is no coverage check here, so callers test CoversCorners first.
    return OtherVerticesOf(Record(nFace).aCorners, 3, v, nFirst, nSecond);
}

bool CSmoothingFaceRecords::Corners(int nFace, int aCorners[3]) const {
    if (!CoversCorners(nFace))
        return false;
    std::copy_n(Record(nFace).aCorners, 3, aCorners);
    return true;
}
