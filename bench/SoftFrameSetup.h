// The software-engine frame the view benchmarks draw: the device's buffers
// fitted to a 1280 x 1024 view and projected, and the drawing request over
// the benchmarks' grey background.
#pragma once

#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawRequest.h"
#include "viewengine/screen/IScreenCtrl.h"

inline void PrepareSoftFrame(CGLViewDevice& device, CDC* reference,
                             tagGLVIEW_DRAW_REQUEST& request) {
    IGLViewVertexBufferCtrl* buffers = device.GetVertexBufferCtrl();
    const RECT rect{0, 0, 1279, 1023};
    device.FitView(&rect);
    device.Resize(&rect);
    buffers->ApplyModelMatrices();
    device.GetScreenCtrl()->ProjectBuffers(buffers, TRUE);
    request.dc = reference;
    request.buffers = buffers;
    request.screens = device.GetScreenCtrl();
    request.lights = device.GetLights();
    request.backgroundTop = 0xA0A0A0;
    request.backgroundBottom = 0xF0F0F0;
}
