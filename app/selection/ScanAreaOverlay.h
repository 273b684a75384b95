// The translucent red 3D overlays of the scan-area tools: buffers of the view
// engine built from world positions, inserted at the end of the device's
// buffer list (which owns them from then on), not pickable; and their removal.
#pragma once

#include "viewengine/buffers/Shapes.h"

#include <array>
#include <vector>

class IGLViewVertexBuffer;
class IGLViewVertexBufferCtrl;

using WorldPoint = std::array<float, 3>;

// One index of an overlay buffer: vertex numbers and whether it is closed.
struct OverlayIndex {
    std::vector<int> vertices;
    bool closed;
};

// The material colours of an overlay: its own colour and the other four
// (diffuse, specular, ambient, emission).
struct OverlayColours {
    float colour[4];
    float others[4];
};
// Solids: opaque red lines, translucent red faces.
constexpr OverlayColours OVERLAY_SOLID = {{1, 0, 0, 1}, {1, 0, 0, 0.2f}};
// Outlines and arrows: translucent red.
constexpr OverlayColours OVERLAY_FAINT = {{1, 0, 0, 0.2f}, {1, 0, 0, 0.2f}};

// Gives the buffer the colours, makes it not pickable, turns the depth test
// on when asked and inserts it at the end of the list.
IGLViewVertexBuffer* FinishOverlay(IGLViewVertexBufferCtrl* pCtrl, IGLViewVertexBuffer* pBuffer,
                                   const OverlayColours& colours, bool bDepthTest);

// A buffer of the type with the vertices and indices, finished as above.
IGLViewVertexBuffer* InsertOverlay(IGLViewVertexBufferCtrl* pCtrl, int type,
                                   const std::vector<WorldPoint>& vertices,
                                   const std::vector<OverlayIndex>& indices,
                                   const OverlayColours& colours, bool bDepthTest);

// A buffer of arrows (each with its head at the start), depth test on.
IGLViewVertexBuffer* InsertArrowOverlay(IGLViewVertexBufferCtrl* pCtrl,
                                        const std::vector<tagGLVIEW_ARROW>& arrows,
                                        const OverlayColours& colours);

// An arrow from start to end with its head at the start: head angle 30
// degrees, head length 5 mm, head lines turned about the axis.
tagGLVIEW_ARROW ScanArrow(const WorldPoint& start, const WorldPoint& end, const WorldPoint& axis);

// The axis the head lines of an arrow along start - end turn about: the unit z
// vector turned a quarter turn about that direction (normalised when not
// zero).
WorldPoint ArrowHeadAxis(const WorldPoint& start, const WorldPoint& end);

// Takes the buffer out of the device's list and deletes it; nothing for null.
void RemoveOverlay(IGLViewVertexBufferCtrl* pCtrl, IGLViewVertexBuffer*& pBuffer);
