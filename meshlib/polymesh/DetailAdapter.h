// Adaptation of the smoothed mesh to the detail tolerance T: while the mean
// fit error of the faces is above T and still falls by at least 5% a pass,
// and the total fit error of all points falls by at least 5% a pass too,
// the edges of faces that fit their points badly are flipped or split at
// their midpoint wherever that lowers the fit error. Between passes a
// clean-up flips edges away from vertices with many edges, moves interior
// vertices onto their points and collapses pointless flat regions next to
// the inside of the volume. Every pass ends compacted. The passes and the
// clean-up walk blocks of the mesh at once (blocks/MeshBlocks.h).
#pragma once

#include "meshlib/polymesh/FaceNormalMemo.h"
#include "meshlib/polymesh/MeshRefiner.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

class CMeshBlock;
struct CMeshEdge;

class CDetailAdapter {
public:
    explicit CDetailAdapter(CMeshRefiner& refiner);

    // The pass loop; runs the progress bar from its position to 100.
    void AdaptToTolerance(float fTolerance);
    // Mean fit error of the faces that hold points; 0 when no face holds a
    // point (then no pass is made). Cancel is checked before every face.
    double MeanFitError();

    // The share by which a pass must lower the total fit error for another
    // pass to follow.
    static constexpr double MIN_TOTAL_GAIN = 0.05;

    // Flips the edge between its two faces; kept (1) when forced or when the
    // fit error of the two faces falls.
    int FlipEdge(CMeshEdge* pEdge, bool bForce, bool bMove);
    // Splits the edge at its midpoint into four faces; kept (1) when forced
    // or when the fit error of the faces falls.
    int SplitEdge(CMeshEdge* pEdge, bool bForce, bool bMove);

    void CollapsePointlessFaces();
    // Unites the ends of an inner edge of a flat, pointless region; 1 when done.
    int CollapseInnerEdge(CMeshEdge* pEdge);
    // Both over all vertices.
    void ReduceHighValence();
    void RelaxInterior();
    // ReduceHighValence, RelaxInterior, Compact, weights, point assignment.
    void CleanUp();

    // ---- tests ---------------------------------------------------------
    // The angle between the normals of the edge's first two faces exceeds the limit.
    bool DihedralAbove(const CMeshEdge* pEdge, float fLimit) const;
    // The angle at a or at b of the triangle (a, b, v) is at least 90 degrees.
    bool HasRightAngle(int a, int b, int v) const;
    bool IsInnerVertex(int v) const;

private:
    // The fit errors of the faces that hold points: their sum and count.
    struct tagFIT_ERRORS {
        double dTotal = 0.0;
        int nFaces = 0;
        // No face holds a point: the mean is defined as 0, below any tolerance.
        double Mean() const { return nFaces == 0 ? 0.0 : dTotal / nFaces; }
    };
    tagFIT_ERRORS FitErrors();

    // The edge has exactly two faces, and every edge of both has two or
    // more faces and no dihedral above the limit.
    bool IsFlatInnerEdge(const CMeshEdge* pEdge, float fLimit, bool bExactlyTwo) const;
    // One pass of flips and splits over the faces, on blocks at once.
    void FlipOrSplitPass(double dHalf);
    // Tries to flip or split an edge of the face when it is alive, holds
    // points and its fit error is above dHalf; cancel is checked first.
    void TryFace(int nFace, double dHalf);
    void TryFlipOrSplit(int nFace);
    std::vector<int> AllVertices() const;
    // The walks over the vertices of the list (ascending). With a block,
    // only vertices inside it are taken; the others are left to a later walk.
    void ReduceHighValence(const std::vector<int>& aVertices, CMeshBlock* pBlock);
    void RelaxInterior(const std::vector<int>& aVertices, CMeshBlock* pBlock);
    // Gives the face in the slot new vertices, unlinking it first if linked.
    void SetFaceVertices(int nFace, int w0, int w1, int w2);
    // Unlinks the two linked faces, the first first.
    void UnlinkFaces(int nFirst, int nSecond);
    // The fit errors of the faces in the slots, summed.
    double FitErrorSum(std::initializer_list<int> aFaces);
    void ComputeWeightsAround(int v);
    // Puts back the normals saved before a change that is taken back, the
    // last saved first.
    template <std::size_t N>
    void RestoreNormals(const std::array<CFaceNormalMemo::CSaved, N>& aSaved);

    CMeshRefiner& m_refiner;
    CPolyMesh& m_mesh;
    // The normals the serial steps ask for, remembered while their faces stay.
    mutable CFaceNormalMemo m_normals;
    // Work lists, kept to save allocations: the fit errors of FitErrors,
    // the edge ends a walk over a face's or vertex's edges goes through (no
    // such walk runs inside another), the faces and points of RelaxInterior.
    std::vector<float> m_aFitErrors;
    std::vector<std::pair<int, int>> m_aScratchEnds;
    std::vector<int> m_aScratchFaces;
    std::vector<tagMESH_POINT*> m_aScratchPoints;
    // The points of the faces a flip or split replaces.
    std::vector<tagMESH_POINT*> m_aTrialPoints;
};
