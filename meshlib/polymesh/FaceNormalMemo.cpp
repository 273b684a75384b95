#include "meshlib/polymesh/FaceNormalMemo.h"

#include "meshlib/polymesh/PolyMesh.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

// The words of two arrays are compared all at once, without a branch or a
// library call per word.
template <typename T, std::size_t N>
bool SameWords(const std::array<T, N>& a, const std::array<T, N>& b) {
    using Words = std::array<std::uint32_t, sizeof a / sizeof(std::uint32_t)>;
    static_assert(sizeof(Words) == sizeof a, "whole words");
    const Words u = std::bit_cast<Words>(a);
    const Words v = std::bit_cast<Words>(b);
    std::uint32_t nDiffer = 0;
    for (std::size_t i = 0; i < u.size(); ++i)
        nDiffer |= u[i] ^ v[i];
    return nDiffer == 0;
}

} // namespace

CFaceNormalMemo::CFaceNormalMemo(const CPolyMesh& mesh)
    : m_mesh(mesh), m_aEntries(std::size_t{1} << ENTRY_BITS) {}

VECTORF CFaceNormalMemo::Of(int nFace) {
    const CMeshFace& face = m_mesh.Face(nFace);
    if (face.aVertices.size() != 3)
        return m_mesh.FaceNormal(face);
    std::array<int, 3> aCorners;
    std::array<VECTORF, 3> aPositions;
    for (std::size_t i = 0; i < 3; ++i) {
        aCorners[i] = face.aVertices[i];
        aPositions[i] = m_mesh.VertexPosition(aCorners[i]);
    }
    tagENTRY& entry = m_aEntries[EntryOf(nFace)];
    // Positions are compared as bits: the normal of a corner at -0 may
    // differ from that of one at +0 in the sign of a zero component.
    if (entry.nFace == nFace && SameWords(entry.aCorners, aCorners) &&
        SameWords(entry.aPositions, aPositions))
        return entry.normal;
    entry.nFace = nFace;
    entry.aCorners = aCorners;
    entry.aPositions = aPositions;
    entry.normal = CPolyMesh::PolygonNormal(aPositions.data(), 3);
    return entry.normal;
}

float CFaceNormalMemo::FitErrorOf(int nFace) {
    const CMeshFace& face = m_mesh.Face(nFace);
    if (face.aPoints.empty() || face.aVertices.empty())
        return 0.0f;
    return m_mesh.FitError(face, Of(nFace));
}

CFaceNormalMemo::CSaved CFaceNormalMemo::Save(int nFace) const {
    CSaved saved;
    saved.nEntry = EntryOf(nFace);
    saved.entry = m_aEntries[saved.nEntry];
    return saved;
}

void CFaceNormalMemo::Restore(const CSaved& saved) {
    m_aEntries[saved.nEntry] = saved.entry;
}
