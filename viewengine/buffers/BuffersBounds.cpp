// Eye, NDC and pixel bounds of vertex buffers through their box trees.
#include "viewengine/buffers/BuffersBounds.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/ExtremeSearch.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/screen/BoxProjection.h"

#include <vector>

namespace {

// Extends min and max over the first `axes` coordinates of value(buffer, i,
// out) of every vertex of the buffers, as a pass in order does (reset: they
// start at the first vertex); rangesOf(box, out) bounds the values of a box's
// vertices; onNewExtreme(buffer, i, axis, isMax) hears of the final extremes.
template <class T, class RangesOf, class ValueOf, class OnExtreme>
void SearchBounds(CGLViewVertexBuffer* const* buffers, int count, int axes, T min[], T max[],
                  BOOL reset, RangesOf rangesOf, ValueOf valueOf, OnExtreme onNewExtreme) {
    // With reset, min and max start at vertex 0 of the first buffer, and that vertex is reported
    // on every axis in both directions. This needs count >= 1 and a non-empty first buffer.
    if (reset) {
        T first[3];
        valueOf(buffers[0], 0, first);
        for (int axis = 0; axis < axes; ++axis) {
            min[axis] = max[axis] = first[axis];
            onNewExtreme(buffers[0], 0, axis, false);
            onNewExtreme(buffers[0], 0, axis, true);
        }
    }
    // The trees are collected once so the search can reach each buffer's tree by the same position
    // k that valueOnAxis uses to find the buffer.
    std::vector<const CGLViewVertexBoxTree*> trees;
    for (int k = 0; k < count; ++k) {
        trees.push_back(buffers[k]->GetBoxTree());
    }
    // Each axis and direction gets its own search, and the two lambdas narrow both the box ranges
    // and the vertex values to that one axis.
    for (int axis = 0; axis < axes; ++axis) {
        const auto rangeOf = [&](int k, int level, int i) {
            GLViewRange ranges[3];
            rangesOf(trees[static_cast<size_t>(k)]->GetBox(level, i), ranges);
            return ranges[axis];
        };
        const auto valueOnAxis = [&](int k, int i) {
            T v[3];
            valueOf(buffers[k], i, v);
            return v[axis];
        };
        for (bool isMax : {false, true}) {
            T* current = isMax ? &max[axis] : &min[axis];
            // Every comparison with NaN is false, so no vertex could replace a NaN value, and its
            // search is skipped.
            if (*current != *current) {
                continue; // NaN: no value is better
            }
            // The winner names a buffer by its position in trees, and a vertex inside that buffer.
            // A negative tree index means no vertex is reported.
            const GLViewTreeVertex winner =
                SearchExtreme(trees.data(), count, isMax, current, rangeOf, valueOnAxis);
            if (winner.tree >= 0) {
                onNewExtreme(buffers[winner.tree], winner.vertex, axis, isMax);
            }
        }
    }
}

// Used where the caller wants only the values, not the vertices that set them.
const auto NO_EXTREME_REPORT = [](CGLViewVertexBuffer*, int, int, bool) {};

} // namespace

void GLViewSearchEyeBounds(CGLViewVertexBuffer* const* buffers, int count, C3DTransform* t,
                           float min[3], float max[3], BOOL reset) {
    // Eye values apply the view matrix to each vertex's transformed position.
    const float* view = t->GetViewMatrix();
    const CGLViewBoxProjection projection(t);
    SearchBounds<float>(
        buffers, count, 3, min, max, reset,
        [&](const GLViewVertexBox& box, GLViewRange out[3]) { projection.Eye(box, out); },
        [view](CGLViewVertexBuffer* b, int i, float out[3]) {
            TransformPoint(view, b->VertexAt(i)->GetTransformed(), out);
        },
        NO_EXTREME_REPORT);
}

void GLViewSearchNDCBounds(CGLViewVertexBuffer* const* buffers, int count, C3DTransform* t,
                           float min[3], float max[3], float atMinX[3], float atMaxX[3],
                           float atMinY[3], float atMaxY[3], BOOL reset) {
    const CGLViewBoxProjection projection(t);
    // Indexed as [axis][isMax], with row 0 for x and row 1 for y. Axis 2 (z) has no slot, and the
    // callback skips it.
    float* extremes[2][2] = {{atMinX, atMaxX}, {atMinY, atMaxY}};
    SearchBounds<float>(
        buffers, count, 3, min, max, reset,
        [&](const GLViewVertexBox& box, GLViewRange out[3]) { projection.NDC(box, out); },
        [t](CGLViewVertexBuffer* b, int i, float out[3]) {
            t->WorldToNDC(b->VertexAt(i)->GetTransformed(), out, nullptr);
        },
        [&extremes](CGLViewVertexBuffer* b, int i, int axis, bool isMax) {
            // The vertex's transformed position is stored, not its NDC value. A null pointer
            // leaves that extreme unrecorded.
            if (axis < 2 && extremes[axis][isMax] != nullptr) {
                Copy3(extremes[axis][isMax], b->VertexAt(i)->GetTransformed());
            }
        });
}

void GLViewSearchPixelBounds(CGLViewVertexBuffer* const* buffers, int count, C3DTransform* t,
                             POINT* min, POINT* max, BOOL reset) {
    const CGLViewBoxProjection projection(t);
    // The POINT fields are copied into LONG arrays so the template can index the axes. Without
    // reset, these incoming values are where the search starts, and the results are written back
    // afterwards.
    LONG low[2] = {min->x, min->y};
    LONG high[2] = {max->x, max->y};
    SearchBounds<LONG>(
        buffers, count, 2, low, high, reset,
        [&](const GLViewVertexBox& box, GLViewRange out[2]) { projection.Pixel(box, out); },
        [t](CGLViewVertexBuffer* b, int i, LONG out[2]) {
            float ndc[3];
            // Each vertex reaches pixels through NDC: world to NDC, then NDC to pixel.
            t->WorldToNDC(b->VertexAt(i)->GetTransformed(), ndc, nullptr);
            POINT p;
            t->NDCToPixel(ndc, &p);
            out[0] = p.x;
            out[1] = p.y;
        },
        NO_EXTREME_REPORT);
    *min = POINT{low[0], low[1]};
    *max = POINT{high[0], high[1]};
}
