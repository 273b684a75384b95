/*
 * Linear searches and edits over the small inline lists of edge and face records.
 */
#include "meshlib/polymesh/MeshRecords.h"

#include <algorithm>

bool CMeshEdge::HasFace(int nFace) const {
    return std::find(aFaces.begin(), aFaces.end(), nFace) != aFaces.end();
}

bool CMeshFace::HasVertex(int v) const {
    return std::find(aVertices.begin(), aVertices.end(), v) != aVertices.end();
}

bool CMeshFace::ReplaceVertex(int a, int b) {
    auto it = std::find(aVertices.begin(), aVertices.end(), a);
    if (it == aVertices.end())
        return false;
    *it = b;
    return true;
}

// Adds nDelta to every corner number: with nDelta -2, corners 5, 6, 7 become 3, 4, 5.
void CMeshFace::ShiftVertexNumbers(int nDelta) {
    for (int& w : aVertices)
        w += nDelta;
}
