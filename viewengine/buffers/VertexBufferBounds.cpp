// Bounds of a vertex buffer in model, transformed, eye, NDC and pixel coordinates.
#include "viewengine/buffers/VertexBuffer.h"

#include "viewengine/buffers/BuffersBounds.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"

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

// The box tree's root holds the bounds of every transformed position: a
// fit during a scan asks for them after each line, and the tree is only
// boxed again from the vertices that came or changed. Positions that are not
// finite are left to a pass over every vertex, which treats them as the
// search of the other bounds does.
BOOL CGLViewVertexBuffer::GetTransformedBounds(float min[3], float max[3], BOOL reset) {
    if (!PrepareBoxTree()) {
        return FALSE;
    }
    const int top = m_boxes.GetLevelCount() - 1;
    if (top >= 0 && m_boxes.GetBoxCount(top) == 1 && m_boxes.GetBox(top, 0).finite) {
        const GLViewVertexBox& root = m_boxes.GetBox(top, 0);
        for (int axis = 0; axis < 3; ++axis) {
            if (reset || root.min[axis] < min[axis]) {
                min[axis] = root.min[axis];
            }
            if (reset || root.max[axis] > max[axis]) {
                max[axis] = root.max[axis];
            }
        }
        return TRUE;
    }
    Extend(
        GetVertexCount(), min, max, reset,
        [this](int i, float out[3]) { Copy3(out, VertexAt(i)->GetTransformed()); },
        NO_EXTREME_REPORT);
    return TRUE;
}

// The eye, NDC and pixel bounds search the box tree of the transformed
// positions (see BuffersBounds.h); they yield what a pass over every
// vertex yields and leave the NDC and pixel caches to the drawing.
BOOL CGLViewVertexBuffer::PrepareBoxTree() {
    if (!TakesPartInBounds()) {
        return FALSE;
    }
    ApplyModelMatrixIfDirty();
    m_boxes.Update(GetVertexCount(), [this](int i) { return VertexAt(i)->GetTransformed(); });
    return TRUE;
}

BOOL CGLViewVertexBuffer::GetEyeBounds(C3DTransform* t, float min[3], float max[3], BOOL reset) {
    if (!PrepareBoxTree()) {
        return FALSE;
    }
    CGLViewVertexBuffer* self = this;
    GLViewSearchEyeBounds(&self, 1, t, min, max, reset);
    return TRUE;
}

BOOL CGLViewVertexBuffer::GetNDCBounds(C3DTransform* t, int /*screenIndex*/, float min[3],
                                       float max[3], float atMinX[3], float atMaxX[3],
                                       float atMinY[3], float atMaxY[3], BOOL reset) {
    if (!PrepareBoxTree()) {
        return FALSE;
    }
    CGLViewVertexBuffer* self = this;
    GLViewSearchNDCBounds(&self, 1, t, min, max, atMinX, atMaxX, atMinY, atMaxY, reset);
    return TRUE;
}

BOOL CGLViewVertexBuffer::GetPixelBounds(C3DTransform* t, int /*screenIndex*/, POINT* min,
                                         POINT* max, BOOL reset) {
    if (!PrepareBoxTree()) {
        return FALSE;
    }
    CGLViewVertexBuffer* self = this;
    GLViewSearchPixelBounds(&self, 1, t, min, max, reset);
    return TRUE;
}
