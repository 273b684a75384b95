// A container scanning the areas of a block as the document does with the
// plain live display, its display in a buffer control kept up line by line
// (extended in place when it can be, else built again), and the lines of the
// live display tests.
#pragma once

#include "model/objects/ObjComplex.h"
#include "model/tests/ScanBlocks.h"
#include "model/tests/SurfaceFixtures.h"
#include "viewengine/buffers/VertexBufferCtrl.h"

#include <gtest/gtest.h>

#include <vector>

// A container scanning the areas in the mode, with its display in a buffer
// control.
struct LiveScanContainer {
    explicit LiveScanContainer(ScanBlock& block,
                               const tagSCANMODEINFO& mode = ModeRecord(RECTANGULAR, RECTANGULAR)) {
        EXPECT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
        complex.BuildDisplay(&ctrl, FALSE, TRUE, TRUE);
    }
    // One line in, as the document takes it with the plain live display:
    // world positions, the newest strip meshed; then the display follows,
    // extended in place (when it can be) or built again.
    void Feed(const std::vector<tagSCAN_POINT>& line, bool extend) {
        BOOL done = FALSE;
        C3DObject* object = complex.AddScanData(line.data(), static_cast<int>(line.size() * 16),
                                                &done, FALSE, nullptr);
        ASSERT_NE(object, nullptr);
        complex.ApplyRotation();
        complex.RebuildMeshes(TRUE, FALSE, triangles, FALSE);
        if (extend && complex.ExtendScanDisplay(&ctrl, TRUE)) {
            ++extended;
            return;
        }
        ASSERT_TRUE(complex.BuildDisplay(&ctrl, FALSE, TRUE, TRUE));
    }

    ScopedTestObjectMaker maker;
    C3DObjComplex complex;
    CGLViewVertexBufferCtrl ctrl;
    BOOL triangles = FALSE;
    int extended = 0;
};

// Line r of an area: x from x1 at the pitch, heights varying along both
// axes, some points invalid, some lines shorter.
inline std::vector<tagSCAN_POINT> ExtendTestLine(const tagSCAN_AREA& area, int r) {
    std::vector<tagSCAN_POINT> line;
    const int count = (area.x2 - area.x1) / area.nPitchX + 1 - (r % 4 == 3 ? 2 : 0);
    for (int i = 0; i < count; ++i) {
        const int x = area.x1 + i * area.nPitchX;
        const int valid = (i + 2 * r) % 7 == 3 ? 0 : 1;
        line.push_back(Pt(x, area.y1 + r * area.nPitchY, 100 + (x * 3 + r * 7) % 11, valid));
    }
    return line;
}
