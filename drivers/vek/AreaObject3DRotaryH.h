// CAreaObject3DRotaryH: the area of a rotary scan in the 3D head preview.
// The part turns about the machine's X axis while the head moves along X,
// so the working volume is a cylinder about X and an area is a sector of a
// thick cylinder shell. A point at turn t (steps; Resolution y steps per
// turn) and radius r lies at (x, r cos a, r sin a), a = 90 - t x 360 / Res y
// degrees: t = 0 is straight up and a growing t turns towards +y.
// List 0: the hard clip cylinder's end arcs at x1 and x2 (the outer radius
// HardClip z2); list 1: the area's four arcs, outer and inner at x1, outer
// and inner at x2. The table arcs take a point every 2 degrees of the turn
// (TwoDegreeArcStep of Res y), the area arcs every whole-degree step
// (WholeDegreeArcStep).
#pragma once

#include "drivers/framework/view/ArcSteps.h"
#include "drivers/vek/AreaObject3DVEK.h"

#include <cstdint>
#include <vector>

class CAreaObject3DRotaryH : public CAreaObject3DVEK {
public:
    using CAreaObject3DVEK::CAreaObject3DVEK;

    // The Z handle, made on the first call on the axis at the middle of the
    // area's width and its inner radius; later calls leave it where it is.
    void Recalc() override;
    // The Z handle dragged along the axis only; hovering it.
    int OnMouseMove(UINT flags, const POINT& pt, CScanParamUIBase* ui, int* redraw) override;

    BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override;
    BOOL BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                           int rescan) override;
    BOOL BuildExtraVertices(const tagSCANMODEINFO*, const tagSCAN_AREA*) override { return 1; }
    void Draw3D(CDC* dc, const tagSCANMODEINFO* mode) override;
    // The cylinder of the working volume: both end discs and the band
    // between their silhouettes.
    void DrawTable(CDC* dc, const tagSCANMODEINFO* mode) override;
    // The area sector: its start and end faces when they face the viewer,
    // the outer surface and the end face at x2.
    void DrawArea(CDC* dc, const tagSCANMODEINFO* mode) override;

    // A run of turn values from first down to last inclusive in steps.
    struct TurnRun {
        int64_t first;
        int64_t last;
        int64_t step;
        int64_t Count() const { return first >= last ? (first - last) / step + 1 : 0; }
    };
    // The turn values of an area's arcs (see BuildAreaVertices): one run,
    // or two for an area that crosses the end of the turning range
    // (y2 < y1); steps grow so that no arc exceeds MAX_ARC_POINTS.
    static std::vector<TurnRun> AreaTurns(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area);
};
