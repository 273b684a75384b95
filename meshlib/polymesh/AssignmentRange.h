// The work state of one range of occupied cells during point assignment:
// the forward readers of the nine rows of cells around a cell, the
// candidate rows, the candidates of the last cell in neighbour order (for
// near ties) and the points the range gave to faces, in cell order.
// Ranges run on several threads, each with its own state; their points are
// handed out in range order afterwards, so the result is the same for any
// number of threads.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "meshlib/polymesh/CandidateRows.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/polymesh/PointAssignment.h"
#include "meshlib/voxels/CellFaceIndex.h"

#include <vector>

struct tagASSIGNMENT_RANGE {
    // Starts a range over the index: readers at its beginning, nothing given.
    void Start(const CCellFaceIndex& index) {
        aRows.assign(9, CCellFaceIndex::CForwardReader(index));
        nOrderedCell = -1;
        given.Clear();
    }

    std::vector<CCellFaceIndex::CForwardReader> aRows;
    CCandidateRows candidates;
    std::vector<int> aOrderedCandidates;
    CNearestCentres orderedCentres;
    int nOrderedCell = -1; // the cell aOrderedCandidates belong to
    tagGIVEN_POINTS given;
};
