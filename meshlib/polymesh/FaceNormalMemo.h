// Face normals remembered for the serial steps of detail adaptation, which
// ask for the normals of the same few faces around an edge again and again
// (to test its dihedrals, then to measure the fit before and after a flip
// or a split). A remembered normal is handed out only while the face has
// the same corners at the same positions, bit for bit, so it always equals
// the normal CPolyMesh::FaceNormal would work out. Not for use from several
// threads at once.
#pragma once

#include "platform/geometry/Vector.h"

#include <array>
#include <cstddef>
#include <vector>

class CPolyMesh;
struct CMeshFace;

class CFaceNormalMemo {
    // One remembered triangle: its slot, corners, their positions and its normal.
    struct tagENTRY {
        int nFace = -1;
        std::array<int, 3> aCorners{};
        std::array<VECTORF, 3> aPositions{};
        VECTORF normal;
    };

public:
    // What the memo holds where a face slot's normal goes.
    class CSaved {
        friend class CFaceNormalMemo;
        std::size_t nEntry = 0;
        tagENTRY entry;
    };

    explicit CFaceNormalMemo(const CPolyMesh& mesh);

    // CPolyMesh::FaceNormal of the face in the slot.
    VECTORF Of(int nFace);
    // CPolyMesh::FitError of the face in the slot, with the normal from here.
    float FitErrorOf(int nFace);

    // A change on trial overwrites the normals of the faces it replaces;
    // when it is taken back, what Save found before is put back by Restore
    // (several in the reverse order of saving), so that the faces as they
    // were again need no new normals. A restored normal is checked against
    // the face's corners and positions like any other.
    CSaved Save(int nFace) const;
    void Restore(const CSaved& saved);

private:
    std::size_t EntryOf(int nFace) const {
        return static_cast<std::size_t>(nFace) & (m_aEntries.size() - 1);
    }
    // Entries by the low bits of the slot number: the faces around one edge
    // rarely share them.
    static constexpr int ENTRY_BITS = 14;

    const CPolyMesh& m_mesh;
    std::vector<tagENTRY> m_aEntries;
};
