// CGLViewSoftRenderPolygonsDrawer: shaded, optionally transparent polygons
// (render modes 3 and 4) by a scan-line z-buffer one pixel row high. The
// polygons are sorted once by their top; each row activates the polygons it
// reaches, pushes their fragments into per-column lists and draws runs of
// equal resolved colour. In quick mode the polygons are drawn as outlines.
#pragma once

#include "viewengine/soft/ISoftDrawer.h"

#include <vector>

class CDrawThreadCtrl;
class CGLViewIndex;
class CScanLine;
class CZBuffer;

class CGLViewSoftRenderPolygonsDrawer : public IGLViewSoftDrawer {
public:
    explicit CGLViewSoftRenderPolygonsDrawer(CDrawThreadCtrl* ctrl) : m_pCtrl(ctrl) {}

    BOOL Draw(CDC* dc, CGLViewVertexBufferPtrArray* list, IGLViewScreen* screen,
              COLORREF background) override;

    struct Frame; // the state of one paint of the row loop

private:
    // Every polygon of the list's buffers; false when aborted.
    bool CollectPolygons(CGLViewVertexBufferPtrArray* list, std::vector<CGLViewIndex*>* out);
    // Bounds, edge lists, order and shading of the polygons, the pixel steps
    // and the columns; false when nothing can be drawn.
    bool PrepareFrame(CGLViewVertexBufferPtrArray* list, IGLViewScreen* screen, Frame& frame);
    bool RenderRows(CDC* dc, Frame& frame);
    // Adds the polygons the row reaches to the active ones; false when aborted.
    bool ActivatePolygons(Frame& frame, float y);
    // Pushes the active polygons' fragments of the row; false when aborted.
    bool PushSpans(Frame& frame, float y);
    // Draws the runs of equal colour of the row; false when aborted.
    bool ResolveScanLine(CDC* dc, Frame& frame, int row);

    CDrawThreadCtrl* m_pCtrl;
};
