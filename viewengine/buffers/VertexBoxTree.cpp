// The levels of the box tree above its runs, and its invalidation.
#include "viewengine/buffers/VertexBoxTree.h"

#include <algorithm>

void CGLViewVertexBoxTree::Invalidate(int from) {
    from = std::max(from, 0);
    int now = m_nChangedFrom.load(std::memory_order_relaxed);
    while (from < now && !m_nChangedFrom.compare_exchange_weak(now, from)) {
    }
}

int CGLViewVertexBoxTree::RunLength(int level) {
    int length = RUN;
    for (int k = 0; k < level; ++k) {
        length *= RUN;
    }
    return length;
}

int CGLViewVertexBoxTree::EndVertex(int level, int i) const {
    const long long end = static_cast<long long>(i + 1) * RunLength(level);
    return static_cast<int>(std::min<long long>(end, m_nCovered));
}

// Level k + 1 boxes RUN boxes of level k; levels are added until one box holds
// all. firstRun is the first level-0 box that changed.
void CGLViewVertexBoxTree::BoxLevelsAbove(int firstRun) {
    int changed = firstRun;
    size_t level = 0;
    while (m_levels[level].size() > 1) {
        if (level + 1 == m_levels.size()) {
            m_levels.emplace_back(); // before the references: it may move the levels
        }
        const std::vector<GLViewVertexBox>& below = m_levels[level];
        std::vector<GLViewVertexBox>& above = m_levels[level + 1];
        above.resize((below.size() + RUN - 1) / RUN);
        changed /= RUN;
        for (size_t b = static_cast<size_t>(changed); b < above.size(); ++b) {
            GLViewVertexBox box = below[b * RUN];
            const size_t end = std::min(below.size(), (b + 1) * RUN);
            for (size_t c = b * RUN + 1; c < end; ++c) {
                const GLViewVertexBox& child = below[c];
                box.finite = box.finite && child.finite;
                for (int axis = 0; axis < 3; ++axis) {
                    box.min[axis] = std::min(box.min[axis], child.min[axis]);
                    box.max[axis] = std::max(box.max[axis], child.max[axis]);
                }
            }
            above[b] = box;
        }
        ++level;
    }
    m_levels.resize(level + 1);
}
