/*
 * Fills polygons by scan line in software, one pixel row at a time. Draw gathers the polygons of
 * every buffer in the list. PrepareFrame readies each for scanning, orders them by top, shades
 * them and builds one depth buffer per viewport column. RenderRows then walks the rows downwards,
 * keeping scan lines for the polygons that cross the current row. For each row, ActivatePolygons
 * takes new polygons from the sorted list, PushSpans drops each span's fragments into the columns,
 * and ResolveScanLine writes the resolved colours in runs. Frame holds this state for one paint,
 * and quick mode hands the list to the wire-frame drawer instead.
 */
#include "viewengine/soft/SoftRenderDrawer.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/ZeroTest.h"
#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/buffers/VertexBufferPtrArray.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/soft/SoftDrawers.h"
#include "viewengine/soft/SoftDrawing.h"
#include "viewengine/soft/SoftScanLine.h"
#include "viewengine/soft/SoftSort.h"

#include <algorithm>
#include <cmath>
#include <new>

struct CGLViewSoftRenderPolygonsDrawer::Frame {
    C3DTransform* transform = nullptr;
    int index = 0;
    BOOL transparency = FALSE;
    RECT viewport{};
    // NDC x of the viewport's left and right pixels.
    float left = 0, right = 0;
    // NDC width and height of one pixel, both positive once PrepareFrame has taken the magnitude
    // of dy.
    float dx = 0, dy = 0;
    std::vector<CGLViewIndex*> polygons; // by top, highest first
    size_t next = 0;                     // the first polygon not yet activated
    // Scan lines of the polygons that cross the current row.
    std::vector<CScanLine> active;
    // One depth buffer per viewport column; column i is pixel x viewport.left + i.
    CZBufferArray columns;
    std::vector<float> centres; // NDC x of each column's centre
};

namespace {

// The pixel of an NDC point.
POINT PixelOf(const C3DTransform* t, float x, float y, float z) {
    const float ndc[3] = {x, y, z};
    POINT p{};
    t->NDCToPixel(ndc, &p);
    return p;
}

// NDC of a pixel column's and a pixel row's centre.
float ColumnCentre(const CGLViewSoftRenderPolygonsDrawer::Frame& frame, LONG column) {
    const POINT p{column, 0};
    float ndc[3];
    frame.transform->PixelToNDC(&p, 0.0f, ndc);
    // Half a pixel is added in x here and taken off in y in RowCentre, matching NDC y falling as
    // rows go down the viewport.
    return ndc[0] + 0.5f * frame.dx;
}

float RowCentre(const CGLViewSoftRenderPolygonsDrawer::Frame& frame, LONG row) {
    const POINT p{0, row};
    float ndc[3];
    frame.transform->PixelToNDC(&p, 0.0f, ndc);
    return ndc[1] - 0.5f * frame.dy;
}

} // namespace

BOOL CGLViewSoftRenderPolygonsDrawer::Draw(CDC* dc, CGLViewVertexBufferPtrArray* list,
                                           IGLViewScreen* screen, COLORREF background) {
    // Quick mode draws wire outlines instead, through a wire drawer that shares this paint's
    // control.
    if (m_pCtrl->GetRequest()->quick) {
        CGLViewSoftWirePolygonsDrawer wire(m_pCtrl);
        return wire.Draw(dc, list, screen, background);
    }
    // Running out of memory in any of the frame's vectors ends the paint with FALSE instead of
    // propagating.
    try {
        Frame frame;
        if (!CollectPolygons(list, &frame.polygons)) {
            return FALSE;
        }
        if (frame.polygons.empty() || !PrepareFrame(list, screen, frame)) {
            // Nothing to draw, or a frame without usable pixels, still counts as success unless
            // the paint was aborted.
            return m_pCtrl->IsAborted() ? FALSE : TRUE;
        }
        CSoftNullBrushScope brush(dc);
        return RenderRows(dc, frame) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

bool CGLViewSoftRenderPolygonsDrawer::PrepareFrame(CGLViewVertexBufferPtrArray* list,
                                                   IGLViewScreen* screen, Frame& frame) {
    frame.transform = screen->GetTransform();
    frame.index = screen->GetIndex();
    frame.transparency = m_pCtrl->GetRequest()->transparency;
    frame.viewport = *frame.transform->GetViewport();
    const tagGLVIEW_CAMERA* camera = frame.transform->GetCamera();
    float target[3];
    // The camera target's NDC depth is the depth at which the viewport's left and right edges
    // become NDC x: the x range a polygon must touch.
    frame.transform->WorldToNDC(camera->target, target, nullptr);
    float corner[3];
    const POINT topLeft{frame.viewport.left, frame.viewport.top};
    frame.transform->PixelToNDC(&topLeft, target[2], corner);
    frame.left = corner[0];
    const POINT bottomRight{frame.viewport.right, frame.viewport.bottom};
    frame.transform->PixelToNDC(&bottomRight, target[2], corner);
    frame.right = corner[0];

    // The polygons by their tops, highest first (a stable order: equal tops
    // keep the buffers' order). Polygons without corners have no bounds and
    // are never drawn. The keys are taken as each polygon is prepared, so the
    // sort itself reads no polygon.
    std::vector<uint64_t> order;
    order.reserve(frame.polygons.size());
    for (size_t i = 0; i < frame.polygons.size(); ++i) {
        if (IsAbortedEvery(m_pCtrl, i)) {
            return false;
        }
        CGLViewIndex* polygon = frame.polygons[i];
        polygon->PrepareScan(frame.index);
        const tagGLVIEW_BOUNDS* bounds = polygon->Bounds();
        if (bounds != nullptr && bounds->valid != 0) {
            // The key joins the polygon's top with its position i, so equal tops keep list order
            // and the position leads back to the polygon.
            order.push_back(softsort::OrderEntry(softsort::OrderCode(bounds->max[1], FALSE), i));
        }
    }
    // The sort polls the abort state through the lambda and gives false once the paint is aborted.
    if (!softsort::RadixSortByCode(order, [this] { return m_pCtrl->IsAborted() != FALSE; })) {
        return false;
    }
    std::vector<CGLViewIndex*> sorted;
    sorted.reserve(order.size());
    for (const uint64_t entry : order) {
        sorted.push_back(frame.polygons[softsort::OrderPosition(entry)]);
    }
    // Polygons without valid bounds got no key and so drop out of the frame here.
    frame.polygons.swap(sorted);

    float viewDir[3];
    for (int i = 0; i < 3; ++i) {
        viewDir[i] = camera->target[i] - camera->eye[i];
    }
    Normalize3(viewDir);
    // Shading uses the normalised view direction and the paint's lights; any failure of it ends
    // the frame.
    if (!list->ApplyShading(TRUE, viewDir, m_pCtrl->GetRequest()->lights, screen->GetRenderMode(),
                            m_pCtrl)) {
        return false;
    }

    const POINT onePixel{1, 1};
    frame.transform->PixelDeltaToNDC(&onePixel, &frame.dx, &frame.dy);
    frame.dy = std::fabs(frame.dy);
    // A negative viewport width gives no columns.
    const int width = std::max(0, static_cast<int>(frame.viewport.right - frame.viewport.left));
    frame.columns.resize(static_cast<size_t>(width));
    frame.centres.resize(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
        frame.columns[static_cast<size_t>(i)].m_x = frame.viewport.left + i;
        frame.centres[static_cast<size_t>(i)] = ColumnCentre(frame, frame.viewport.left + i);
    }
    // False with no polygons left or a zero pixel size; Draw then treats the frame as having
    // nothing to draw.
    return !frame.polygons.empty() && frame.dx > 0.0f && frame.dy > 0.0f;
}

bool CGLViewSoftRenderPolygonsDrawer::CollectPolygons(CGLViewVertexBufferPtrArray* list,
                                                      std::vector<CGLViewIndex*>* out) {
    // The first pass counts the polygons so out is reserved once; the second copies the pointers
    // in buffer order.
    size_t total = 0;
    for (int b = 0; b < list->GetSize(); ++b) {
        if (CGLViewIndexArray* polygons = list->GetAt(b)->GetIndexArray()) {
            total += static_cast<size_t>(polygons->GetCount());
        }
    }
    out->reserve(total);
    for (int b = 0; b < list->GetSize(); ++b) {
        CGLViewIndexArray* polygons = list->GetAt(b)->GetIndexArray();
        if (polygons == nullptr) {
            continue;
        }
        for (int i = 0; i < polygons->GetCount(); ++i) {
            // The index passed for polling restarts at each buffer.
            if (IsAbortedEvery(m_pCtrl, static_cast<size_t>(i))) {
                return false;
            }
            out->push_back(polygons->GetAt(i));
        }
    }
    return true;
}

bool CGLViewSoftRenderPolygonsDrawer::RenderRows(CDC* dc, Frame& frame) {
    // The highest top and lowest bottom over all polygons bound the rows that are scanned.
    float top = frame.polygons.front()->Bounds()->max[1];
    float bottom = top;
    for (CGLViewIndex* polygon : frame.polygons) {
        top = std::max(top, polygon->Bounds()->max[1]);
        bottom = std::min(bottom, polygon->Bounds()->min[1]);
    }
    // The rows the polygons span, limited to the viewport's rows.
    const int firstRow = std::max(PixelOf(frame.transform, 0.0f, top, 0.0f).y, frame.viewport.top);
    const int lastRow =
        std::min(PixelOf(frame.transform, 0.0f, bottom, 0.0f).y, frame.viewport.bottom);
    // Each row is sampled at its pixel centre, computed from the row number,
    // so that rows neither drift nor repeat.
    for (int row = firstRow; row <= lastRow; ++row) {
        if (m_pCtrl->IsAborted()) {
            return false;
        }
        const float y = RowCentre(frame, row);
        for (CZBuffer& column : frame.columns) {
            // Every column's depth buffer is emptied at the start of each row.
            column.Reset(0);
        }
        // A polygon whose bottom lies above the row has ended and leaves the active list.
        std::erase_if(frame.active,
                      [y](const CScanLine& s) { return s.m_pPolygon->Bounds()->min[1] > y; });
        if (!ActivatePolygons(frame, y)) {
            return false;
        }
        if (frame.active.empty()) {
            continue;
        }
        // Spans are pushed, the abort state is checked again, then the row is written; any failure
        // stops the render with false.
        if (!PushSpans(frame, y) || m_pCtrl->IsAborted() || !ResolveScanLine(dc, frame, row)) {
            return false;
        }
    }
    return true;
}

bool CGLViewSoftRenderPolygonsDrawer::ActivatePolygons(Frame& frame, float y) {
    while (frame.next < frame.polygons.size()) {
        if (IsAbortedEvery(m_pCtrl, frame.next)) {
            return false;
        }
        CGLViewIndex* polygon = frame.polygons[frame.next];
        const tagGLVIEW_BOUNDS* b = polygon->Bounds();
        // Polygons above the row, beside the viewport or culled by the shading
        // never draw a pixel: they are passed over for good.
        if (b->min[1] > y || b->max[0] < frame.left || b->min[0] > frame.right ||
            polygon->GetColour() == GLVIEW_COLOUR_CULLED) {
            ++frame.next;
            continue;
        }
        // Polygons are sorted by top, highest first, so the first one starting below the row means
        // the rest do too. With tops 0.8, 0.5 and 0.2 at y = 0.6, the first is activated and the
        // loop stops at 0.5.
        if (b->max[1] < y) {
            return true; // it and the rest start on later rows
        }
        frame.active.emplace_back(polygon);
        ++frame.next;
    }
    return true;
}

bool CGLViewSoftRenderPolygonsDrawer::PushSpans(Frame& frame, float y) {
    const LONG left = frame.viewport.left;
    const LONG right = frame.viewport.right;
    for (size_t k = 0; k < frame.active.size(); ++k) {
        if (IsAbortedEvery(m_pCtrl, k)) {
            return false;
        }
        CScanLine& scan = frame.active[k];
        // Compute finds the row's left and right crossings; a scan line that isn't valid for this
        // row adds nothing.
        scan.Compute(y, frame.index);
        if (!scan.m_bValid) {
            continue;
        }
        const CScanLine::Crossing& a = scan.m_left;
        const CScanLine::Crossing& b = scan.m_right;
        const double width = static_cast<double>(b.x) - a.x;
        const COLORREF colour = scan.m_pPolygon->GetColour();
        const float opacity = scan.m_pPolygon->GetOpacity();
        // The span covers the columns whose centres lie in [left crossing,
        // right crossing); the viewport's last column is never filled.
        LONG column = std::max(PixelOf(frame.transform, a.x, y, 0.0f).x, left);
        // The left crossing's pixel may have its centre left of the crossing; the span then starts
        // one column later.
        if (column < right && frame.centres[static_cast<size_t>(column - left)] < a.x) {
            ++column;
        }
        for (; column < right; ++column) {
            const float x = frame.centres[static_cast<size_t>(column - left)];
            if (!(x < b.x)) {
                break;
            }
            // Depth is linear between the crossings. With a.x = 0.1, a.z = 0.2, b.x = 0.3 and b.z
            // = 0.6, a centre at x = 0.2 gets z = 0.4; a zero-width span takes a.z.
            const float z =
                width > 0.0 ? static_cast<float>(a.z + (x - a.x) / width * (b.z - a.z)) : a.z;
            // Each fragment's depth, colour and opacity are kept for the column's Resolve.
            frame.columns[static_cast<size_t>(column - left)].Push(z, colour, opacity);
        }
    }
    return true;
}

bool CGLViewSoftRenderPolygonsDrawer::ResolveScanLine(CDC* dc, Frame& frame, int row) {
    const int count = static_cast<int>(frame.columns.size());
    // -1 means no run is open.
    int runStart = -1;
    COLORREF runColour = 0;
    // Each run covers exactly its columns on this one row, so it never touches
    // the pixels the next row reads as its colour under.
    const auto flush = [&](int end) {
        if (runStart < 0) {
            return true;
        }
        if (m_pCtrl->IsAborted()) {
            return false;
        }
        // Fills columns [runStart, end) of this row as one rectangle one pixel high.
        dc->FillSolidRect(frame.viewport.left + runStart, row, end - runStart, 1, runColour);
        runStart = -1;
        return true;
    };
    for (int i = 0; i < count; ++i) {
        CZBuffer& column = frame.columns[static_cast<size_t>(i)];
        const bool hasFragments = column.GetUsed() > 0;
        if (hasFragments && frame.transparency) {
            // Not drawn on this row yet: the runs flushed so far end left of it.
            column.SetColourUnder(dc->GetPixel(column.m_x, row));
        }
        const COLORREF colour = hasFragments ? column.Resolve(frame.transparency) : 0;
        // Columns without fragments, or resolving to the culled colour, break the run and are left
        // untouched.
        const bool drawable = hasFragments && colour != GLVIEW_COLOUR_CULLED;
        // Colours A, A, B, none, A give runs [0, 2) in A, [2, 3) in B and [4, 5) in A: three
        // fills.
        if (runStart >= 0 && (!drawable || colour != runColour)) {
            if (!flush(i)) {
                return false;
            }
        }
        if (drawable && runStart < 0) {
            runStart = i;
            runColour = colour;
        }
    }
    // Writes the run still open at the row's end, if any.
    return flush(count);
}
