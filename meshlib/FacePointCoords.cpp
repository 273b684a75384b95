/*
 * Build lays out the points in two passes. First it writes prefix sums of each face's point count
 * into m_aStart, then it copies the coordinates in the same face order. For example, faces with 2,
 * 0 and 3 points give starts 0, 2, 2, 5 and 15 floats. Clear swaps both arrays with empty ones to
 * free memory.
 */
#include "meshlib/FacePointCoords.h"

#include "meshlib/PolyMesh.h"

void CFacePointCoords::Build(const CPolyMesh& mesh) {
    const std::size_t nFaces = static_cast<std::size_t>(mesh.m_nFaces);
    m_aStart.resize(nFaces + 1);
    std::size_t nPoints = 0;
    for (std::size_t f = 0; f < nFaces; ++f) {
        m_aStart[f] = nPoints;
        nPoints += mesh.Face(static_cast<int>(f)).aPoints.size();
    }
    m_aStart[nFaces] = nPoints;
    m_aCoords.resize(3 * nPoints);
    float* pOut = m_aCoords.data();
    for (std::size_t f = 0; f < nFaces; ++f) {
        for (const tagMESH_POINT* p : mesh.Face(static_cast<int>(f)).aPoints) {
            *pOut++ = p->x;
            *pOut++ = p->y;
            *pOut++ = p->z;
        }
    }
}

void CFacePointCoords::Clear() {
    std::vector<std::size_t>().swap(m_aStart);
    std::vector<float>().swap(m_aCoords);
}
