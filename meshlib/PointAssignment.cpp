#include "meshlib/PointAssignment.h"

#include "meshlib/PolyMesh.h"

void CPointAssignment::Clear() {
    m_aFaces.clear();
    m_aPoints.clear();
}

void CPointAssignment::HandOut(CPolyMesh& mesh) {
    if (m_aFaces.empty())
        return;
    const std::size_t nFaces = static_cast<std::size_t>(mesh.FaceSlotCount());
    // Counting sort by face: it keeps the order of the points of a face.
    m_aStart.assign(nFaces + 1, 0);
    for (int f : m_aFaces)
        ++m_aStart[static_cast<std::size_t>(f) + 1];
    for (std::size_t f = 0; f < nFaces; ++f)
        m_aStart[f + 1] += m_aStart[f];
    m_aSorted.resize(m_aPoints.size());
    // Each face's start moves along as its points are placed; afterwards it
    // stands where the next face's run begins.
    for (std::size_t i = 0; i < m_aFaces.size(); ++i)
        m_aSorted[m_aStart[static_cast<std::size_t>(m_aFaces[i])]++] = m_aPoints[i];
    std::uint32_t nBegin = 0;
    for (std::size_t f = 0; f < nFaces; ++f) {
        const std::uint32_t nEnd = m_aStart[f];
        if (nEnd > nBegin) {
            CFacePointList& aPoints = mesh.Face(static_cast<int>(f)).aPoints;
            aPoints.insert(aPoints.end(), m_aSorted.begin() + nBegin, m_aSorted.begin() + nEnd);
        }
        nBegin = nEnd;
    }
}
