// Refinement of the polygonized surface: the staircase surface of the cube
// polygonizer is pulled back onto the scan points and then adapted to the
// detail tolerance (CDetailAdapter).
//
// Every face is given the scan points nearest to its centre. Every face has a
// weight vector w = c / (cx + cy + cz) of its centre c (components adding up
// to 1): a point p of face f around vertex V is expected at
// wx V + wy A + wz B, A and B the face's other two vertices. A vertex move
// minimises e * sum |V - N_i|^2 + sum |wx V + wy A + wz B - p|^2 over the
// faces of V, N_i the neighbours of V.
//
// Precision: positions, points and weights are stored in single precision;
// every sum over points or faces (moves, misfits, fit errors, means) is
// accumulated in double and rounded to float only where it is stored.
#pragma once

#include "meshlib/polymesh/AssignmentRange.h"
#include "meshlib/polymesh/CandidateRows.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/polymesh/PointAssignment.h"
#include "meshlib/polymesh/SmoothingFaceRecords.h"
#include "meshlib/voxels/CellFaceIndex.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class CParallelRanges;
class CPolyMesh;
struct CMeshFace;
class CVoxelGrid;
class IMeshProgress;
struct tagMESH_BLOCK_GRID;
struct tagMESH_POINT;

class CMeshRefiner {
public:
    // Weight used by every vertex move of the library.
    static constexpr float DEFAULT_LAMBDA = 0.4f;

    CPolyMesh* m_pMesh;
    CVoxelGrid* m_pGrid;
    IMeshProgress* m_pProgress;
    // Runs the read-only passes on several threads; null: on the caller's.
    CParallelRanges* m_pPool = nullptr;
    std::vector<VECTORF> m_aFaceNormals; // the face weight vectors, one per face slot

    CMeshRefiner(CPolyMesh& mesh, CVoxelGrid& grid, IMeshProgress* pProgress = nullptr)
        : m_pMesh(&mesh), m_pGrid(&grid), m_pProgress(pProgress) {}

    // Smooths the mesh onto the points (the bar moves by 10 afterwards) and
    // adapts it to T = nDetail * 0.001, which runs the bar to its end.
    // Returns 1.
    int Refine(int nDetail);

    // ---- face weights --------------------------------------------------
    // Sizes the weights to the face count and computes them for every live face.
    void ComputeFaceWeights();
    // Computes the weight vector of one face slot, growing the table when needed.
    void ComputeFaceWeight(int nFace);
    // The weight vector of the face from its present corners.
    VECTORF WeightOf(const CMeshFace& face) const;
    const VECTORF& FaceWeight(int nFace);

    // ---- fit errors ----------------------------------------------------
    // The fit error of every face slot below the face count (0 for a
    // deleted face), worked out on the pool: each depends on its own face only.
    void ComputeFitErrors(std::vector<float>& aErrors);

    // ---- point assignment ----------------------------------------------
    // Gives every scan point of the grid to the face with the nearest centre
    // among the faces centred in the 27 cells around the point's cell.
    void ReassignPoints();
    // Empties the point lists of the faces and gives each point to the face
    // of the list with the nearest centre.
    void AssignToNearestFace(std::span<tagMESH_POINT* const> aPoints, std::span<const int> aFaces);

    // ---- vertex moves ----------------------------------------------------
    // Moves the vertex to the best fit of the points of its faces; with
    // bRepair the flat triangles around it are repaired afterwards. A vertex
    // without faces stays.
    void MoveVertex(int v, bool bRepair, float fLambda = DEFAULT_LAMBDA);
    // Sets the vertex's smoothing priority from its misfit; fMisfit receives
    // the data part. 0 (and fMisfit 0, priority kept) for a vertex without faces.
    int ComputePriority(int v, double& fMisfit, float fLambda = DEFAULT_LAMBDA);
    // ComputePriority for every vertex of the list, on the pool; true when
    // one of them has a misfit above 0.
    bool ComputePriorities(const std::vector<int>& aVertices);
    // Moves the vertices, largest misfit first, in passes until a pass moves
    // the surface by more than 90% of the pass before; then compacts.
    void Smooth();

    // ---- progress ------------------------------------------------------
    void CheckCancel();
    int GetPos();
    void SetPos(int nPos);

private:
    // The other two vertices of face f around v, as the point model names them.
    bool FaceCorners(int nFace, int v, int& a, int& b) const;
    // What a vertex move needs of one face of the vertex: the face's other
    // two corners A, B (bHas false when it has fewer) and its point count.
    struct tagFACE_CORNERS {
        int a = -1;
        int b = -1;
        bool bHas = false;
        std::size_t nPoints = 0;
    };
    // tagFACE_CORNERS of every face of v, in face list order.
    void CollectFaceCorners(int v, std::vector<tagFACE_CORNERS>& aCorners) const;
    // The neighbours N_i of v, one per face of v with corners (the first
    // unused of A_i, B_i).
    static void CollectNeighbours(const std::vector<tagFACE_CORNERS>& aCorners,
                                  std::vector<int>& aNeighbours);
    // Empties the point lists of the live faces and files their centres in
    // the cell face index.
    void IndexFaceCentres();
    // Fills the range's candidate rows with the faces centred in the 27
    // cells around the cell, row by row.
    void GatherCandidates(int nCell, tagASSIGNMENT_RANGE& range) const;
    // The face the tolerant walk over the 27 cells around nCell (the 26
    // neighbours in their usual order, then the cell) gives the point; -1
    // for none. The range keeps the ordered list while the cell stays the same.
    int NearestInNeighbourOrder(int nCell, const tagMESH_POINT& point,
                                tagASSIGNMENT_RANGE& range) const;
    // Gives the points of the occupied cells [nFirstSlot, nEndSlot) to
    // their nearest faces, recording the pairs in the range.
    void AssignSlots(int nFirstSlot, int nEndSlot, tagASSIGNMENT_RANGE& range) const;
    // Calls visit(x, y, z) for every point of the face, in list order, from
    // the smoothing pass's copy when it covers the face.
    template <typename Visit> void ForEachFacePoint(int nFace, Visit visit) const;
    // Number of points of the face.
    std::size_t FacePointCount(int nFace) const;
    // ComputePriority with the caller's work list, reading the weights
    // without growing their table: safe to run for several vertices at once.
    int ComputePriority(int v, double& fMisfit, float fLambda, std::vector<VECTORF>& aUsed) const;
    // body(range, begin, end) over RangeCount(nCount, nPerRange) ranges of
    // [0, nCount) on the pool, or over the whole as range 0 without one. An
    // exception of a range is thrown again on the calling thread.
    using RangeBody = std::function<void(int, std::size_t, std::size_t)>;
    int RangeCount(std::size_t nCount, std::size_t nPerRange) const;
    void RunRanges(std::size_t nCount, std::size_t nPerRange, const RangeBody& body);
    // Sorts the vertices by falling priority, keeping the order of equals.
    void SortByPriority(std::vector<int>& aOrder);
    // The same with the caller's work lists: safe for several lists at once.
    void SortByPriority(std::vector<int>& aOrder, std::vector<std::pair<float, int>>& aKeyed,
                        std::vector<std::pair<float, int>>& aBuffer) const;
    // MoveVertex without the repair, with the caller's work lists. Without
    // bStoreWeights, weights beyond the table are worked out, not stored:
    // then safe for several vertices at once whose faces share no corner
    // that another moves meanwhile.
    void MoveVertex(int v, float fLambda, std::vector<tagFACE_CORNERS>& aCorners,
                    std::vector<int>& aNeighbours, bool bStoreWeights);
    // One pass of smoothing moves (see MeshSmootherBlocks.cpp); the sum of
    // the squared distances moved.
    double MovePass();
    // Moves the candidates (ascending) that lie inside blocks of the grid,
    // the blocks on the pool, then repairs; appends those on block borders
    // to aBorder, ascending. The sum of the squared distances moved.
    double MoveInsideBlocks(const tagMESH_BLOCK_GRID& blocks, const std::vector<int>& aCandidates,
                            std::vector<int>& aBorder);

    // Starts loading, in stages, what the vertices a few places further on
    // in the list will read when moved or weighed (see Prefetch.h).
    void PrefetchAhead(const std::vector<int>& aVertices, std::size_t nAt) const;

    // The vertex's position, from the smoothing copy while there is one.
    VECTORF Position(int v) const;
    // The face's weight vector, from the smoothing copy where it covers the face.
    VECTORF SmoothingWeight(int nFace);
    // As SmoothingWeight, but a face beyond the table is worked out, not stored.
    VECTORF ReadSmoothingWeight(int nFace) const;
    // As CPolyMesh::VertexHasFlatFace, reading the copies where they cover.
    bool HasFlatFace(int v) const;
    // Brings the corner copy up to date with the faces relinked since.
    void FollowFaceChanges();
    // Empties the copies below and stops the mesh's face journal.
    void DropSmoothingCopies();

    // Copies of mesh data that Smooth reads many times over (empty outside
    // Smooth, where the mesh is read directly): the corners, weights and
    // point coordinates of every face, the faces relinked since the corners
    // were last copied, and the vertex positions.
    CSmoothingFaceRecords m_faceRecords;
    std::vector<int> m_aFaceJournal;
    std::vector<VECTORF> m_aPositions;

    // Work lists of the priority sort, kept to save allocations.
    std::vector<std::pair<float, int>> m_aScratchKeyed;
    std::vector<std::pair<float, int>> m_aScratchKeyedBuffer;
    // Work lists of the vertex moves and priorities, kept to save allocations.
    std::vector<int> m_aScratchVertices;
    std::vector<tagFACE_CORNERS> m_aScratchCorners;
    std::vector<VECTORF> m_aScratchPositions;
    CNearestCentres m_scratchCentres;
    // Work arrays of point assignment, kept to save allocations.
    CCellFaceIndex m_scratchFaceIndex;
    std::vector<VECTORF> m_aScratchFaceCentres;
    std::vector<int> m_aScratchFaceCells;
    // The work states of the ranges of the last assignment, one per range.
    std::vector<tagASSIGNMENT_RANGE> m_aAssignmentRanges;
    std::vector<const tagGIVEN_POINTS*> m_aScratchGivenParts;
    CPointAssignment m_assigned;
};
