// Scenes of the scan-area tool tests: the software device of the view-engine
// tests (world (x, y) on pixel (x + 50, 50 - y), looking down z), optionally
// turned to look at the turntable from the front (world (x, z) on pixel
// (x + 50, 50 - z)), the scan-mode records the tools take, and scan objects
// whose display is a polygon of the scene.
#pragma once

#include "app/rescan/tests/RescanModeRecords.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/objects/RotaryObject.h"
#include "platform/geometry/3DTransform.h"
#include "viewengine/tests/SoftSceneFixture.h"

#include <algorithm>
#include <cstring>

// The document's objects stood upright, as after a first rotary scan: the
// world positions of the scenes are of that frame.
class CUprightObjects : public C3DObjComplex {
public:
    CUprightObjects() { std::copy(UPRIGHT_OBJECT_ROTATION, UPRIGHT_OBJECT_ROTATION + 3, m_objRot); }
};

class ScanToolTest : public SoftEngineTest {
protected:
    // Looks at the origin from the front (from -y, z up).
    void LookFromFront() {
        tagGLVIEW_CAMERA camera = *screen->GetTransform()->GetCamera();
        std::memset(camera.eye, 0, sizeof(camera.eye));
        std::memset(camera.up, 0, sizeof(camera.up));
        camera.eye[1] = -100.0f;
        camera.up[2] = 1.0f;
        screen->SetCamera(&camera, 0.0f, 0.0f, 0.0f);
    }
    // A polygon of the scene, projected, ready for picking.
    IGLViewVertexBuffer* AddSurface(const std::vector<Corner>& corners) {
        IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_POLYGONS, corners, kBlue, {{0, 1, 2, 3}});
        Project();
        return b;
    }
    void Project() {
        Buffers()->ApplyModelMatrices();
        device.GetScreenCtrl()->ProjectBuffers(Buffers(), TRUE);
    }
    C3DTransform* Transform() { return screen->GetTransform(); }
    CUprightObjects objects;
};
