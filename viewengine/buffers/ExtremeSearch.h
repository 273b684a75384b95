// The extreme of one coordinate over the vertices of several buffers (a box
// tree each, taken in order), found by branch and bound with the result of a
// pass over every vertex in buffer order: the pass keeps its current value
// and takes a vertex's value only when it is strictly better, so it ends with
// the best value of the first vertex that has it (NaN values are never taken).
//
// The search visits boxes best bound first and skips boxes whose range cannot
// reach the best value so far; every box that can hold the final best value
// is visited, and of the vertices visited it keeps the first in buffer order
// with the best value. Values are computed by the same conversions as the pass.
#pragma once

#include "viewengine/buffers/VertexBoxTree.h"
#include "viewengine/screen/BoxProjection.h"

#include <algorithm>
#include <vector>

// A vertex of the searched trees: tree -1 when none.
struct GLViewTreeVertex {
    int tree;
    int vertex;
};

namespace glview_search {

// A box waiting in the search: its bound on the value (unknown boxes first).
struct Pending {
    double bound;
    bool known;
    int tree;
    int level;
    int index;
};

inline bool Precedes(const GLViewTreeVertex& a, const GLViewTreeVertex& b) {
    return a.tree < b.tree || (a.tree == b.tree && a.vertex < b.vertex);
}

} // namespace glview_search

// Extends *current (not NaN) by the values of the vertices of trees[0..count),
// the maximum when isMax, else the minimum; returns the vertex that set the
// new value, or tree -1 when *current stays. rangeOf(tree, level, i) is the
// GLViewRange of a box, valueOf(tree, i) the value of a vertex (float or LONG).
template <class T, class RangeOf, class ValueOf>
GLViewTreeVertex SearchExtreme(const CGLViewVertexBoxTree* const* trees, int count, bool isMax,
                               T* current, RangeOf rangeOf, ValueOf valueOf) {
    using glview_search::Pending;
    const auto better = [isMax](auto a, auto b) { return isMax ? a > b : a < b; };
    // The heap's top is an unknown box, else the box with the best bound.
    const auto later = [isMax](const Pending& a, const Pending& b) {
        if (a.known != b.known) {
            return a.known;
        }
        return isMax ? a.bound < b.bound : a.bound > b.bound;
    };
    T best = *current;
    GLViewTreeVertex winner{-1, 0};
    std::vector<Pending> heap;
    const auto consider = [&](int tree, int level, int i) {
        const GLViewRange range = rangeOf(tree, level, i);
        const double bound = isMax ? range.hi : range.lo;
        if (!range.known || !better(static_cast<double>(best), bound)) {
            heap.push_back(Pending{bound, range.known, tree, level, i});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    };
    for (int k = 0; k < count; ++k) {
        if (trees[k]->GetVertexCount() > 0) {
            consider(k, trees[k]->GetLevelCount() - 1, 0);
        }
    }
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Pending top = heap.back();
        heap.pop_back();
        if (top.known && better(static_cast<double>(best), top.bound)) {
            break;
        }
        const CGLViewVertexBoxTree& tree = *trees[top.tree];
        if (top.level == 0) {
            for (int v = tree.FirstVertex(0, top.index); v < tree.EndVertex(0, top.index); ++v) {
                const T value = valueOf(top.tree, v);
                const GLViewTreeVertex here{top.tree, v};
                if (better(value, best)) {
                    best = value;
                    winner = here;
                } else if (value == best && winner.tree >= 0 &&
                           glview_search::Precedes(here, winner)) {
                    winner = here;
                }
            }
            continue;
        }
        const int below = top.level - 1;
        const int end =
            std::min(tree.GetBoxCount(below), (top.index + 1) * CGLViewVertexBoxTree::RUN);
        for (int c = top.index * CGLViewVertexBoxTree::RUN; c < end; ++c) {
            consider(top.tree, below, c);
        }
    }
    if (winner.tree >= 0) {
        *current = valueOf(winner.tree, winner.vertex);
    }
    return winner;
}
