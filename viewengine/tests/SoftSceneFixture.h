// A software engine on a 100 x 100 orthographic scene in which world (x, y)
// lands on pixel (x + 50, 50 - y), one white light shining into the screen,
// and helpers to add buffers, render and count pixels.
#pragma once

#include "TestColours.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/soft/SoftDrawEngine.h"
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

inline std::atomic<int> g_softDrawResult{-1};
inline std::atomic<bool> g_softDrawing{false};

// The engine's drawing as the drawing thread control runs it, keeping the
// engine's result for the test.
inline UINT RecordingDrawBody(LPVOID param) {
    auto* ctrl = static_cast<CDrawThreadCtrl*>(param);
    g_softDrawing = true;
    g_softDrawResult = ctrl->GetEngine()->Draw3D(ctrl);
    ctrl->Done(g_softDrawResult == 0 ? TRUE : FALSE);
    return 0;
}

inline void IgnoreCompletion(BOOL, const tagGLVIEW_DRAW_REQUEST*) {}

using Corner = std::array<float, 3>;

// The world point at the centre of pixel (x, y): lines and points drawn
// through it land on that pixel whatever the rounding.
inline Corner At(int x, int y, float z = 0.0f) {
    return Corner{static_cast<float>(x) - 49.5f, 49.5f - static_cast<float>(y), z};
}

class SoftEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        GLViewRegisterSoftEngine();
        ASSERT_TRUE(device.Initialize(nullptr, &reference));
        const RECT viewport{0, 0, 99, 99};
        device.Resize(&viewport);
        screen = device.GetScreenCtrl()->GetScreen(0);
        tagGLVIEW_CAMERA camera{};
        camera.eye[2] = 100.0f;
        camera.up[1] = 1.0f;
        camera.zNear = 1.0f;
        camera.zFar = 200.0f;
        camera.viewport = viewport;
        camera.projection = GLVIEW_PROJECTION_ORTHOGRAPHIC;
        camera.fovy = 0.5f;
        camera.aspect = 1.0f;
        camera.orthoLeft = -50.0f;
        camera.orthoRight = 50.0f;
        camera.orthoTop = 50.0f;
        camera.orthoBottom = -50.0f;
        screen->SetCamera(&camera, 0.0f, 0.0f, 0.0f);
        screen->SetProjectionType(GLVIEW_PROJECTION_ORTHOGRAPHIC);
        // One white light shining into the screen: a polygon facing the
        // viewer shows 255 x its diffuse colour.
        lights.size = GLVIEW_LIGHT_BLOCK_HEADER + GLVIEW_LIGHT_SIZE;
        tagGLVIEW_LIGHT& light = lights.lights[0];
        light.enabled = 1;
        light.kind = 2;
        for (int c = 0; c < 3; ++c) {
            light.diffuse[c] = 1.0f;
        }
        light.direction[2] = -1.0f;
    }
    void TearDown() override { GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, nullptr); }

    CGLViewSoftDrawEngine* Engine() {
        return static_cast<CGLViewSoftDrawEngine*>(device.GetEngine());
    }
    IGLViewVertexBufferCtrl* Buffers() { return device.GetVertexBufferCtrl(); }

    IGLViewVertexBuffer* AddBuffer(int type, const std::vector<Corner>& points, COLORREF colour,
                                   const std::vector<std::vector<int>>& indices = {},
                                   BOOL closed = TRUE) {
        IGLViewVertexBuffer* b = Buffers()->CreateBuffer(type, static_cast<int>(points.size()),
                                                         static_cast<int>(indices.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            b->SetVertex(static_cast<int>(i), points[i].data(), nullptr);
        }
        for (size_t i = 0; i < indices.size(); ++i) {
            b->SetIndex(static_cast<int>(i), indices[i].data(), static_cast<int>(indices[i].size()),
                        closed, nullptr);
        }
        b->SetColour(colour, 1.0f);
        tagGLVIEW_MATERIAL* m = b->GetMaterialPtr();
        m->diffuse[0] = GetRValue(colour) / 255.0f;
        m->diffuse[1] = GetGValue(colour) / 255.0f;
        m->diffuse[2] = GetBValue(colour) / 255.0f;
        m->diffuse[3] = 1.0f;
        b->SetVisible(TRUE);
        Buffers()->Insert(b, nullptr);
        return b;
    }
    // A square polygon of the given half size around (cx, cy) at depth z,
    // counter-clockwise on the screen (facing the viewer) unless flipped.
    IGLViewVertexBuffer* AddSquare(float cx, float cy, float half, float z, COLORREF colour,
                                   bool facingAway = false) {
        std::vector<Corner> corners{{cx - half, cy - half, z},
                                    {cx + half, cy - half, z},
                                    {cx + half, cy + half, z},
                                    {cx - half, cy + half, z}};
        std::vector<int> order{0, 1, 2, 3};
        if (facingAway) {
            order = {3, 2, 1, 0};
        }
        return AddBuffer(GLVIEW_PRIM_POLYGONS, corners, colour, {order});
    }

    // Sets the render mode and projects the scene; the request draws it into
    // dc over a background from top to bottom, with the fixture's light.
    tagGLVIEW_DRAW_REQUEST ProjectedRequest(CDC* dc, int renderMode, COLORREF top,
                                            COLORREF bottom) {
        screen->SetRenderMode(renderMode);
        Buffers()->ApplyModelMatrices();
        device.GetScreenCtrl()->ProjectBuffers(Buffers(), TRUE);
        tagGLVIEW_DRAW_REQUEST request{};
        request.dc = dc;
        request.buffers = Buffers();
        request.screens = device.GetScreenCtrl();
        request.lights = &lights;
        request.backgroundTop = top;
        request.backgroundBottom = bottom;
        return request;
    }

    int Render(int renderMode, BOOL transparency = FALSE, BOOL quick = FALSE, COLORREF top = kWhite,
               COLORREF bottom = kWhite) {
        tagGLVIEW_DRAW_REQUEST request = ProjectedRequest(&reference, renderMode, top, bottom);
        request.quick = quick;
        request.transparency = transparency;
        ctrl.SetRequest(&request);
        Engine()->ResizeBuffers(&reference);
        ctrl.SetEngine(Engine());
        g_softDrawResult = -1;
        ctrl.Start(RecordingDrawBody, IgnoreCompletion);
        return g_softDrawResult;
    }

    COLORREF Pixel(int x, int y) { return Engine()->GetScene()->GetPixel(x, y); }
    int Count(COLORREF colour, RECT* box = nullptr) {
        int n = 0;
        RECT b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (Pixel(x, y) == colour) {
                    ++n;
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x);
                    b.bottom = std::max<LONG>(b.bottom, y);
                }
            }
        }
        if (box != nullptr) {
            *box = b;
        }
        return n;
    }

    CDC reference;
    CGLViewDevice device;
    IGLViewScreen* screen = nullptr;
    tagGLVIEW_LIGHTS lights{};
    CDrawThreadCtrl ctrl;
};
