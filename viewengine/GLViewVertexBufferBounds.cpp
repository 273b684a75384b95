// Bounds of a vertex buffer in model, transformed, eye, NDC and pixel coordinates.
#include "viewengine/GLViewVertexBuffer.h"

#include "viewengine/GLViewBoxProjection.h"
#include "viewengine/GLViewExtremeSearch.h"

#include "viewengine/transform/3DTransform.h"
#include "viewengine/transform/Matrix4.h"
#include "viewengine/transform/ZeroTest.h"

#include <algorithm>

namespace {

// Extends min and max over value(i, out) of every vertex; with reset they start
// at the first vertex. onNewExtreme(i, axis, isMax) reports the vertex that set
// a new extreme.
template <class ValueOf, class OnExtreme>
void Extend(int n, float min[3], float max[3], BOOL reset, ValueOf valueOf,
            OnExtreme onNewExtreme) {
    float v[3];
    int first = 0;
    if (reset) {
        valueOf(0, v);
        Copy3(min, v);
        Copy3(max, v);
        for (int axis = 0; axis < 3; ++axis) {
            onNewExtreme(0, axis, false);
            onNewExtreme(0, axis, true);
        }
        first = 1;
    }
    for (int i = first; i < n; ++i) {
        valueOf(i, v);
        for (int axis = 0; axis < 3; ++axis) {
            if (v[axis] < min[axis]) {
                min[axis] = v[axis];
                onNewExtreme(i, axis, false);
            }
            if (v[axis] > max[axis]) {
                max[axis] = v[axis];
                onNewExtreme(i, axis, true);
            }
        }
    }
}

const auto NO_EXTREME_REPORT = [](int, int, bool) {};

// Extends min and max over the first `axes` coordinates of value(i, out) of
// every boxed vertex, as Extend does, by searching the box tree; rangesOf(box,
// out) bounds the values of a box's vertices.
template <class T, class RangesOf, class ValueOf, class OnExtreme>
void SearchBounds(const CGLViewVertexBoxTree& tree, int axes, T min[], T max[], BOOL reset,
                  RangesOf rangesOf, ValueOf valueOf, OnExtreme onNewExtreme) {
    if (reset) {
        T first[3];
        valueOf(0, first);
        for (int axis = 0; axis < axes; ++axis) {
            min[axis] = max[axis] = first[axis];
            onNewExtreme(0, axis, false);
            onNewExtreme(0, axis, true);
        }
    }
    for (int axis = 0; axis < axes; ++axis) {
        const auto rangeOf = [&](int level, int i) {
            GLViewRange ranges[3];
            rangesOf(tree.GetBox(level, i), ranges);
            return ranges[axis];
        };
        const auto valueOnAxis = [&](int i) {
            T v[3];
            valueOf(i, v);
            return v[axis];
        };
        for (bool isMax : {false, true}) {
            T* current = isMax ? &max[axis] : &min[axis];
            if (*current != *current) {
                continue; // NaN: no value is better
            }
            const int winner = SearchExtreme(tree, isMax, current, rangeOf, valueOnAxis);
            if (winner >= 0) {
                onNewExtreme(winner, axis, isMax);
            }
        }
    }
}

} // namespace

BOOL CGLViewVertexBuffer::GetBounds(float min[3], float max[3], BOOL reset) {
    if (!TakesPartInBounds()) {
        return FALSE;
    }
    Extend(
        GetVertexCount(), min, max, reset,
        [this](int i, float out[3]) {
            const float* p = VertexAt(i)->GetPosition();
            if (p != nullptr) {
                Copy3(out, p);
            } else {
                Set3(out, 0, 0, 0);
            }
        },
        NO_EXTREME_REPORT);
    return TRUE;
}

BOOL CGLViewVertexBuffer::GetTransformedBounds(float min[3], float max[3], BOOL reset) {
    if (!TakesPartInBounds()) {
        return FALSE;
    }
    ApplyModelMatrixIfDirty();
    Extend(
        GetVertexCount(), min, max, reset,
        [this](int i, float out[3]) { Copy3(out, VertexAt(i)->GetTransformed()); },
        NO_EXTREME_REPORT);
    return TRUE;
}

// The eye, NDC and pixel bounds search the box tree of the transformed
// positions (see GLViewExtremeSearch.h); they yield what a pass over every
// vertex yields and leave the NDC and pixel caches to the drawing.
void CGLViewVertexBuffer::UpdateBoxTree() {
    ApplyModelMatrixIfDirty();
    m_boxes.Update(GetVertexCount(), [this](int i) { return VertexAt(i)->GetTransformed(); });
}

BOOL CGLViewVertexBuffer::GetEyeBounds(C3DTransform* t, float min[3], float max[3], BOOL reset) {
    if (!TakesPartInBounds()) {
        return FALSE;
    }
    UpdateBoxTree();
    const float* view = t->GetViewMatrix();
    const CGLViewBoxProjection projection(t);
    SearchBounds<float>(
        m_boxes, 3, min, max, reset,
        [&](const GLViewVertexBox& box, GLViewRange out[3]) { projection.Eye(box, out); },
        [this, view](int i, float out[3]) {
            TransformPoint(view, VertexAt(i)->GetTransformed(), out);
        },
        NO_EXTREME_REPORT);
    return TRUE;
}

BOOL CGLViewVertexBuffer::GetNDCBounds(C3DTransform* t, int /*screenIndex*/, float min[3],
                                       float max[3], float atMinX[3], float atMaxX[3],
                                       float atMinY[3], float atMaxY[3], BOOL reset) {
    if (!TakesPartInBounds()) {
        return FALSE;
    }
    UpdateBoxTree();
    const CGLViewBoxProjection projection(t);
    float* extremes[2][2] = {{atMinX, atMaxX}, {atMinY, atMaxY}};
    SearchBounds<float>(
        m_boxes, 3, min, max, reset,
        [&](const GLViewVertexBox& box, GLViewRange out[3]) { projection.NDC(box, out); },
        [this, t](int i, float out[3]) {
            t->WorldToNDC(VertexAt(i)->GetTransformed(), out, nullptr);
        },
        [this, &extremes](int i, int axis, bool isMax) {
            if (axis < 2 && extremes[axis][isMax] != nullptr) {
                Copy3(extremes[axis][isMax], VertexAt(i)->GetTransformed());
            }
        });
    return TRUE;
}

BOOL CGLViewVertexBuffer::GetPixelBounds(C3DTransform* t, int /*screenIndex*/, POINT* min,
                                         POINT* max, BOOL reset) {
    if (!TakesPartInBounds()) {
        return FALSE;
    }
    UpdateBoxTree();
    const CGLViewBoxProjection projection(t);
    LONG low[2] = {min->x, min->y};
    LONG high[2] = {max->x, max->y};
    SearchBounds<LONG>(
        m_boxes, 2, low, high, reset,
        [&](const GLViewVertexBox& box, GLViewRange out[2]) { projection.Pixel(box, out); },
        [this, t](int i, LONG out[2]) {
            float ndc[3];
            t->WorldToNDC(VertexAt(i)->GetTransformed(), ndc, nullptr);
            POINT p;
            t->NDCToPixel(ndc, &p);
            out[0] = p.x;
            out[1] = p.y;
        },
        NO_EXTREME_REPORT);
    *min = POINT{low[0], low[1]};
    *max = POINT{high[0], high[1]};
    return TRUE;
}
