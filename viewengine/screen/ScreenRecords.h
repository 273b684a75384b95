// Records of the screens and their control: per-screen settings (axis gizmo,
// caption) and the view-wide state (axis colours, fonts, caption colours).
#pragma once

#include "viewengine/engine/Records.h"

// Gizmo modes of a screen.
constexpr int32_t GLVIEW_GIZMO_NONE = 0;
constexpr int32_t GLVIEW_GIZMO_CORNER = 1; // lower-left corner
constexpr int32_t GLVIEW_GIZMO_ORIGIN = 2; // at the given world origin

constexpr int GLVIEW_CAPTION_SIZE = 32;

struct tagGLVIEW_SCREEN_SETTINGS {
    int32_t gizmoMode;
    float gizmoOrigin[3];
    char caption[GLVIEW_CAPTION_SIZE]; // empty = no caption
};

// Colours of a screen caption.
struct tagGLVIEW_CAPTION_STYLE {
    COLORREF textColour;
    COLORREF backColour;
    int32_t transparent;
};

struct tagGLVIEW_VIEW_STATE {
    COLORREF axisColourX;
    COLORREF axisColourY;
    COLORREF axisColourZ;
    tagGLVIEW_FONT_INFO font1Desc; // only the five description fields are used
    tagGLVIEW_FONT_INFO font1;     // realised by the engine; screen captions
    tagGLVIEW_TEXT_STYLE textStyle1;
    tagGLVIEW_FONT_INFO font2Desc;
    tagGLVIEW_FONT_INFO font2; // axis labels
    tagGLVIEW_TEXT_STYLE textStyle2;
    tagGLVIEW_CAPTION_STYLE activeCaption;
    tagGLVIEW_CAPTION_STYLE inactiveCaption;
};
