/*
 * Draws selection marks through the 2D drawer at each vertex's pixel on one screen: a counted dot
 * for every selected vertex, and a line for each run edge whose two ends are selected. Callers
 * skip the edge pass when the count is zero, and they select a pen first.
 */
#include "viewengine/engine/SelectionMarks.h"

#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/engine/IDrawEngine2D.h"
#include "viewengine/engine/Records.h"

int DrawSelectedVertexDots(IGLViewDrawEngine2D* drawer, IGLViewVertexArray* vertices,
                           int screenIndex, const tagGLVIEW_OVERLAY_STYLE* style) {
    int selected = 0;
    for (int i = 0; i < vertices->GetCount(); ++i) {
        CGLViewVertex* vertex = vertices->GetAt(i);
        if (vertex->IsSelected()) {
            drawer->DotAt(vertex->GetPixel(screenIndex), style->colour, style->dotSize);
            ++selected;
        }
    }
    return selected;
}

void DrawSelectedEdges(IGLViewDrawEngine2D* drawer, CGLViewIndexArray* indices, int screenIndex) {
    for (int p = 0; p < indices->GetCount(); ++p) {
        const CGLViewIndex* run = indices->GetAt(p);
        const int n = run->Count();
        const int edges = run->IsClosed() ? n : n - 1;
        for (int e = 0; e < edges; ++e) {
            CGLViewVertex* a = run->VertexAt(e);
            // The modulo gives the closing edge: a closed run of 4 has edges 0-1, 1-2, 2-3 and
            // 3-0.
            CGLViewVertex* b = run->VertexAt((e + 1) % n);
            if (a->IsSelected() && b->IsSelected()) {
                drawer->LineP(a->GetPixel(screenIndex), b->GetPixel(screenIndex));
            }
        }
    }
}
