// Border loops of a polygon mesh: the border edges (edges with exactly one
// face) chained into lists in which each edge's second end is the next
// edge's first end. Edges are turned (their ends exchanged in the mesh) to
// run in loop direction.
//
// Chaining takes the first remaining border edge and grows it at both ends
// through vertices that are not junctions (a junction has more than two
// border edges), always taking the candidate that comes first in the border
// edge order. Open loops are then closed in pairs where two of them join the
// same two ends. Every step works from per-vertex edge lists, so the cost is
// linear in the number of border edges (apart from sorting the pairs).
#pragma once

#include <vector>

class CPolyMesh;
struct CMeshEdge;

using CBorderLoop = std::vector<CMeshEdge*>;

class CBorderLoops {
public:
    explicit CBorderLoops(CPolyMesh& mesh) : m_mesh(mesh) {}

    // All border edges in the order of the mesh's edge list.
    void CollectBorderEdges(std::vector<CMeshEdge*>& aBorder) const;
    // Chains the border edges into loops (the junction bit of every border
    // vertex is set or cleared on the way) and closes open pairs.
    void BuildBorderLoops(const std::vector<CMeshEdge*>& aBorder, std::vector<CBorderLoop>& aLoops);

    static bool IsClosed(const CBorderLoop& loop);

private:
    void Chain(const std::vector<CMeshEdge*>& aBorder, std::vector<CBorderLoop>& aLoops);
    void ClosePairs(std::vector<CBorderLoop>& aLoops);

    CPolyMesh& m_mesh;
};
