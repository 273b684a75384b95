// The plane scan the view-engine benchmarks draw and pick on: side x side
// vertices on a gently waving surface, (side - 1)^2 quads, in one buffer.
#pragma once

#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <cmath>

// Point i of row j of the plane scan.
inline void PlanePoint(int i, int j, float p[3]) {
    p[0] = i * 0.1f;
    p[1] = j * 0.1f;
    p[2] = 2.0f * std::sin(i * 0.01f) * std::cos(j * 0.01f);
}

inline IGLViewVertexBuffer* AddPlaneScan(IGLViewVertexBufferCtrl* buffers, int side,
                                         int type = GLVIEW_PRIM_SURFACE) {
    IGLViewVertexBuffer* plane = buffers->CreateBuffer(type, side * side, (side - 1) * (side - 1));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            float p[3];
            PlanePoint(i, j, p);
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

// The plane scan before it is meshed: its rows as polylines, one buffer a row.
inline void AddPlaneRows(IGLViewVertexBufferCtrl* buffers, int side) {
    for (int j = 0; j < side; ++j) {
        IGLViewVertexBuffer* row = buffers->CreateBuffer(GLVIEW_PRIM_POLYLINES, side, 0);
        for (int i = 0; i < side; ++i) {
            float p[3];
            PlanePoint(i, j, p);
            row->SetVertex(i, p, nullptr);
        }
        buffers->Insert(row, nullptr);
    }
}

// The plane scan in one screen of 1280 x 960 pixels whose camera is fitted to
// it, every vertex projected.
struct PlaneScanView {
    CGLViewVertexBufferCtrl buffers;
    CGLViewScreenCtrl screens;
    IGLViewVertexBuffer* plane = nullptr;
    IGLViewScreen* screen = nullptr;

    PlaneScanView(int side, int type) {
        plane = AddPlaneScan(&buffers, side, type);
        screens.Initialize(nullptr, GLVIEW_ENGINE_SOFT, nullptr);
        const RECT rect{0, 0, 1279, 959};
        screens.SetViewport(&rect);
        float min[3], max[3];
        buffers.GetTransformedBounds(min, max);
        screens.FitCamera(&rect, min, max);
        screen = screens.GetScreen(0);
        screens.ProjectBuffers(&buffers, TRUE);
    }
};
