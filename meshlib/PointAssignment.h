// Scan points given to faces, gathered first and handed to the faces after.
//
// Point assignment decides the points cell by cell, and the faces of
// neighbouring cells lie far apart in the face array: appending every point
// to its face's list at once would visit the large face records in no order.
// Gathered here, the points are sorted by face (keeping the order in which
// they were given) and each face's list is then filled in one go, the faces
// in ascending order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPolyMesh;
struct tagMESH_POINT;

class CPointAssignment {
public:
    // Forgets the points given so far, keeping the storage.
    void Clear();
    void Add(int nFace, tagMESH_POINT* pPoint) {
        m_aFaces.push_back(nFace);
        m_aPoints.push_back(pPoint);
    }
    // Appends to the point list of every face the points given to it, in
    // the order given. Every face given a point must be a face slot of the mesh.
    void HandOut(CPolyMesh& mesh);

private:
    std::vector<int> m_aFaces;
    std::vector<tagMESH_POINT*> m_aPoints;
    // Work arrays of HandOut: the first sorted point of every face, then the total...
    std::vector<std::uint32_t> m_aStart;
    // ... and the points sorted by face.
    std::vector<tagMESH_POINT*> m_aSorted;
};
