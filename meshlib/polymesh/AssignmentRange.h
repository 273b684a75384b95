// The work state of one range of occupied cells during point assignment:
// the forward readers of the nine rows of cells around a cell, the
// candidate rows, the candidates of the last cell in neighbour order (for
// near ties) and the (face, point) pairs the range gave, in cell order.
// Ranges run on several threads, each with its own state; their pairs are
// joined in range order afterwards, so the result is the same for any
// number of threads.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "meshlib/polymesh/CandidateRows.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/voxels/CellFaceIndex.h"

#include <utility>
#include <vector>

struct tagASSIGNMENT_RANGE {
    // Starts a range over the index: readers at its beginning, nothing given.
    void Start(const CCellFaceIndex& index) {
        aRows.assign(9, CCellFaceIndex::CForwardReader(index));
        nOrderedCell = -1;
        aGiven.clear();
    }

    std::vector<CCellFaceIndex::CForwardReader> aRows;
    CCandidateRows candidates;
    std::vector<int> aOrderedCandidates;
    CNearestCentres orderedCentres;
    int nOrderedCell = -1; // the cell aOrderedCandidates belong to
    std::vector<std::pair<int, tagMESH_POINT*>> aGiven;
};
