// The line-scan tool on plane data.
#include "app/selection/SelectLinePlanar.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "app/selection/OverlayPen.h"
#include "app/selection/ScanAreaOverlay.h"
#include "app/selection/WorldToPixel.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <algorithm>
#include <cstdlib>

CSelectLinePlanar::CSelectLinePlanar(IGLViewDevice* device, C3DObjComplex* objects)
    : CSelectPlanar(device), CSelectScanEx(device, objects) {}

// Activate runs only after the plane tool has accepted and stored the mode.
BOOL CSelectLinePlanar::SetModeRecord(const tagSCANMODEINFO* pMode) {
    if (!CSelectPlanar::SetModeRecord(pMode)) {
        return FALSE;
    }
    Activate();
    return TRUE;
}

void CSelectLinePlanar::SetOption(BOOL bOn) {
    CSelectPlanar::SetOption(bOn);
    ShowCursor(bOn);
}

void CSelectLinePlanar::OnClick(int x, int y, C3DTransform* transform, int) {
    if (m_pMode == nullptr) {
        return;
    }
    // State 0 means no start: this click sets the start at the near clip depth HardClip[2], and
    // every later click only moves the end.
    if (m_nState == 0) {
        m_nState = 1;
        SetCorner(x, y, m_pMode->HardClip[2], m_ptFirst, m_firstRaw, m_firstWorld, transform);
        return;
    }
    // The end snaps to the start's row or column, whichever way the pixels moved more: from (100,
    // 50), a click at (180, 60) moved 80 across and 10 down, so y becomes 50 and the line is
    // horizontal. Equal movements keep x, so the line is vertical.
    if (std::abs(y - m_ptFirst.y) < std::abs(x - m_ptFirst.x)) {
        y = m_ptFirst.y;
    } else {
        x = m_ptFirst.x;
    }
    m_nState = 2;
    // The end takes the far clip depth HardClip[5], so the area spans the whole clip depth.
    SetCorner(x, y, m_pMode->HardClip[5], m_ptSecond, m_secondRaw, m_secondWorld, transform);
}

BOOL CSelectLinePlanar::AddArea(int area[6], C3DTransform* transform) {
    // Unlike the plane tool's AddArea, this keeps an area of no width in x or y, because a snapped
    // line is expected to have one.
    if (m_nState < 2 || m_pMode == nullptr) {
        return FALSE;
    }
    const int z0 = m_pMode->HardClip[2];
    const int z1 = m_pMode->HardClip[5];
    const int result[6] = {
        std::min(m_firstRaw[0], m_secondRaw[0]), std::min(m_firstRaw[1], m_secondRaw[1]), z0,
        std::max(m_firstRaw[0], m_secondRaw[0]), std::max(m_firstRaw[1], m_secondRaw[1]), z1};
    // The area is written out first; AppendPlanarArea then records the picks from m_firstRaw and
    // m_secondRaw as they are.
    std::copy(result, result + 6, area);
    AppendPlanarArea();
    // The plane class's OnViewChanged returns the state to 0 and takes the surface index from the
    // camera, ready for the next line.
    CSelectPlanar::OnViewChanged(transform);
    return TRUE;
}

void CSelectLinePlanar::BuildAreaOverlay(tagPLANAR_AREA& record) {
    const std::vector<WorldPoint> c = AreaBoxCorners(record);
    // The band along the depth under the line: across y for a horizontal
    // line, across x for a vertical one.
    const bool horizontal = record.first[1] == record.second[1];
    // Each band face is listed in both windings, so both sides of the band are covered.
    const std::vector<OverlayIndex> band =
        horizontal ? std::vector<OverlayIndex>{{{3, 0, 4, 7}, true}, {{3, 7, 4, 0}, true}}
                   : std::vector<OverlayIndex>{{{0, 1, 5, 4}, true}, {{0, 4, 5, 1}, true}};
    IGLViewVertexBufferCtrl* ctrl = CSelectPlanar::m_pDevice->GetVertexBufferCtrl();
    // Only pSolid and pArrows are set here; a record made by AppendPlanarArea starts with a null
    // pOutline, which CollectOverlays skips.
    record.pSolid = InsertOverlay(ctrl, GLVIEW_PRIM_POLYGONS, c, band, OVERLAY_SOLID, false);
    // Both arrows share one head axis, computed from the first corner pair, so their heads line
    // up.
    const WorldPoint axis = ArrowHeadAxis(c[0], c[4]);
    record.pArrows = InsertArrowOverlay(
        ctrl, {ScanArrow(c[0], c[4], axis), ScanArrow(c[2], c[6], axis)}, OVERLAY_FAINT);
}

void CSelectLinePlanar::CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const {
    CSelectPlanar::CollectOverlays(buffers);
    // The cursor's buffers follow the areas' buffers in the list.
    CollectCursorOverlays(buffers);
}

void CSelectLinePlanar::RestoreOverlays() {
    CSelectPlanar::RestoreOverlays();
    RestoreCursorOverlays();
}

void CSelectLinePlanar::Draw(IGLViewDrawEngine2D* engine, int screenIndex,
                             C3DTransform* transform) {
    // The cursor is drawn first; the red line and outlines go over it.
    CSelectScanEx::Draw(engine, screenIndex, transform);
    COverlayPen pen(engine, 2, SELECT_TOOL_COLOUR);
    // The line is drawn only when both ends are set; state 1 shows nothing here.
    if (m_nState == 2) {
        POINT from, to;
        WorldToPixel(transform, m_firstWorld, &from);
        WorldToPixel(transform, m_secondWorld, &to);
        engine->LineP(&from, &to);
    }
    for (const tagPLANAR_AREA& record : m_planarAreas) {
        const int x0 = std::min(record.first[0], record.second[0]);
        const int x1 = std::max(record.first[0], record.second[0]);
        const int y0 = std::min(record.first[1], record.second[1]);
        const int y1 = std::max(record.first[1], record.second[1]);
        // The outline is drawn at the second corner's depth, HardClip[5] for corners set by
        // OnClick, and is projected through the surface the area was made on.
        const int z = record.second[2];
        const int raw[4][3] = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
        POINT pixels[4];
        for (int k = 0; k < 4; ++k) {
            RawToPixel(raw[k], &pixels[k], record.nSurface, transform);
        }
        // Four segments close the rectangle: (k + 1) % 4 joins corner 3 back to corner 0.
        for (int k = 0; k < 4; ++k) {
            engine->LineP(&pixels[k], &pixels[(k + 1) % 4]);
        }
    }
}
