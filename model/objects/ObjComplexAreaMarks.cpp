// The preview of a raw-rectangle or sector selection on the view's 2D overlay:
// the facet corners inside the area and the facet edges joining them.
#include "model/display/DisplayVertex.h"
#include "model/edit/SelectionAreas.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "viewengine/engine/IDrawEngine2D.h"

namespace {

constexpr COLORREF MARK_COLOUR = 255; // pure red
// Dot size for each corner of a raw-rectangle mark; sector marks draw a one-pixel diagonal
// instead.
constexpr int MARK_DOT_SIZE = 3;

// Visits every facet edge of the surface whose start corner lies in the area:
// mark(start) for it, then, when the next corner lies in the area too,
// mark(next) and join(start, next). Corners not shown on the screen are skipped.
template <typename Inside, typename Mark>
void MarkFacetCorners(const C3DRectObject& surface, IGLViewDrawEngine2D& engine, int screen,
                      Inside inside, Mark mark) {
    // A corner counts only when it exists, has a display vertex to give a pixel, and passes the
    // area test.
    auto shownInside = [&](const CVertex* v) {
        return v != nullptr && v->m_pViewVertex != nullptr && inside(*v);
    };
    for (INT_PTR f = 0; f < surface.m_facets.GetSize(); ++f) {
        const CFacet& facet = surface.m_facets[f];
        const int n = facet.GetCornerCount();
        // Corner k joins corner k+1, wrapping to 0, so a triangle's edges are 0-1, 1-2 and 2-0. A
        // corner can be marked several times: once as a start, again as the next corner of its
        // predecessor, and again in neighbouring facets.
        for (int k = 0; k < n; ++k) {
            const CVertex* c = facet.m_pVertex[k];
            if (!shownInside(c)) {
                continue;
            }
            const POINT p = DisplayVertexPixel(c->m_pViewVertex, screen);
            mark(p);
            const CVertex* next = facet.m_pVertex[(k + 1) % n];
            // An edge is drawn only when both of its ends pass the test; a corner whose neighbours
            // lie outside gets its mark alone.
            if (shownInside(next)) {
                const POINT q = DisplayVertexPixel(next->m_pViewVertex, screen);
                mark(q);
                engine.LineP(&p, &q);
            }
        }
    }
}

void DrawRawMarks(const C3DRectObject& surface, IGLViewDrawEngine2D& engine, int screen,
                  const CRawArea& area) {
    MarkFacetCorners(
        surface, engine, screen, [&](const CVertex& v) { return area.Contains(v.m_ptRaw); },
        [&](const POINT& p) { engine.DotAt(&p, MARK_COLOUR, MARK_DOT_SIZE); });
    // Raw marks descend into sub-scans at every depth, while sector marks cover only the top-level
    // surface itself.
    for (const C3DRectObject* child : surface.m_subScans) {
        DrawRawMarks(*child, engine, screen, area);
    }
}

void DrawSectorMarks(const C3DRectObject& surface, IGLViewDrawEngine2D& engine, int screen,
                     const CAxisSector& sector) {
    MarkFacetCorners(
        surface, engine, screen, [&](const CVertex& v) { return sector.Contains(v.m_vWorld); },
        [&](const POINT& p) {
            // A sector corner is drawn as a line to the pixel one step along both axes rather than
            // as a coloured dot.
            const POINT diagonal{p.x + 1, p.y + 1};
            engine.LineP(&p, &diagonal);
        });
}

// The surface scans (scan kind 0) among the top-level objects.
template <typename Visit> void ForEachTopSurface(C3DObjComplex& objects, Visit visit) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        const auto* surface = dynamic_cast<const C3DRectObject*>(objects[i]);
        // Line and point scans are skipped here; sub-scans are reached only through DrawRawMarks.
        if (surface != nullptr && surface->m_header.nScanKind == 0) {
            visit(*surface);
        }
    }
}

} // namespace

void C3DObjComplex::DrawAreaMarks(IGLViewDrawEngine2D* pEngine, const CVertex* pA,
                                  const CVertex* pB, int screen) {
    if (pEngine == nullptr || pA == nullptr || pB == nullptr) {
        return;
    }
    int kind = ROTATION_NONE;
    bool rectangular = false;
    // With exactly one object, the header's working coordinate systems are refreshed in place. If
    // both are rectangular, the raw rectangle is used even when the header names a rotation;
    // otherwise GetRotationKind decides, and kind stays ROTATION_NONE when there is no base
    // object.
    if (GetSize() == 1) {
        tagSCAN_HEADER& header = GetAt(0)->m_header;
        RefreshWorkCoordSys(header);
        rectangular = header.nWorkCoordSys[0] == COORDSYS_RECTANGULAR &&
                      header.nWorkCoordSys[1] == COORDSYS_RECTANGULAR;
    }
    if (!rectangular) {
        GetRotationKind(&kind);
    }
    // ROTATION_ABOUT_X matches neither branch, so scans turning about X draw nothing.
    if (kind == ROTATION_NONE) {
        const CRawArea area(pA->m_ptRaw.x, pA->m_ptRaw.y, pB->m_ptRaw.x, pB->m_ptRaw.y);
        ForEachTopSurface(*this, [&](const C3DRectObject& surface) {
            DrawRawMarks(surface, *pEngine, screen, area);
        });
    } else if (kind == ROTATION_ABOUT_Y) {
        // A scan turning about Y is marked by a sector about the world Z axis, built from the
        // world positions of the two picked vertices.
        const CAxisSector sector = CAxisSector::AboutZ(pA->m_vWorld, pB->m_vWorld);
        ForEachTopSurface(*this, [&](const C3DRectObject& surface) {
            DrawSectorMarks(surface, *pEngine, screen, sector);
        });
    }
}

void C3DObjComplex::DrawRectAreaMarks(IGLViewDrawEngine2D* pEngine, const int* pFirst,
                                      const int* pSecond, int screen) {
    if (pEngine == nullptr || pFirst == nullptr || pSecond == nullptr) {
        return;
    }
    // Only x and y of each corner form the rectangle; the z entries are not read.
    const CRawArea area(pFirst[0], pFirst[1], pSecond[0], pSecond[1]);
    ForEachTopSurface(*this, [&](const C3DRectObject& surface) {
        DrawRawMarks(surface, *pEngine, screen, area);
    });
}
