// The GDI drawers of the software engine: points, segments, polylines,
// wire-frame and hidden-line polygons. Each is built on the stack for one
// list of buffers of one paint, draws straight into the scene image, polls
// the paint's abort state before every element and answers 0 when aborted.
// In quick mode (while the camera is dragged) a drawer visits only every
// hundredth element and projects it on the fly.
#pragma once

#include "viewengine/soft/ISoftDrawer.h"

class C3DTransform;
class CDrawThreadCtrl;
class CGLViewIndex;
class CGLViewVertex;
class IGLViewVertexBuffer;

class CGLViewBaseSoftDrawer : public IGLViewSoftDrawer {
public:
    explicit CGLViewBaseSoftDrawer(CDrawThreadCtrl* ctrl) : m_pCtrl(ctrl) {}

    // Draws the inactive buffers of the list first, then the active ones on top.
    BOOL Draw(CDC* dc, CGLViewVertexBufferPtrArray* list, IGLViewScreen* screen,
              COLORREF background) override;
    virtual BOOL DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                            COLORREF background) = 0;

protected:
    BOOL IsQuick() const;
    BOOL IsAborted() const;
    // 1, or in quick mode max(1, count / 100).
    int Step(int count) const;
    // Calls visit(i) for every Step(count)-th element from 0 on, polling the
    // abort state before each; FALSE once the paint is aborted.
    template <typename Visit> BOOL ForEachElement(int count, Visit visit) const {
        const int step = Step(count);
        for (int i = 0; i < count; i += step) {
            if (IsAborted()) {
                return FALSE;
            }
            visit(i);
        }
        return TRUE;
    }
    // The vertex's pixel on the screen, projected first in quick mode.
    const POINT* PixelOf(CGLViewVertex* vertex, IGLViewScreen* screen, int screenIndex) const;
    // Model matrix, NDC and pixel of the vertex for the screen (quick mode).
    static void ProjectVertex(CGLViewVertex* vertex, C3DTransform* transform, int screenIndex);
    static void ProjectPolygon(CGLViewIndex* polygon, C3DTransform* transform, int screenIndex);
    // The polygon's NDC normal can be computed and points to the viewer.
    static bool IsFrontFacing(const CGLViewIndex* polygon, int screenIndex);

    CDrawThreadCtrl* m_pCtrl;
};

class CGLViewSoftPGDrawer : public CGLViewBaseSoftDrawer {
public:
    using CGLViewBaseSoftDrawer::CGLViewBaseSoftDrawer;
    BOOL DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                    COLORREF background) override;
};

// Segments: vertex pairs (0, 1), (2, 3), ...; an odd last vertex is ignored.
class CGLViewSoftLinesDrawer : public CGLViewBaseSoftDrawer {
public:
    using CGLViewBaseSoftDrawer::CGLViewBaseSoftDrawer;
    BOOL DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                    COLORREF background) override;
    // Projects both ends first when a transform is given; a segment whose ends
    // share a pixel sets that pixel, others are lines without their end pixel.
    virtual void DrawSegment(CDC* dc, CGLViewVertex* a, CGLViewVertex* b, int screenIndex,
                             COLORREF colour, C3DTransform* transform);
};

// One polyline per index (closed ones back to their start), or all vertices
// as one open polyline when the buffer has no indices.
class CGLViewSoftPolylinesDrawer : public CGLViewBaseSoftDrawer {
public:
    using CGLViewBaseSoftDrawer::CGLViewBaseSoftDrawer;
    BOOL DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                    COLORREF background) override;

private:
    BOOL DrawVertices(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen);
    BOOL DrawIndex(CDC* dc, CGLViewIndex* index, IGLViewScreen* screen);
    // An open path from vertexAt(0) through every Step(count)-th vertex.
    template <typename VertexAt>
    BOOL DrawPath(CDC* dc, int count, IGLViewScreen* screen, VertexAt vertexAt) const;
};

// Polygon outlines; the hidden-line form skips polygons facing away.
class CGLViewSoftWirePolygonsDrawer : public CGLViewBaseSoftDrawer {
public:
    CGLViewSoftWirePolygonsDrawer(CDrawThreadCtrl* ctrl, BOOL hideLines = FALSE)
        : CGLViewBaseSoftDrawer(ctrl), m_bHideLines(hideLines) {}
    BOOL DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                    COLORREF background) override;

private:
    BOOL m_bHideLines;
};

class CGLViewSoftHideLinePolygonsDrawer : public CGLViewSoftWirePolygonsDrawer {
public:
    explicit CGLViewSoftHideLinePolygonsDrawer(CDrawThreadCtrl* ctrl)
        : CGLViewSoftWirePolygonsDrawer(ctrl, TRUE) {}
};
