// Copies of the scan point coordinates of every face, one run per face in
// one array.
//
// A smoothing pass reads every point of a face once for each vertex of the
// face, twice over (priority and move). Read through the faces' point
// pointers those reads land all over the point store; read from one run per
// face they stay in cache. The copy holds while the faces' point lists stay
// as they were when it was made; faces added later are not covered.
#pragma once

#include "meshlib/Prefetch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPolyMesh;

class CFacePointCoords {
public:
    // Copies the points of every face slot below the mesh's face count.
    void Build(const CPolyMesh& mesh);
    void Clear();

    bool Covers(int nFace) const {
        return nFace >= 0 && static_cast<std::size_t>(nFace) + 1 < m_aStart.size();
    }
    int Count(int nFace) const {
        const std::size_t f = static_cast<std::size_t>(nFace);
        return static_cast<int>(m_aStart[f + 1] - m_aStart[f]);
    }
    // x, y, z of the face's first point, the others following.
    const float* Coords(int nFace) const {
        return m_aCoords.data() + 3 * m_aStart[static_cast<std::size_t>(nFace)];
    }

    // Starts loading where the face's points are (nothing for faces beyond the copy).
    void PrefetchRun(int nFace) const {
        if (Covers(nFace))
            PrefetchForRead(&m_aStart[static_cast<std::size_t>(nFace)]);
    }
    // Starts loading the face's first points; reads where they are, so best
    // called after PrefetchRun has had time to work.
    void PrefetchCoords(int nFace) const {
        if (Covers(nFace))
            PrefetchForRead(Coords(nFace));
    }

private:
    std::vector<std::size_t> m_aStart; // first point of every face, then the total
    std::vector<float> m_aCoords;
};
