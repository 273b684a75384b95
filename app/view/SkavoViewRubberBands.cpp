// The main view's rubber bands: the rectangle and ellipse drags and the
// polygon built click by click, and the vertex selection each finished band
// makes through the document's objects (replacing the selection, or adding
// to it while Shift is held).
#include "app/selection/SelectEllipse.h"
#include "app/selection/SelectPoly.h"
#include "app/selection/SelectRect.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/objects/ObjComplex.h"
#include "model/scan/LRect.h"
#include "platform/core/Exceptions.h"
#include "viewengine/screen/IScreen.h"

#include <memory>
#include <new>
#include <vector>

void CSkavoView::RectPress(int x, int y) {
    BandPress(m_pRectTool, x, y);
}

void CSkavoView::EllipsePress(int x, int y) {
    BandPress(m_pEllipseTool, x, y);
}

void CSkavoView::RectDrag(int x, int y) {
    BandDrag(m_pRectTool, x, y);
}

void CSkavoView::EllipseDrag(int x, int y) {
    BandDrag(m_pEllipseTool, x, y);
}

void CSkavoView::RectRelease() {
    BandRelease(m_pRectTool);
}

void CSkavoView::EllipseRelease() {
    BandRelease(m_pEllipseTool);
}

template <class Band> void CSkavoView::BandPress(Band*& pTool, int x, int y) {
    if (m_nKeyMode != KEY_MODE_ZOOM) {
        ResetSelection(FALSE); // a new band replaces the selection
    }
    // The new tool is built before the old one is deleted, so a failed allocation throws and
    // leaves pTool and the previous band untouched.
    auto pNew = std::make_unique<Band>();
    // The band starts with zero size at the press point, e.g. (10,20) to (10,20), until the first
    // drag widens it.
    pNew->SetCurrent(POINT{x, y}, POINT{x, y});
    delete pTool;
    pTool = pNew.release();
    UpdateViews(GLVIEW_UPDATE_REPAINT);
    // BandDrag and BandRelease do nothing without this capture.
    SetCapture();
}

// The band always spans from m_ptAnchor to the mouse; without capture or a tool the drag is
// ignored.
void CSkavoView::BandDrag(CSelectRect* pTool, int x, int y) {
    if (!HoldsCapture() || pTool == nullptr) {
        return;
    }
    pTool->SetCurrent(m_ptAnchor, POINT{x, y});
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::BandRelease(CSelectRect* pTool) {
    if (!HoldsCapture()) {
        return;
    }
    // A release where m_ptLast still equals m_ptAnchor counts as a click, so the selection is
    // cleared instead of applied.
    if (m_ptLast == m_ptAnchor) {
        ResetSelection(FALSE); // a click without a drag
    } else if (pTool != nullptr) {
        // The finished band is stored and also set as current, because ApplySelection reads the
        // tool's current rectangle.
        pTool->AddCompleted(m_ptAnchor, m_ptLast);
        pTool->SetCurrent(m_ptAnchor, m_ptLast);
        ApplySelection();
    }
    if (pTool != nullptr) {
        // Cleared only after ApplySelection has read it, so the repaint below no longer shows the
        // band.
        pTool->ClearCurrent();
    }
    ReleaseCapture();
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

// Each click adds one vertex; only the first click of a polygon (tool not started) resets the
// selection, and not in KEY_MODE_ZOOM.
void CSkavoView::PolyPress(int x, int y) {
    m_ptAnchor = m_ptLast = CPoint(x, y);
    if (m_pPolyTool == nullptr) {
        m_pPolyTool = new CSelectPoly;
    }
    if (!m_pPolyTool->IsStarted() && m_nKeyMode != KEY_MODE_ZOOM) {
        ResetSelection(FALSE);
    }
    m_pPolyTool->Press(POINT{x, y});
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::PolyDrag(int x, int y) {
    if (m_pPolyTool == nullptr || !m_pPolyTool->IsStarted()) {
        return;
    }
    m_pPolyTool->Drag(POINT{x, y});
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::PolyClose() {
    if (m_pPolyTool == nullptr) {
        return;
    }
    // ApplySelection acts on a polygon only with three or more points, so with fewer than two the
    // selection is just cleared.
    if (m_pPolyTool->GetCount() < 2) {
        ResetSelection(FALSE);
    }
    m_pPolyTool->DropRubberPoint();
    ApplySelection();
    // Cleared after selecting so the next click starts a new polygon.
    m_pPolyTool->Clear();
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

// The finished band of the current select mode selects vertices on the active screen's index, or 0
// without an active screen.
void CSkavoView::ApplySelection() {
    CSkavoDoc* pDoc = GetDocument();
    C3DObjComplex* pObjects = pDoc != nullptr ? pDoc->m_pObjects : nullptr;
    if (pObjects == nullptr) {
        return;
    }
    IGLViewScreen* pScreen = ActiveScreen();
    const int screen = pScreen != nullptr ? pScreen->GetIndex() : 0;
    C3DGLView::SetReady(FALSE);
    SetBusy(TRUE);
    // In KEY_MODE_ZOOM the band adds to the selection; otherwise it replaces it.
    const BOOL bReplace = m_nKeyMode != KEY_MODE_ZOOM;
    const auto band = [](const CSelectRect* pTool) {
        const RECT& r = pTool->GetCurrent();
        // CLRect takes left, right, top, bottom in that order, unlike RECT's left, top, right,
        // bottom.
        return CLRect(r.left, r.right, r.top, r.bottom);
    };
    if (m_nSelectMode == SELECT_MODE_RECT && m_pRectTool != nullptr) {
        pObjects->SelectInScreenRect(band(m_pRectTool), bReplace, screen);
    } else if (m_nSelectMode == SELECT_MODE_ELLIPSE && m_pEllipseTool != nullptr) {
        pObjects->SelectInEllipse(band(m_pEllipseTool), bReplace, screen);
    } else if (m_nSelectMode == SELECT_MODE_POLYGON && m_pPolyTool != nullptr &&
               m_pPolyTool->GetCount() >= 3) {
        std::vector<POINT> points;
        try {
            // If the copy runs out of memory it is reported and points stays empty, so no polygon
            // selection is made.
            points = m_pPolyTool->GetPoints();
        } catch (const std::bad_alloc&) {
            CMemoryException shortage(FALSE);
            shortage.ReportError(); // the selection is skipped
        }
        if (!points.empty()) {
            pObjects->SelectInPolygon(points.data(), static_cast<int>(points.size()), bReplace,
                                      screen);
        }
    }
    // Ready and busy are restored on every path after the early return.
    C3DGLView::SetReady(TRUE);
    SetBusy(FALSE);
}
