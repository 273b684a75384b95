#include "meshlib/polymesh/PointAssignment.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/PoolRanges.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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
    std::size_t nPoints = 0;
    for (const tagGIVEN_POINTS* pPart : aParts)
        nPoints += pPart->aPoints.size();
    // Left uninitialised here: every span clears its own faces' counts.
    m_aEnd.resize(nFaces);
    m_aSorted.resize(nPoints);
    m_aSortedCoords.resize(3 * nPoints);
    // Counting sort by face: it keeps the order of the points of a face.
    // The faces are cut into one span per thread; each span counts and
    // places the points of its own faces, reading every part, so that the
    // scattered writes of a span stay in its own stretch of the sorted lists.
    const std::size_t nSpans = std::max<std::size_t>(
        1, std::min<std::size_t>(pPool != nullptr ? pPool->GetWorkerCount() + 1 : 1,
                                 nFaces / FACES_PER_RANGE));
    auto spanBegin = [&](std::size_t nSpan) { return nFaces * nSpan / nSpans; };
    // m_aEnd[f] counts the points of face f.
    std::vector<std::size_t> aSpanPoints(nSpans, 0);
    pool_ranges::RunRanges(pPool, nSpans, 1, [&](int, std::size_t nFirst, std::size_t nEnd) {
        for (std::size_t nSpan = nFirst; nSpan < nEnd; ++nSpan) {
            const std::size_t nLow = spanBegin(nSpan);
            const std::size_t nHigh = spanBegin(nSpan + 1);
            std::fill(m_aEnd.begin() + static_cast<std::ptrdiff_t>(nLow),
                      m_aEnd.begin() + static_cast<std::ptrdiff_t>(nHigh), 0U);
            std::size_t nCount = 0;
            for (const tagGIVEN_POINTS* pPart : aParts) {
                for (int f : pPart->aFaces) {
                    const auto nFace = static_cast<std::size_t>(f);
                    if (nFace >= nLow && nFace < nHigh) {
                        ++m_aEnd[nFace];
                        ++nCount;
                    }
                }
            }
            aSpanPoints[nSpan] = nCount;
        }
    });
    std::vector<std::size_t> aSpanStart(nSpans, 0);
    for (std::size_t nSpan = 1; nSpan < nSpans; ++nSpan)
        aSpanStart[nSpan] = aSpanStart[nSpan - 1] + aSpanPoints[nSpan - 1];
    // m_aEnd[f] becomes where the run of face f starts, and moves along as
    // its points are placed; afterwards it stands where the run ends.
    pool_ranges::RunRanges(pPool, nSpans, 1, [&](int, std::size_t nFirst, std::size_t nEnd) {
        for (std::size_t nSpan = nFirst; nSpan < nEnd; ++nSpan) {
            const std::size_t nLow = spanBegin(nSpan);
            const std::size_t nHigh = spanBegin(nSpan + 1);
            auto nAt = static_cast<std::uint32_t>(aSpanStart[nSpan]);
            for (std::size_t f = nLow; f < nHigh; ++f) {
                const std::uint32_t nCount = m_aEnd[f];
                m_aEnd[f] = nAt;
                nAt += nCount;
            }
            for (const tagGIVEN_POINTS* pPart : aParts) {
                for (std::size_t i = 0; i < pPart->aFaces.size(); ++i) {
                    const auto nFace = static_cast<std::size_t>(pPart->aFaces[i]);
                    if (nFace < nLow || nFace >= nHigh)
                        continue;
                    const std::uint32_t nPlace = m_aEnd[nFace]++;
                    m_aSorted[nPlace] = pPart->aPoints[i];
                    for (std::size_t c = 0; c < 3; ++c)
                        m_aSortedCoords[3 * nPlace + c] = pPart->aCoords[3 * i + c];
                }
            }
        }
    });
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
