/*
 * Implements the GDI drawers declared in SoftDrawers.h and the helpers they share. Each DrawBuffer
 * takes its pen width, dot size and colour from the buffer through StyleOf, with the colour
 * already mixed with the background. It walks the elements through ForEachElement, so quick mode
 * thins them and an abort stops the paint. Outside quick mode the drawers read the pixels already
 * stored on the vertices; in quick mode they project through ProjectVertex or ProjectPolygon
 * first. Pens and the null brush sit in scope objects that put back the DC's previous objects when
 * DrawBuffer returns.
 */
#include "viewengine/soft/SoftDrawers.h"

#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/buffers/VertexBufferPtrArray.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/soft/SoftDrawing.h"

#include <algorithm>

namespace {

// Per-buffer drawing values, filled by StyleOf.
struct BufferStyle {
    int lineWidth = 0;
    int pointSize = 0;
    COLORREF colour = 0;
};

// A thin outline drawn edge by edge has the pixels of the GDI polygon outline
// without the fill mask a polygon call builds even for a hollow brush.
void DrawOutline(CDC* dc, const CGLViewIndex* polygon, int screenIndex, int lineWidth) {
    const int n = polygon->GetCount();
    // Wider pens, and polygons of fewer than two corners, go through the polygon's own GDI
    // drawing. Only thin outlines take the edge-by-edge path.
    if (lineWidth > 1 || n < 2) {
        polygon->DrawGDI(dc, screenIndex);
        return;
    }
    const POINT* first = polygon->GetVertex(0)->GetPixel(screenIndex);
    dc->MoveTo(first->x, first->y);
    // i runs up to n so the last LineTo returns to vertex 0 through i % n: for a triangle the
    // lines go to 1, 2 and then 0.
    for (int i = 1; i <= n; ++i) {
        const POINT* p = polygon->GetVertex(i % n)->GetPixel(screenIndex);
        dc->LineTo(p->x, p->y);
    }
}

BufferStyle StyleOf(IGLViewVertexBuffer* buffer, COLORREF background) {
    BufferStyle s;
    buffer->GetLineWidthAndPointSize(&s.lineWidth, &s.pointSize);
    s.colour = BlendColour(buffer->GetMaterialPtr(), background);
    return s;
}

} // namespace

BOOL CGLViewBaseSoftDrawer::Draw(CDC* dc, CGLViewVertexBufferPtrArray* list, IGLViewScreen* screen,
                                 COLORREF background) {
    // Two passes over the list: the first draws only inactive buffers, the second only active
    // ones. The first buffer that fails ends the whole draw with FALSE.
    for (const bool activePass : {false, true}) {
        for (int i = 0; i < list->GetSize(); ++i) {
            IGLViewVertexBuffer* buffer = list->GetAt(i);
            if ((buffer->IsActive() != 0) != activePass) {
                continue;
            }
            if (!DrawBuffer(dc, buffer, screen, background)) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CGLViewBaseSoftDrawer::IsQuick() const {
    return m_pCtrl->GetRequest()->quick;
}

BOOL CGLViewBaseSoftDrawer::IsAborted() const {
    return m_pCtrl->IsAborted();
}

int CGLViewBaseSoftDrawer::Step(int count) const {
    // In quick mode, 250 elements give a step of 2 and 50 elements a step of 1. The step is never
    // below 1, so element 0 is visited whenever count > 0.
    return IsQuick() ? std::max(1, count / 100) : 1;
}

const POINT* CGLViewBaseSoftDrawer::PixelOf(CGLViewVertex* vertex, IGLViewScreen* screen,
                                            int screenIndex) const {
    if (IsQuick()) {
        ProjectVertex(vertex, screen->GetTransform(), screenIndex);
    }
    return vertex->GetPixel(screenIndex);
}

void CGLViewBaseSoftDrawer::ProjectVertex(CGLViewVertex* vertex, C3DTransform* transform,
                                          int screenIndex) {
    // A vertex without an owner skips the model matrix and goes straight to NDC.
    if (IGLViewVertexBuffer* owner = vertex->GetOwner()) {
        vertex->Transform(owner->GetModelMatrixPtr());
    }
    vertex->ToNDC(transform, screenIndex);
    vertex->ToPixel(transform, screenIndex);
}

void CGLViewBaseSoftDrawer::ProjectPolygon(CGLViewIndex* polygon, C3DTransform* transform,
                                           int screenIndex) {
    for (int i = 0; i < polygon->GetCount(); ++i) {
        ProjectVertex(polygon->GetVertex(i), transform, screenIndex);
    }
}

bool CGLViewBaseSoftDrawer::IsFrontFacing(const CGLViewIndex* polygon, int screenIndex) {
    float normal[3];
    // A polygon whose NDC normal can't be computed counts as facing away, so the hidden-line and
    // quick paths drop it.
    return polygon->ComputeNDCNormal(normal, screenIndex) && normal[2] > 0.0f;
}

BOOL CGLViewSoftPGDrawer::DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                                     COLORREF background) {
    const BufferStyle style = StyleOf(buffer, background);
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    const int index = screen->GetIndex();
    // One dot per visited vertex, in the buffer's point size and blended colour.
    return ForEachElement(vertices->GetCount(), [&](int i) {
        DrawPoint(dc, PixelOf(vertices->GetAt(i), screen, index), style.pointSize, style.colour);
    });
}

BOOL CGLViewSoftLinesDrawer::DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                                        COLORREF background) {
    const BufferStyle style = StyleOf(buffer, background);
    CSoftPenScope pen(dc, PS_SOLID, style.lineWidth, style.colour);
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    // A transform is passed only in quick mode, which tells DrawSegment to project both ends;
    // otherwise the stored pixels are used.
    C3DTransform* transform = IsQuick() ? screen->GetTransform() : nullptr;
    // count / 2 pairs: 5 vertices give (0, 1) and (2, 3). In quick mode the step thins whole
    // pairs, so both ends of each drawn segment still belong together.
    return ForEachElement(vertices->GetCount() / 2, [&](int pair) {
        DrawSegment(dc, vertices->GetAt(2 * pair), vertices->GetAt(2 * pair + 1),
                    screen->GetIndex(), style.colour, transform);
    });
}

void CGLViewSoftLinesDrawer::DrawSegment(CDC* dc, CGLViewVertex* a, CGLViewVertex* b,
                                         int screenIndex, COLORREF colour,
                                         C3DTransform* transform) {
    if (transform != nullptr) {
        ProjectVertex(a, transform, screenIndex);
        ProjectVertex(b, transform, screenIndex);
    }
    const POINT* p = a->GetPixel(screenIndex);
    const POINT* q = b->GetPixel(screenIndex);
    // LineTo leaves out its end pixel, so a zero-length line would draw nothing; the pixel is set
    // on its own instead.
    if (p->x == q->x && p->y == q->y) {
        dc->SetPixel(p->x, p->y, colour);
        return;
    }
    dc->MoveTo(p->x, p->y);
    dc->LineTo(q->x, q->y);
}

BOOL CGLViewSoftPolylinesDrawer::DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer,
                                            IGLViewScreen* screen, COLORREF background) {
    const BufferStyle style = StyleOf(buffer, background);
    CSoftPenScope pen(dc, PS_SOLID, style.lineWidth, style.colour);
    CGLViewIndexArray* indices = buffer->GetIndexArray();
    // A null or empty index array draws every vertex as one open path.
    if (indices == nullptr || indices->GetCount() == 0) {
        return DrawVertices(dc, buffer, screen);
    }
    for (int i = 0; i < indices->GetCount(); ++i) {
        if (!DrawIndex(dc, indices->GetAt(i), screen)) {
            return FALSE;
        }
    }
    return TRUE;
}

template <typename VertexAt>
BOOL CGLViewSoftPolylinesDrawer::DrawPath(CDC* dc, int count, IGLViewScreen* screen,
                                          VertexAt vertexAt) const {
    const int index = screen->GetIndex();
    return ForEachElement(count, [&](int i) {
        const POINT* p = PixelOf(vertexAt(i), screen, index);
        // The visit starts at 0 whenever count > 0, so the first visited vertex opens the path
        // with MoveTo and the later ones extend it.
        if (i == 0) {
            dc->MoveTo(p->x, p->y);
        } else {
            dc->LineTo(p->x, p->y);
        }
    });
}

BOOL CGLViewSoftPolylinesDrawer::DrawVertices(CDC* dc, IGLViewVertexBuffer* buffer,
                                              IGLViewScreen* screen) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    return DrawPath(dc, vertices->GetCount(), screen,
                    [vertices](int i) { return vertices->GetAt(i); });
}

BOOL CGLViewSoftPolylinesDrawer::DrawIndex(CDC* dc, CGLViewIndex* polyline, IGLViewScreen* screen) {
    const int count = polyline->GetCount();
    if (!DrawPath(dc, count, screen, [polyline](int i) { return polyline->GetVertex(i); })) {
        return FALSE;
    }
    // Closing draws from the last visited vertex back to vertex 0's stored pixel. It is left out
    // in quick mode and for polylines of a single vertex.
    if (count > 1 && polyline->IsClosed() && !IsQuick()) {
        const POINT* first = polyline->GetVertex(0)->GetPixel(screen->GetIndex());
        dc->LineTo(first->x, first->y);
    }
    return TRUE;
}

BOOL CGLViewSoftWirePolygonsDrawer::DrawBuffer(CDC* dc, IGLViewVertexBuffer* buffer,
                                               IGLViewScreen* screen, COLORREF background) {
    CGLViewIndexArray* polygons = buffer->GetIndexArray();
    // A buffer without an index array has no polygons, so it draws nothing and reports success.
    if (polygons == nullptr) {
        return TRUE;
    }
    const BufferStyle style = StyleOf(buffer, background);
    CSoftPenScope pen(dc, PS_SOLID, style.lineWidth, style.colour);
    // The null brush keeps polygons that go through DrawGDI hollow.
    CSoftNullBrushScope brush(dc);
    const int index = screen->GetIndex();
    return ForEachElement(polygons->GetCount(), [&](int i) {
        CGLViewIndex* polygon = polygons->GetAt(i);
        // In quick mode every corner is projected before the facing test, which reads their NDC.
        if (IsQuick()) {
            ProjectPolygon(polygon, screen->GetTransform(), index);
        }
        // Quick mode drops back faces in both drawers.
        if ((m_bHideLines || IsQuick()) && !IsFrontFacing(polygon, index)) {
            return;
        }
        DrawOutline(dc, polygon, index, style.lineWidth);
    });
}
