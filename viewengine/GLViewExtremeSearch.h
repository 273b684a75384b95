// The extreme of one coordinate over a buffer's vertices, found through the
// buffer's box tree (branch and bound) with the result a pass over every
// vertex in buffer order gives: the pass keeps its current value and takes a
// vertex's value only when it is strictly better, so it ends with the best
// value of the first vertex that has it (NaN values are never taken).
//
// The search visits boxes best bound first and skips boxes whose range cannot
// reach the best value so far; of the vertices it visits it keeps the first in
// buffer order with the best value. Values are computed by the same
// conversions as the pass.
#pragma once

#include "viewengine/GLViewBoxProjection.h"
#include "viewengine/GLViewVertexBoxTree.h"

#include <algorithm>
#include <vector>

namespace glview_search {

// A box waiting in the search: its bound on the value (unknown boxes first).
struct Pending {
    double bound;
    bool known;
    int level;
    int index;
};

} // namespace glview_search

// Extends *current (not NaN) by the values of the tree's vertices, the
// maximum when isMax, else the minimum; returns the vertex that set the new
// value, or -1 when *current stays.
template <class T, class RangeOf, class ValueOf>
int SearchExtreme(const CGLViewVertexBoxTree& tree, bool isMax, T* current, RangeOf rangeOf,
                  ValueOf valueOf) {
    using glview_search::Pending;
    if (tree.GetVertexCount() == 0) {
        return -1;
    }
    const auto better = [isMax](auto a, auto b) { return isMax ? a > b : a < b; };
    // The heap's top is the unknown box, else the box with the best bound.
    const auto later = [isMax](const Pending& a, const Pending& b) {
        if (a.known != b.known) {
            return a.known;
        }
        return isMax ? a.bound < b.bound : a.bound > b.bound;
    };
    const auto pending = [&](int level, int i) {
        const GLViewRange range = rangeOf(level, i);
        return Pending{isMax ? range.hi : range.lo, range.known, level, i};
    };
    // Every box whose bound reaches the best value is visited, so every vertex
    // with the final best value is seen; the first of them in buffer order wins.
    T best = *current;
    int winner = -1;
    std::vector<Pending> heap;
    heap.push_back(pending(tree.GetLevelCount() - 1, 0));
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Pending top = heap.back();
        heap.pop_back();
        if (top.known && better(static_cast<double>(best), top.bound)) {
            break;
        }
        if (top.level == 0) {
            for (int v = tree.FirstVertex(0, top.index); v < tree.EndVertex(0, top.index); ++v) {
                const T value = valueOf(v);
                if (better(value, best)) {
                    best = value;
                    winner = v;
                } else if (value == best && winner > v) {
                    winner = v;
                }
            }
            continue;
        }
        const int below = top.level - 1;
        const int end =
            std::min(tree.GetBoxCount(below), (top.index + 1) * CGLViewVertexBoxTree::RUN);
        for (int c = top.index * CGLViewVertexBoxTree::RUN; c < end; ++c) {
            const Pending child = pending(below, c);
            if (!child.known || !better(static_cast<double>(best), child.bound)) {
                heap.push_back(child);
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
    }
    if (winner >= 0) {
        *current = valueOf(winner);
    }
    return winner;
}
