// The values a scan-data stream carries besides its objects: the document's
// colour and triangle preferences and the container's machine data and
// rotations. A load starts from the caller's current values, overwrites those
// the stream names and hands them back only when the whole stream was read.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

constexpr int STREAM_CUSTOM_COLORS = 16;

struct ScanStreamSettings {
    // Document preferences.
    COLORREF faceColor = 0;
    COLORREF foreColor = 0;
    COLORREF backColor = 0;
    COLORREF backColor1 = 0;
    COLORREF customColors[STREAM_CUSTOM_COLORS] = {};
    BOOL triangleMesh = FALSE; // split quadrilaterals into triangles
    // Container.
    CString machineName;  // at most 31 bytes (a 32-byte field)
    int firmVersion = -1; // firmware version times 100
    float objRot[3] = {}; // degrees
    float eyeRot[3] = {}; // degrees
};
