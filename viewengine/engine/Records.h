// Records of the view engine that the scan objects, the device, the engines and
// the overlays exchange: material, lights, fonts, text style, pens, brushes,
// vertex markers, polygon bounds and the selection overlay style.
#pragma once

#include "platform/core/Types.h"

class CFont;
class CPen;
class CBrush;

// Material of a buffer, the same record each scan object keeps: 21 floats.
struct tagGLVIEW_MATERIAL {
    float colour[4];   // points, lines and flat polygons: R, G, B, A
    float diffuse[4];  // R, G, B, A
    float specular[4]; // R, G, B, A
    float ambient[4];  // R, G, B, A
    float emission[4]; // R, G, B, A
    float shininess;
};
static_assert(sizeof(tagGLVIEW_MATERIAL) == 84);

// One light of the light block: twenty 4-byte values.
struct tagGLVIEW_LIGHT {
    int32_t enabled;
    int32_t kind; // always 2, read by nobody
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float position[3];  // world coordinates
    float direction[3]; // unit vector from the light into the scene
};
static_assert(sizeof(tagGLVIEW_LIGHT) == 80);

// The device's light block: its byte size (4 + 80 x lights), then the lights.
struct tagGLVIEW_LIGHTS {
    int32_t size;
    tagGLVIEW_LIGHT lights[1]; // (size - 4) / 80 of them
};
static_assert(offsetof(tagGLVIEW_LIGHTS, lights) == 4);

constexpr int GLVIEW_LIGHT_BLOCK_HEADER = 4;
constexpr int GLVIEW_LIGHT_SIZE = static_cast<int>(sizeof(tagGLVIEW_LIGHT));

// Number of lights a block of the given byte size holds (0 for a malformed size).
constexpr int GLViewLightCount(int32_t blockSize) {
    return blockSize < GLVIEW_LIGHT_BLOCK_HEADER
               ? 0
               : (blockSize - GLVIEW_LIGHT_BLOCK_HEADER) / GLVIEW_LIGHT_SIZE;
}

// The lights of a block, as a pointer (the block is longer than its declared type).
inline const tagGLVIEW_LIGHT* GLViewLightArray(const tagGLVIEW_LIGHTS* block) {
    return block->lights;
}
inline tagGLVIEW_LIGHT* GLViewLightArray(tagGLVIEW_LIGHTS* block) {
    return block->lights;
}

constexpr int GLVIEW_FACE_NAME_SIZE = 32;

// A font: the first five fields describe it, the engine's CreateFont fills the last two.
struct tagGLVIEW_FONT_INFO {
    int32_t size;   // tenths of a point
    int32_t bold;   // flag
    int32_t italic; // flag
    uint8_t charSet;
    char faceName[GLVIEW_FACE_NAME_SIZE]; // zero-terminated
    CFont* font;                          // realised font, null while not realised
    uint32_t listBase;                    // first of the 128 OpenGL bitmap-font lists
};

// Text colours, alignment (TA_ flags) and background mode (1 transparent, 2 opaque).
struct tagGLVIEW_TEXT_STYLE {
    COLORREF textColour;
    COLORREF backColour;
    uint32_t align;
    int32_t backMode;
};

constexpr uint32_t GLVIEW_TA_BOTTOM_CENTER = 14; // TA_BOTTOM | TA_CENTER
constexpr int32_t GLVIEW_BK_TRANSPARENT = 1;
constexpr int32_t GLVIEW_BK_OPAQUE = 2;

// A pen of the 2D overlay engines, filled by CreatePen.
struct tagGLVIEW_PEN {
    CPen* pen; // GDI pen (software engine)
    float width;
    float colour[4];
};

// A brush of the 2D overlay engines, filled by CreateBrush.
struct tagGLVIEW_BRUSH {
    CBrush* brush; // GDI brush (software engine)
    int32_t solid; // 1 filled, 0 hollow
    float colour[4];
};

// Marker kinds of a vertex.
constexpr int32_t GLVIEW_MARKER_TEXT = 1;
constexpr int32_t GLVIEW_MARKER_SQUARE = 2;
constexpr int32_t GLVIEW_MARKER_CROSS = 3;

constexpr int GLVIEW_MARKER_TEXT_SIZE = 32;

// A vertex marker: a text label, a square or a cross at the vertex's pixel.
struct tagGLVIEW_MARKER {
    int32_t kind;
    union {
        tagGLVIEW_FONT_INFO* font; // kind 1: a realised font, not owned
        int32_t size;              // kinds 2 and 3: pixels
    };
    tagGLVIEW_TEXT_STYLE style;         // kinds 2 and 3: the colour is style.textColour
    char text[GLVIEW_MARKER_TEXT_SIZE]; // kind 1, zero-terminated
};

// Bounds of a polygon in normalised device coordinates.
struct tagGLVIEW_BOUNDS {
    float min[3];
    float max[3];
    int32_t valid;
};

// How the selection overlay is drawn.
struct tagGLVIEW_OVERLAY_STYLE {
    COLORREF colour;
    int32_t drawMode; // one of the 16 logic-operation codes, 2 = copy
    int32_t dotSize;
    int32_t penWidth;
};
