// The plane scan the view-engine benchmarks draw and pick on: side x side
// vertices on a gently waving surface, (side - 1)^2 quads, in one buffer.
#pragma once

#include "viewengine/GLViewConst.h"
#include "viewengine/IGLViewVertexBuffer.h"
#include "viewengine/IGLViewVertexBufferCtrl.h"

#include <cmath>

inline IGLViewVertexBuffer* AddPlaneScan(IGLViewVertexBufferCtrl* buffers, int side,
                                         int type = GLVIEW_PRIM_SURFACE) {
    IGLViewVertexBuffer* plane = buffers->CreateBuffer(type, side * side, (side - 1) * (side - 1));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float p[3] = {i * 0.1f, j * 0.1f,
                                2.0f * std::sin(i * 0.01f) * std::cos(j * 0.01f)};
            plane->SetVertex(j * side + i, p, nullptr);
        }
    }
    int k = 0;
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const int a = j * side + i;
            const int quad[4] = {a, a + 1, a + side + 1, a + side};
            plane->SetIndex(k++, quad, 4, TRUE, nullptr);
        }
    }
    buffers->Insert(plane, nullptr);
    return plane;
}
