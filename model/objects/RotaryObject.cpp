/*
 * Adapts the plane surface to a rotary scan: header and area defaults come from the rotary class,
 * raw points go to world through the rotary transform, and strips that wrap are closed into rings.
 * A range whose high bound is below its low bound is read as wrapping past the end of the turn,
 * with the header's hard clip giving the turn's two ends. MaskArea and AddScanLine both read
 * ranges this way, and AddScanLine uses the axis from ScanLineAxis to sort, split and clean a line
 * before the shared row copy.
 */
#include "model/objects/RotaryObject.h"

#include "model/mesh/StripTriangulation.h"
#include "model/scan/ScanDefaults.h"

#include <vector>

namespace {

// Inclusive at both ends; false for every v when high < low.
bool Within(int32_t v, int32_t low, int32_t high) {
    return low <= v && v <= high;
}

// v inside low..high, or, when the range wraps past the end of the turn
// (high < low), inside low..clipHigh or clipLow..high.
bool WithinTurn(int32_t v, int32_t low, int32_t high, int32_t clipLow, int32_t clipHigh) {
    if (high >= low) {
        return Within(v, low, high);
    }
    // Example: low 1700, high 100, clip 0..1800: 1750 passes the first test, 50 passes the second,
    // and 900 fails both.
    return Within(v, low, clipHigh) || Within(v, clipLow, high);
}

// Reorders a sorted line of an area that wraps past the end of the turn: the
// points from the area's start up to the end of the turn, then those from the
// start of the turn up to the area's end. False when a point lies in neither.
bool OrderAcrossTurnEnd(CVertexPtrArray& list, int32_t tagPOINT3D::*key, int32_t start, int32_t end,
                        int32_t clipLow, int32_t clipHigh) {
    // Each part keeps the sorted order of the list. Example: sorted 10, 20, 1750, 1790 with start
    // 1700, end 50 and clip 0..1800 becomes 1750, 1790, 10, 20.
    std::vector<CVertex*> before, after;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const int32_t v = list[i]->m_ptRaw.*key;
        // Tested first, so a point that would fit both parts goes before.
        if (Within(v, start, clipHigh)) {
            before.push_back(list[i]);
        } else if (Within(v, clipLow, end)) {
            after.push_back(list[i]);
        } else {
            return false;
        }
    }
    // Every point went to exactly one part, so these writes refill indices 0 to size-1 and the
    // list keeps its size.
    INT_PTR i = 0;
    for (const std::vector<CVertex*>* part : {&before, &after}) {
        for (CVertex* v : *part) {
            list[i++] = v;
        }
    }
    return true;
}

} // namespace

void C3DRotaryObject::SetDefaultHeader() {
    SetDefaultScanHeader(m_header, ScanObjectClass::Rotary);
}

void C3DRotaryObject::SetDefaultAreaParam() {
    const tagSCAN_AREA area = DefaultScanArea(ScanObjectClass::Rotary);
    SetAreaParam(&area);
}

void C3DRotaryObject::RawToWorld(const tagPOINT3D* pRaw, VECTORF* pOut, const float rot[3]) const {
    RawToWorldRotary(GetStepFrame(), *pRaw, *pOut, rot);
}

void C3DRotaryObject::TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB,
                                       CFacetArray& facets, int* pCounter, BOOL bWrap,
                                       BOOL bTriangles) {
    // A strip that does not wrap is meshed exactly as on a plane.
    if (!bWrap) {
        C3DRectObject::TriangulateStrip(rowA, rowB, facets, pCounter, bWrap, bTriangles);
        return;
    }
    TriangulateClosedStrip(rowA, rowB, facets, pCounter, bTriangles);
}

INT_PTR C3DRotaryObject::StripFacetBound(INT_PTR a, INT_PTR b, BOOL bWrap) const {
    // The bound follows the same bWrap choice as TriangulateStrip, so the facets reserved match
    // the triangulation that fills them.
    return bWrap ? ClosedStripFacetBound(a, b) : C3DRectObject::StripFacetBound(a, b, bWrap);
}

void C3DRotaryObject::MaskArea(const CLRect& rect) {
    const int32_t* clip = m_header.HardClip; // x1, y1, z1, x2, y2, z2
    ForEachGridVertex([&](CVertex& v) {
        if (v.IsMasked()) {
            return;
        }
        const tagPOINT3D& p = v.m_ptRaw;
        bool inside;
        // When x wraps, only x gets the test across the turn end. Otherwise y gets it, which
        // reduces to the plain test when top <= bottom. Clip indices 0 and 3 hold the x bounds, 1
        // and 4 the y bounds.
        if (rect.right < rect.left) {
            inside = WithinTurn(p.x, rect.left, rect.right, clip[0], clip[3]) &&
                     Within(p.y, rect.top, rect.bottom);
        } else {
            inside = Within(p.x, rect.left, rect.right) &&
                     WithinTurn(p.y, rect.top, rect.bottom, clip[1], clip[4]);
        }
        if (inside) {
            v.SetFlag(VERTEX_MASKED, TRUE);
        }
    });
}

void C3DRotaryObject::AddScanLine(CVertexPtrArray& list, BOOL bDropOff) {
    if (list.GetSize() == 0) {
        return;
    }
    const LineAxis* axis = ScanLineAxis();
    // Without an axis, or when the first point already sits at the area's start, the line is
    // appended as it came.
    if (axis != nullptr && list[0]->m_ptRaw.*axis->key != GetAreaParam()->*axis->start) {
        const tagSCAN_AREA& area = *GetAreaParam();
        const int32_t start = area.*axis->start;
        const int32_t end = area.*axis->end;
        (list.*axis->sort)(TRUE);
        // Only a wrapping area (end < start) needs the split.
        if (end < start &&
            !OrderAcrossTurnEnd(list, axis->key, start, end, m_header.HardClip[axis->clipLow],
                                m_header.HardClip[axis->clipHigh])) {
            // The list is emptied here, so AppendRowCopies is never reached for this line.
            list.DeleteVertices(); // the line lies outside the area: no row
            return;
        }
        (list.*axis->removeDuplicates)();
        list.ReverseNegativeRuns();
    }
    if (bDropOff) {
        DropOffPitchPoints(list);
    }
    // Reached for every non-empty line that was not dropped, after any reordering and the optional
    // pitch drop-off.
    AppendRowCopies(list);
}

BOOL C3DRotaryObject::CheckFacetDirection(const CFacet* pFacet) const {
    // A null facet counts as not facing the axis.
    if (pFacet == nullptr) {
        return FALSE;
    }
    const VECTORF nf = pFacet->GetNormal();
    const VECTORD n = VECTORD(nf.x, nf.y, nf.z).Normalized();
    // The axis is z for a circumferential first coordinate system, x otherwise; TRUE when its
    // product with the facet's unit normal is zero.
    const VECTORD axis =
        m_header.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL ? VECTORD(0, 0, 1) : VECTORD(1, 0, 0);
    return (axis * n).IsZero() ? TRUE : FALSE;
}

void C3DRotaryObject::GetScanDirection(double out[3]) const {
    const tagSCAN_AREA* area = GetAreaParam();
    // Without an area, the direction is the zero vector.
    if (area == nullptr) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    RotarySensorDirection(m_header, *area, out);
}
