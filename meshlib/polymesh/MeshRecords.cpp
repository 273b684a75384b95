#include "meshlib/polymesh/MeshRecords.h"

#include <algorithm>

void CMeshVertex::SetPosition(const VECTORF& v) {
    x = v.x;
    y = v.y;
    z = v.z;
}

bool CMeshEdge::HasFace(int nFace) const {
    return std::find(aFaces.begin(), aFaces.end(), nFace) != aFaces.end();
}

bool CMeshFace::HasVertex(int v) const {
    return std::find(aVertices.begin(), aVertices.end(), v) != aVertices.end();
}

bool CMeshFace::HasDirectedEdge(int a, int b) const {
    const size_t n = aVertices.size();
    for (size_t i = 0; i < n; ++i) {
        if (aVertices[i] == a && aVertices[(i + 1) % n] == b)
            return true;
    }
    return false;
}

bool CMeshFace::OtherVertices(int v, int& nFirst, int& nSecond) const {
    return OtherVerticesOf(aVertices.data(), aVertices.size(), v, nFirst, nSecond);
}

bool OtherVerticesOf(const int* pVertices, std::size_t nCount, int v, int& nFirst, int& nSecond) {
    int nFound = 0;
    for (std::size_t i = 0; i < nCount; ++i) {
        const int w = pVertices[i];
        if (w == v)
            continue;
        if (nFound == 0)
            nFirst = w;
        else if (nFound == 1)
            nSecond = w;
        ++nFound;
    }
    return nFound >= 2;
}

int CMeshFace::ThirdVertex(int a, int b) const {
    for (int w : aVertices) {
        if (w != a && w != b)
            return w;
    }
    return -1;
}

bool CMeshFace::ReplaceVertex(int a, int b) {
    auto it = std::find(aVertices.begin(), aVertices.end(), a);
    if (it == aVertices.end())
        return false;
    *it = b;
    return true;
}

void CMeshFace::ShiftVertexNumbers(int nDelta) {
    for (int& w : aVertices)
        w += nDelta;
}
