// Vertex, edge and face records of the linked polygon mesh (CPolyMesh).
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "platform/core/collections/InlineList.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <vector>

class CPolyMesh;
class CVoxelCube;
struct CMeshEdge;

// Vertex flag bits.
constexpr int MESHVERTEX_NEAR_INSIDE = 0x1; // between a surface cell and an inside cell
constexpr int MESHVERTEX_JUNCTION = 0x2;    // junction of border edges while closing holes

// Inline lengths of the link lists: most lists of a triangle mesh fit (six
// faces and edges at a vertex, two faces at an edge, three corners and a few
// points per face), so the records rarely need the heap.
using CVertexFaceList = CInlineList<int, 8>;
using CVertexEdgeList = CInlineList<CMeshEdge*, 6>;
using CEdgeFaceList = CInlineList<int, 2>;
using CFaceVertexList = CInlineList<int, 4>;
using CFaceEdgeList = CInlineList<CMeshEdge*, 4>;
using CFacePointList = CInlineList<tagMESH_POINT*, 4>;

// Vertex and face records take two whole cache lines each: a walk over
// the mesh then reads one line or two of a record, never three. The fields
// read together come in the same line: a vertex's position and faces in the
// first, its edges (what edge lookups read) in the second; a face's number,
// corners and points in the first, its edges in the second.
constexpr std::size_t MESH_RECORD_ALIGNMENT = 64;

struct alignas(MESH_RECORD_ALIGNMENT) CMeshVertex {
    int nIndex = -1; // own number; equals the position after compaction
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    CVertexFaceList aFaces; // faces using the vertex, each once
    float fPriority = 0.0f; // smoothing order key
    int nFlags = 0;
    CVertexEdgeList aEdges; // edges ending at the vertex, each once

    VECTORF Position() const { return {x, y, z}; }
    void SetPosition(const VECTORF& v) {
        x = v.x;
        y = v.y;
        z = v.z;
    }
};

struct CMeshEdge {
    // Ends in the order of the first face that made the edge; both -1 once
    // unlinking took its last face (it is then off its ends' lists too).
    int nEnd0 = -1;
    int nEnd1 = -1;
    CEdgeFaceList aFaces; // faces containing the edge, each once

    // Inline: edge lookups call it for every edge of a vertex.
    bool Joins(int a, int b) const {
        return (nEnd0 == a && nEnd1 == b) || (nEnd0 == b && nEnd1 == a);
    }
    // The end that is not v (nEnd0 when v is neither end).
    int OtherEnd(int v) const { return v == nEnd0 ? nEnd1 : nEnd0; }
    bool HasFace(int nFace) const;
};

// The entries of a vertex list other than v, in list order: the first two
// go to nFirst and nSecond; true when there are at least two. Inline: the
// smoothing asks it for every face around every vertex it moves.
inline bool OtherVerticesOf(const int* pVertices, std::size_t nCount, int v, int& nFirst,
                            int& nSecond) {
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

struct alignas(MESH_RECORD_ALIGNMENT) CMeshFace {
    int nId = -1;              // own number (slot position); -1 marks a deleted or unused slot
    CFaceVertexList aVertices; // vertex numbers in winding order
    CFacePointList aPoints;    // scan points the face stands for
    CFaceEdgeList aEdges;      // empty when not linked
    CPolyMesh* pOwner = nullptr;
    CVoxelCube* pCube = nullptr; // lattice cube the face came from

    bool IsDeleted() const { return nId == -1; }
    bool IsLinked() const { return !aEdges.empty(); }
    int VertexCount() const { return static_cast<int>(aVertices.size()); }

    bool HasVertex(int v) const;
    // a immediately followed by b in the vertex list, cyclically.
    bool HasDirectedEdge(int a, int b) const {
        const int* pVertices = aVertices.data();
        const std::size_t n = aVertices.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (pVertices[i] == a && pVertices[i + 1 == n ? 0 : i + 1] == b)
                return true;
        }
        return false;
    }
    // The two vertices of a triangle other than v, in list order.
    bool OtherVertices(int v, int& nFirst, int& nSecond) const {
        return OtherVerticesOf(aVertices.data(), aVertices.size(), v, nFirst, nSecond);
    }
    // The first vertex that is neither a nor b, -1 if none.
    int ThirdVertex(int a, int b) const {
        for (int w : aVertices) {
            if (w != a && w != b)
                return w;
        }
        return -1;
    }
    // Replaces the first occurrence of a by b.
    bool ReplaceVertex(int a, int b);
    void ShiftVertexNumbers(int nDelta);
};

static_assert(sizeof(CMeshVertex) == 2 * MESH_RECORD_ALIGNMENT);
static_assert(offsetof(CMeshVertex, aEdges) == MESH_RECORD_ALIGNMENT);
static_assert(sizeof(CMeshFace) == 2 * MESH_RECORD_ALIGNMENT);
static_assert(offsetof(CMeshFace, aEdges) == MESH_RECORD_ALIGNMENT);
