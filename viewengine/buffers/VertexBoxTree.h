// CGLViewVertexBoxTree: axis-aligned boxes of a vertex buffer's transformed
// positions, in levels: level 0 boxes runs of RUN consecutive vertices, each
// level above boxes RUN boxes of the level below, up to one root box. Bounds
// queries search it instead of visiting every vertex. The boxes grow with the
// buffer (only the runs of appended vertices are boxed again) and are boxed
// again from the first vertex whose transformed position changed.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

// The box of some vertices' transformed positions; not finite when one of
// them holds an infinite or NaN coordinate (then min and max mean nothing).
struct GLViewVertexBox {
    float min[3];
    float max[3];
    bool finite;
};

class CGLViewVertexBoxTree {
public:
    static constexpr int RUN = 16;

    // Positions from `from` on changed; they are boxed again by the next Update.
    // May be called from the drawing thread.
    void Invalidate(int from);
    // Boxes the first n vertices; positionOf(i) is vertex i's transformed position.
    template <class PositionOf> void Update(int n, PositionOf positionOf);

    int GetVertexCount() const { return m_nCovered; }
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    int GetBoxCount(int level) const { return static_cast<int>(m_levels[level].size()); }
    const GLViewVertexBox& GetBox(int level, int i) const { return m_levels[level][i]; }
    // The vertices [first, end) in box i of a level.
    int FirstVertex(int level, int i) const { return i * RunLength(level); }
    int EndVertex(int level, int i) const;
    static int RunLength(int level);

private:
    // Rebuilds level 0 from vertex `first` on, then the levels above.
    template <class PositionOf> void BoxRuns(int first, int n, PositionOf positionOf);
    void BoxLevelsAbove(int firstRun);

    std::vector<std::vector<GLViewVertexBox>> m_levels;
    int m_nCovered = 0;
    std::atomic<int> m_nChangedFrom{INT_MAX};
};

template <class PositionOf> void CGLViewVertexBoxTree::Update(int n, PositionOf positionOf) {
    int first = std::min(m_nCovered, m_nChangedFrom.exchange(INT_MAX));
    if (n < first) {
        first = 0; // fewer vertices than boxed: the buffer was made again
    }
    if (first < n || n != m_nCovered || m_levels.empty()) {
        BoxRuns(first, n, positionOf);
    }
}

template <class PositionOf>
void CGLViewVertexBoxTree::BoxRuns(int first, int n, PositionOf positionOf) {
    if (m_levels.empty()) {
        m_levels.emplace_back();
    }
    std::vector<GLViewVertexBox>& runs = m_levels[0];
    const int firstRun = std::max(first, 0) / RUN;
    runs.resize(static_cast<size_t>((n + RUN - 1) / RUN));
    for (int r = firstRun; r < static_cast<int>(runs.size()); ++r) {
        GLViewVertexBox& box = runs[static_cast<size_t>(r)];
        box.finite = true;
        const int end = std::min(n, (r + 1) * RUN);
        for (int i = r * RUN; i < end; ++i) {
            const float* p = positionOf(i);
            for (int axis = 0; axis < 3; ++axis) {
                const float v = p[axis];
                if (!(v - v == 0.0f)) { // infinite or NaN
                    box.finite = false;
                }
                if (i == r * RUN || v < box.min[axis]) {
                    box.min[axis] = v;
                }
                if (i == r * RUN || v > box.max[axis]) {
                    box.max[axis] = v;
                }
            }
        }
    }
    m_nCovered = n;
    BoxLevelsAbove(firstRun);
}
