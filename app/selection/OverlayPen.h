// COverlayPen and COverlayHollowBrush: a pen or a hollow brush of the 2D
// overlay engine, selected for the life of the object and then put back and
// deleted, so that every tool's drawing leaves the engine as it found it.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

class IGLViewDrawEngine2D;

// Colour of every selection tool's drawing.
constexpr COLORREF SELECT_TOOL_COLOUR = RGB(255, 0, 0);

class COverlayPen {
public:
    COverlayPen(IGLViewDrawEngine2D* engine, int width, COLORREF colour);
    ~COverlayPen();
    COverlayPen(const COverlayPen&) = delete;
    COverlayPen& operator=(const COverlayPen&) = delete;

private:
    IGLViewDrawEngine2D* m_pEngine;
    bool m_bMade = false;
    tagGLVIEW_PEN m_pen{};
    tagGLVIEW_PEN m_old{};
};

class COverlayHollowBrush {
public:
    explicit COverlayHollowBrush(IGLViewDrawEngine2D* engine);
    ~COverlayHollowBrush();
    COverlayHollowBrush(const COverlayHollowBrush&) = delete;
    COverlayHollowBrush& operator=(const COverlayHollowBrush&) = delete;

private:
    IGLViewDrawEngine2D* m_pEngine;
    bool m_bMade = false;
    tagGLVIEW_BRUSH m_brush{};
    tagGLVIEW_BRUSH m_old{};
};
