// The extreme of one coordinate over a buffer's vertices, found through the
// buffer's box tree (branch and bound) with the result a pass over every
// vertex in buffer order gives: the pass keeps its current value and takes a
// vertex's value only when it is strictly better, so it ends with the best
// value of the first vertex that has it (NaN values are never taken).
//
// The search first finds the best value, visiting boxes best bound first and
// skipping boxes whose range cannot beat the best value so far; then it finds
// the first vertex in buffer order with that value, visiting only boxes whose
// range holds it. Values are computed by the same conversions as the pass.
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

// rangeOf(level, i) is the GLViewRange of box i of a level; valueOf(i) the
// value of vertex i (float or LONG).
template <class T, class RangeOf, class ValueOf>
int FirstWith(const CGLViewVertexBoxTree& tree, int level, int i, T best, RangeOf& rangeOf,
              ValueOf& valueOf) {
    const GLViewRange range = rangeOf(level, i);
    const double b = static_cast<double>(best);
    if (range.known && (b < range.lo || b > range.hi)) {
        return -1;
    }
    if (level == 0) {
        for (int v = tree.FirstVertex(0, i); v < tree.EndVertex(0, i); ++v) {
            if (valueOf(v) == best) {
                return v;
            }
        }
        return -1;
    }
    const int end = std::min(tree.GetBoxCount(level - 1), (i + 1) * CGLViewVertexBoxTree::RUN);
    for (int c = i * CGLViewVertexBoxTree::RUN; c < end; ++c) {
        const int found = FirstWith(tree, level - 1, c, best, rangeOf, valueOf);
        if (found >= 0) {
            return found;
        }
    }
    return -1;
}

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
    T best = *current;
    std::vector<Pending> heap;
    heap.push_back(pending(tree.GetLevelCount() - 1, 0));
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Pending top = heap.back();
        heap.pop_back();
        if (top.known && !better(top.bound, static_cast<double>(best))) {
            break;
        }
        if (top.level == 0) {
            for (int v = tree.FirstVertex(0, top.index); v < tree.EndVertex(0, top.index); ++v) {
                const T value = valueOf(v);
                if (better(value, best)) {
                    best = value;
                }
            }
            continue;
        }
        const int below = top.level - 1;
        const int end =
            std::min(tree.GetBoxCount(below), (top.index + 1) * CGLViewVertexBoxTree::RUN);
        for (int c = top.index * CGLViewVertexBoxTree::RUN; c < end; ++c) {
            const Pending child = pending(below, c);
            if (!child.known || better(child.bound, static_cast<double>(best))) {
                heap.push_back(child);
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
    }
    if (!better(best, *current)) {
        return -1;
    }
    const int winner =
        glview_search::FirstWith(tree, tree.GetLevelCount() - 1, 0, best, rangeOf, valueOf);
    if (winner >= 0) {
        *current = valueOf(winner);
    }
    return winner;
}
