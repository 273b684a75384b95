// CSelectLinePlanar: the line-scan tool on plane data. The line is dragged
// on the orthographic view of a turntable position, held horizontal or
// vertical on the screen; it becomes an area of no width in one direction
// with a red band and depth arrows, and the surface cursor shows where the
// mouse is on the data.
#pragma once

#include "app/selection/SelectPlanar.h"
#include "app/selection/SelectScanEx.h"

class CSelectLinePlanar : public CSelectPlanar, public CSelectScanEx {
public:
    CSelectLinePlanar(IGLViewDevice* device, C3DObjComplex* objects);

    // The plane tool's record, then the cursor is activated; FALSE (nothing
    // activated) for a mode the plane tool refuses.
    BOOL SetModeRecord(const tagSCANMODEINFO* pMode);
    // The plane tool's option, and the cursor shown or hidden with it.
    void SetOption(BOOL bOn) override;
    using CSelectPlanar::OnClick;
    // Sets the start, or moves the end held horizontal (the larger pixel
    // movement is horizontal) or vertical (otherwise).
    void OnClick(int x, int y, C3DTransform* transform, int screenIndex) override;
    // FALSE without an end. Else the line's area {min x, min y, z0, max x,
    // max y, z1} with a band along the depth and two arrows.
    BOOL AddArea(int area[6], C3DTransform* transform) override;
    // The cursor, the line being dragged and the outline of every line area.
    void Draw(IGLViewDrawEngine2D* engine, int screenIndex, C3DTransform* transform) override;
    // The areas' overlays and the cursor's.
    void CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const override;
    void RestoreOverlays() override;

protected:
    // The band along the depth under the line and two depth arrows.
    void BuildAreaOverlay(tagPLANAR_AREA& record) override;
};
