// The selection marks both draw engines put over a buffer in pixel
// coordinates: dots at the selected vertices and lines along the edges whose
// two ends are selected.
#pragma once

class CGLViewIndexArray;
class IGLViewDrawEngine2D;
class IGLViewVertexArray;
struct tagGLVIEW_OVERLAY_STYLE;

// A dot of the style's colour and dot size at each selected vertex; returns
// how many there are. A buffer's runs use its own vertices, so without a
// selected vertex there is no selected edge to look for.
int DrawSelectedVertexDots(IGLViewDrawEngine2D* drawer, IGLViewVertexArray* vertices,
                           int screenIndex, const tagGLVIEW_OVERLAY_STYLE* style);
// With the drawer's current pen, a line along each edge of the runs whose two
// ends are selected; a closed run has its closing edge too.
void DrawSelectedEdges(IGLViewDrawEngine2D* drawer, CGLViewIndexArray* indices, int screenIndex);
