// Codes shared by the view engine and its callers: buffer primitive types,
// screen render modes, draw-engine types and the view update hint flag.
#pragma once

// Primitive type of a vertex buffer.
constexpr int GLVIEW_PRIM_POINTS = 0;
constexpr int GLVIEW_PRIM_SEGMENTS = 1;
constexpr int GLVIEW_PRIM_POLYLINES = 2;
constexpr int GLVIEW_PRIM_POLYGONS = 3;
constexpr int GLVIEW_PRIM_POLYLINES2 = 4;
constexpr int GLVIEW_PRIM_SURFACE = 5;
constexpr int GLVIEW_PRIM_SEGMENTS2 = 6;

// Render mode of a screen.
constexpr int GLVIEW_RENDER_POINTS = 0;
constexpr int GLVIEW_RENDER_WIREFRAME = 1;
constexpr int GLVIEW_RENDER_HIDDENLINE = 2;
constexpr int GLVIEW_RENDER_SHADED = 3;
constexpr int GLVIEW_RENDER_SHADED_CULL = 4;

// Draw-engine type of a device.
constexpr int GLVIEW_ENGINE_SOFT = 0;
constexpr int GLVIEW_ENGINE_OPENGL = 1;
constexpr int GLVIEW_ENGINE_D3D = 2; // can be stored; no engine exists for it

// Projection type of a camera.
constexpr int GLVIEW_PROJECTION_ORTHOGRAPHIC = 0;
constexpr int GLVIEW_PROJECTION_PERSPECTIVE = 1;

// High word of a view update hint asking for the quick drawing used while dragging.
constexpr unsigned GLVIEW_HINT_QUICK = 0x10000;
