// The linked polygon mesh of the meshing library: vertices, faces and the
// edges between them, linked both ways so that the meshing steps can walk
// the surface and change it locally.
//
// Numbering rules the links rely on:
// - vertex number i names m_aVertices[i] below m_aVertices.size(), else
//   m_aTempVertices[i - m_aVertices.size()];
// - face number f names slot m_aFaces[f]; a deleted face is unlinked and has
//   number -1; deleted faces, edges without faces and vertices without faces
//   stay until Compact.
#pragma once

#include "meshlib/polymesh/MeshEdgePool.h"
#include "meshlib/polymesh/MeshRecords.h"
#include "meshlib/support/LargeBlockAllocator.h"

#include <cstddef>
#include <functional>
#include <vector>

class CParallelRanges;

class CPolyMesh {
public:
    CPolyMesh() = default;
    virtual ~CPolyMesh();
    CPolyMesh(const CPolyMesh&) = delete;
    CPolyMesh& operator=(const CPolyMesh&) = delete;

    // ---- access ------------------------------------------------------
    int RegularVertexCount() const { return static_cast<int>(m_aVertices.size()); }
    // Regular and temporary vertices together.
    int TotalVertexCount() const {
        return static_cast<int>(m_aVertices.size() + m_aTempVertices.size());
    }
    // Inline: the linking and repair steps look vertices up all the time.
    CMeshVertex& Vertex(int v) {
        const std::size_t nRegular = m_aVertices.size();
        const std::size_t i = static_cast<std::size_t>(v);
        return i < nRegular ? m_aVertices[i] : m_aTempVertices[i - nRegular];
    }
    const CMeshVertex& Vertex(int v) const {
        const std::size_t nRegular = m_aVertices.size();
        const std::size_t i = static_cast<std::size_t>(v);
        return i < nRegular ? m_aVertices[i] : m_aTempVertices[i - nRegular];
    }
    VECTORF VertexPosition(int v) const { return Vertex(v).Position(); }
    CMeshFace& Face(int f) { return m_aFaces[static_cast<std::size_t>(f)]; }
    const CMeshFace& Face(int f) const { return m_aFaces[static_cast<std::size_t>(f)]; }
    int FaceSlotCount() const { return static_cast<int>(m_aFaces.size()); }
    // Live (linked) faces among slots 0 .. m_nFaces-1.
    int LinkedFaceCount() const;

    // ---- building ----------------------------------------------------
    CMeshVertex& AddVertex(const VECTORF& pos, int nIndex);
    // Appends a face record with the given vertices; the caller sets nId and
    // links it.
    CMeshFace& AddFace(const int* pVertices, int nCount);
    // Slots ReserveFaces adds for each face asked for when it runs out.
    static constexpr int FACE_SLOT_STEP = 2048;
    // Returns the first of n new face slots (numbered -1 until filled).
    int ReserveFaces(int n);
    // Adds the reserved slots to the face count.
    void CommitReservedFaces();
    // Appends n unused face slots (numbered -1) to the face count; returns
    // the first.
    int AppendFaceSlots(int n);
    // Makes room for nVertices more regular vertices and nFaceSlots more face
    // slots beyond the face count, with their pages made present on the pool
    // (may be null), so that adding them afterwards on one thread neither
    // moves the arrays nor waits for fresh pages.
    void MakeRoom(std::size_t nVertices, std::size_t nFaceSlots, CParallelRanges* pPool);
    CMeshEdge* NewEdge();
    // Edge between a and b in either direction (searched in a's edge list);
    // NULL when there is none or a equals b. Inline: linking looks up every
    // side of a face.
    CMeshEdge* FindEdge(int a, int b) const {
        if (a == b)
            return nullptr;
        for (CMeshEdge* pEdge : Vertex(a).aEdges) {
            if (pEdge->Joins(a, b))
                return pEdge;
        }
        return nullptr;
    }

    // ---- linking -----------------------------------------------------
    void LinkFace(CMeshFace& face);
    void UnlinkFace(CMeshFace& face);
    // Unlinks the face and marks it deleted.
    void DeleteFace(CMeshFace& face);

    // ---- linking on several threads ------------------------------------
    // Faces whose vertices no other thread reads or changes meanwhile may
    // be linked and unlinked on several threads at once: each thread takes
    // its new edge records from a sink of its own, handed to the mesh
    // afterwards, one sink after the other, so that the edge list comes out
    // in the same order whatever thread ran what.
    struct tagEDGE_SINK {
        CMeshEdgePool pool;
        std::vector<CMeshEdge*> aMade; // the edges made, in order
        unsigned nUnlinked = 0;        // unlinks, for the change count
    };
    void LinkFace(CMeshFace& face, tagEDGE_SINK& sink);
    void UnlinkFace(CMeshFace& face, tagEDGE_SINK& sink);
    // Takes over the sink's records, its edges (appended to m_aEdges) and
    // its unlinks; the sink is left empty.
    void AdoptEdges(tagEDGE_SINK& sink);

    // ---- mesh-wide operations ---------------------------------------
    // Moves the source's vertices and faces into this mesh; the source keeps
    // its records but loses all links. Never called with reserved slots.
    void Merge(CPolyMesh& source);
    // Splits every polygon of more than three corners into triangles; the
    // pool (may be null) makes the room for the new faces ready.
    void TriangulateAll(CParallelRanges* pPool = nullptr);
    // Splits the face in slot nFace into triangles.
    void SplitPolygon(int nFace);
    void Compact();
    void Translate(const VECTORF& v);
    // Deletes every vertex, face and edge: an empty mesh as after construction.
    void Clear();

    // ---- face geometry -----------------------------------------------
    VECTORF FaceNormal(const CMeshFace& face) const;
    static VECTORF PolygonNormal(const VECTORF* pPositions, int nCount);
    // PolygonNormal(p, 3).IsZero(), mostly answered without the normal.
    static bool IsFlatTriangle(const VECTORF* p);
    // FaceNormal(face).IsZero(), likewise.
    bool IsFlatFace(const CMeshFace& face) const;
    VECTORF FaceCentre(const CMeshFace& face) const;
    float FitError(const CMeshFace& face) const;
    // FitError with the face's normal worked out beforehand.
    float FitError(const CMeshFace& face, const VECTORF& normal) const;

    // ---- queries -----------------------------------------------------
    bool FaceHasDirectedEdge(int nFace, int a, int b) const {
        return Face(nFace).HasDirectedEdge(a, b);
    }
    bool VertexHasBoundaryEdge(int v) const;
    bool VertexHasNonManifoldEdge(int v) const;
    bool VertexHasFlatFace(int v) const;
    // Reverses a list of edges and swaps the two ends of each.
    static void ReverseLoop(std::vector<CMeshEdge*>& aLoop);

    // ---- vertex uniting and flat-triangle repair ----------------------
    // 1 when a may be moved onto b without tearing the surface.
    int IsEnableUniteVertex(int a, int b) const;
    // Moves every face of a onto b.
    void UniteVertex(int a, int b);
    // Removes what blocks the uniting of a and b, then unites them.
    void forceUniteVertex(int a, int b);
    // Unlinks and deletes every face of the edge.
    void DeleteEdgeFaces(CMeshEdge* pEdge);
    void RepairFlatTriangle(int nFace, float fMinAngle, float fMaxAngle);
    int RepairAround(int v);
    void RepairAll();

    // Counts every unlink; lets the repair loops tell whether a pass changed
    // anything.
    unsigned ChangeCount() const { return m_nChangeCount; }
    // While a list is set, the number of every face linked or unlinked is
    // appended to it, so that copies of face data can follow the changes.
    // NULL stops the journal.
    void SetFaceJournal(std::vector<int>* pJournal) { m_pFaceJournal = pJournal; }
    // While set, asked with the vertex before RepairAround repairs anything
    // around it; false leaves the repair to the caller of the watch. NULL
    // stops it.
    void SetRepairWatch(const std::function<bool(int)>* pWatch) { m_pRepairWatch = pWatch; }

    // The record arrays are large and filled once: they take huge pages.
    CLargeVector<CMeshVertex> m_aVertices;
    std::vector<CMeshVertex> m_aTempVertices; // a vertex on trial, numbered after the regular ones
    CLargeVector<CMeshFace> m_aFaces;         // may hold more slots than m_nFaces
    int m_nTempVertices = 0;
    int m_nFaces = 0;                 // faces in use: slots 0 .. m_nFaces-1
    int m_nReservedFaces = 0;         // slots handed out by ReserveFaces, not yet committed
    std::vector<CMeshEdge*> m_aEdges; // every edge, including those without faces

private:
    void ResizeFaceSlots(std::size_t nSlots);
    template <typename MakeEdge> void LinkFaceWith(CMeshFace& face, MakeEdge makeEdge);
    void UnlinkLinks(CMeshFace& face);
    void CollectFarEnds(int v, const CMeshEdge* pSkipAround, std::vector<int>& aEnds) const;
    std::vector<int> CommonFarEnds(int a, int b) const;
    void RemoveFolds(int a, int b, std::vector<int>& aCommon);
    bool RepairObtuseCorner(int nFace, int nObtuse);
    void SetFaceVertices(int nFace, int w0, int w1, int w2);

    CMeshEdgePool m_edgePool; // the records m_aEdges points to
    unsigned m_nChangeCount = 0;
    std::vector<int>* m_pFaceJournal = nullptr;
    const std::function<bool(int)>* m_pRepairWatch = nullptr;
};
