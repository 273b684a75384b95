/*
 * Fills and reads the flat corner copy. Build sizes it to the face count and copies every slot,
 * Refresh recopies only listed faces already inside it, and Clear frees the storage. A face whose
 * vertex list is not exactly three long gets NOT_TRIANGLE in all three corners, which Covers
 * detects through the first corner.
 */
#include "meshlib/FaceCornerCopy.h"

#include "meshlib/PolyMesh.h"

void CFaceCornerCopy::Build(const CPolyMesh& mesh) {
    // resize keeps earlier entries, but every slot is copied again below.
    m_aCorners.resize(static_cast<std::size_t>(mesh.m_nFaces));
    for (int f = 0; f < mesh.m_nFaces; ++f)
        CopyFace(mesh, f);
}

void CFaceCornerCopy::Refresh(const CPolyMesh& mesh, const std::vector<int>& aFaces) {
    for (int f : aFaces) {
        // Faces outside the copy, including any added since Build, are skipped without error.
        if (f >= 0 && static_cast<std::size_t>(f) < m_aCorners.size())
            CopyFace(mesh, f);
    }
}

void CFaceCornerCopy::Clear() {
    // Swapping with an empty vector releases the memory, which clear would keep.
    std::vector<std::array<int, 3>>().swap(m_aCorners);
}

void CFaceCornerCopy::CopyFace(const CPolyMesh& mesh, int nFace) {
    const CFaceVertexList& aVertices = mesh.Face(nFace).aVertices;
    std::array<int, 3>& corners = m_aCorners[static_cast<std::size_t>(nFace)];
    if (aVertices.size() != 3) {
        corners = {NOT_TRIANGLE, NOT_TRIANGLE, NOT_TRIANGLE};
        return;
    }
    corners = {aVertices[0], aVertices[1], aVertices[2]};
}

bool CFaceCornerCopy::OtherVertices(int nFace, int v, int& nFirst, int& nSecond) const {
    // No bounds or triangle check: the caller must pass a covered face.
    const std::array<int, 3>& corners = m_aCorners[static_cast<std::size_t>(nFace)];
    return OtherVerticesOf(corners.data(), corners.size(), v, nFirst, nSecond);
}

bool CFaceCornerCopy::Corners(int nFace, int aCorners[3]) const {
    if (!Covers(nFace))
        return false;
    const std::array<int, 3>& corners = m_aCorners[static_cast<std::size_t>(nFace)];
    for (std::size_t i = 0; i < 3; ++i)
        aCorners[i] = corners[i];
    return true;
}
