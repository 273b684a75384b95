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
#include <vector>

class CPolyMesh;
struct CMeshFace;

class CFaceNormalMemo {
public:
    explicit CFaceNormalMemo(const CPolyMesh& mesh);

    // CPolyMesh::FaceNormal of the face in the slot.
    VECTORF Of(int nFace);
    // CPolyMesh::FitError of the face in the slot, with the normal from here.
    float FitErrorOf(int nFace);

private:
    // One remembered triangle: its slot, corners, their positions and its normal.
    struct tagENTRY {
        int nFace = -1;
        std::array<int, 3> aCorners{};
        std::array<VECTORF, 3> aPositions{};
        VECTORF normal;
    };
    // Entries by the low bits of the slot number: the faces around one edge
    // rarely share them.
    static constexpr int ENTRY_BITS = 14;

    const CPolyMesh& m_mesh;
    std::vector<tagENTRY> m_aEntries;
};
