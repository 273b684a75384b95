// A copy of the corners of the mesh's triangles in one flat array.
//
// The vertex moves of smoothing ask every face of a vertex for its other two
// corners. The face records are large and their corner lists live apart on
// the heap, so in the priority order of the moves nearly every such question
// misses the cache; the flat copy (three numbers per face) mostly does not.
// The copy follows the mesh through the faces it is told were relinked.
#pragma once

#include "meshlib/Prefetch.h"

#include <array>
#include <cstddef>
#include <vector>

class CPolyMesh;

class CFaceCornerCopy {
public:
    // Copies the corners of every face slot below the mesh's face count.
    void Build(const CPolyMesh& mesh);
    // Copies the corners of the given faces again (numbers of faces added
    // since Build are left uncovered).
    void Refresh(const CPolyMesh& mesh, const std::vector<int>& aFaces);
    void Clear();

    // True when the face is a triangle of the copy.
    bool Covers(int nFace) const {
        return nFace >= 0 && static_cast<std::size_t>(nFace) < m_aCorners.size() &&
               m_aCorners[static_cast<std::size_t>(nFace)][0] != NOT_TRIANGLE;
    }
    // For a covered face, as CMeshFace::OtherVertices: the corners other than
    // v in list order; false when fewer than two are left.
    bool OtherVertices(int nFace, int v, int& nFirst, int& nSecond) const;
    // The three corners of a covered face in list order; false (and nothing
    // written) for a face the copy does not cover.
    bool Corners(int nFace, int aCorners[3]) const;

    // Starts loading the corners of the face (nothing for faces beyond the copy).
    void Prefetch(int nFace) const {
        if (nFace >= 0 && static_cast<std::size_t>(nFace) < m_aCorners.size())
            PrefetchForRead(&m_aCorners[static_cast<std::size_t>(nFace)]);
    }

private:
    static constexpr int NOT_TRIANGLE = -2;

    void CopyFace(const CPolyMesh& mesh, int nFace);

    std::vector<std::array<int, 3>> m_aCorners;
};
