// The faces centred in the rows of cells around a cell, asked for the face
// clearly nearest to a point of the cell.
//
// The rows run along x through the 3 x 3 cells around the cell in y and z
// (see CCellFaceIndex). A row beside the cell's own row holds only centres
// beyond the cell's side, so the distance from the point to that side bounds
// the distances to all of them from below: once a nearer centre is known,
// the row is skipped. "Clearly nearest" is as in CNearestCentres::ClearNearest:
// nearer than every other candidate by more than the tolerance; the skipped
// rows lie farther still, so the answer is the one the whole list would give.
#pragma once

#include "meshlib/voxels/CellFaceIndex.h"

#include <cstddef>
#include <vector>

class CVoxelGrid;
struct tagMESH_POINT;

class CCandidateRows {
public:
    // Starts the rows of the index around cell (i, j, k) of the grid; its
    // own row is to be added first.
    void Start(const CCellFaceIndex& index, const CVoxelGrid& grid, int j, int k);
    // Adds the entries [nBegin, nEnd) of the index as the row (j + nDy, k + nDz).
    void AddRow(std::size_t nBegin, std::size_t nEnd, int nDy, int nDz);
    bool IsEmpty() const { return m_nCandidates == 0; }
    // The face whose centre is nearer to the point than every other
    // candidate's by more than the tolerance; -1 when there is none.
    int ClearNearestFace(const tagMESH_POINT& p) const;

private:
    struct tagROW {
        const double* pX; // the row's centres, from its first entry on
        const double* pY;
        const double* pZ;
        std::size_t nBegin; // first entry in the index
        std::size_t nCount;
        // The cell side facing the row in y and z, and which way the row
        // lies beyond it (-1, 1, or 0 for the cell's own y or z).
        double aSide[2];
        double aBeyond[2];
    };
    // Lower bound of the squared distance from (py, pz) to the centres of the row.
    static double RowDistanceBound(const tagROW& row, double py, double pz);

    const CCellFaceIndex* m_pIndex = nullptr;
    std::vector<tagROW> m_aRows;
    std::size_t m_nCandidates = 0;
    // The cell's sides in y and z, moved outwards far enough to cover the
    // rounding of the grid's cell lookup.
    double m_aLowSide[2] = {0, 0};
    double m_aHighSide[2] = {0, 0};
};
