#include "meshlib/polymesh/PointAssignment.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/PoolRanges.h"

namespace {
// Faces of one range of the fill on the worker pool.
constexpr std::size_t FACES_PER_RANGE = 4096;
} // namespace

void CPointAssignment::Reserve(std::size_t nPoints) {
    m_aSorted.reserve(nPoints);
    // Empty again when the smoothing copies took the last sorted coordinates.
    m_aSortedCoords.reserve(3 * nPoints);
}

void CPointAssignment::HandOut(CPolyMesh& mesh, CParallelRanges* pPool) {
    const tagGIVEN_POINTS* pGiven = &m_given;
    HandOut(mesh, std::span<const tagGIVEN_POINTS* const>(&pGiven, 1), pPool);
}

void CPointAssignment::HandOut(CPolyMesh& mesh, std::span<const tagGIVEN_POINTS* const> aParts,
                               CParallelRanges* pPool) {
    const std::size_t nFaces = static_cast<std::size_t>(mesh.FaceSlotCount());
    // Counting sort by face: it keeps the order of the points of a face.
    // m_aEnd[f] first counts the points of face f + 1, then holds where the
    // run of face f + 1 starts.
    m_aEnd.assign(nFaces, 0);
    std::size_t nPoints = 0;
    for (const tagGIVEN_POINTS* pPart : aParts) {
        nPoints += pPart->aPoints.size();
        for (int f : pPart->aFaces) {
            if (static_cast<std::size_t>(f) + 1 < nFaces)
                ++m_aEnd[static_cast<std::size_t>(f) + 1];
        }
    }
    for (std::size_t f = 1; f < nFaces; ++f)
        m_aEnd[f] += m_aEnd[f - 1];
    m_aSorted.resize(nPoints);
    m_aSortedCoords.resize(3 * nPoints);
    // Each face's start moves along as its points are placed; afterwards it
    // stands where its run ends.
    for (const tagGIVEN_POINTS* pPart : aParts) {
        for (std::size_t i = 0; i < pPart->aFaces.size(); ++i) {
            const std::uint32_t nAt = m_aEnd[static_cast<std::size_t>(pPart->aFaces[i])]++;
            m_aSorted[nAt] = pPart->aPoints[i];
            for (std::size_t c = 0; c < 3; ++c)
                m_aSortedCoords[3 * nAt + c] = pPart->aCoords[3 * i + c];
        }
    }
    // Every face's list is its own: the faces are filled range by range.
    pool_ranges::RunRanges(
        pPool, nFaces, FACES_PER_RANGE, [&](int, std::size_t nFirstFace, std::size_t nEndFace) {
            std::uint32_t nBegin = FirstOf(static_cast<int>(nFirstFace));
            for (std::size_t f = nFirstFace; f < nEndFace; ++f) {
                const std::uint32_t nEnd = m_aEnd[f];
                if (nEnd > nBegin) {
                    // A few points each: appended one by one rather than by a block copy.
                    CFacePointList& aPoints = mesh.Face(static_cast<int>(f)).aPoints;
                    for (std::uint32_t i = nBegin; i < nEnd; ++i)
                        aPoints.push_back(m_aSorted[i]);
                }
                nBegin = nEnd;
            }
        });
}
