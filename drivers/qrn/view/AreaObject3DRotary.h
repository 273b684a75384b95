// CAreaObject3DRotary: a rotary scan area of the family-QRN 3D view. The
// object stands on the turntable, whose axis is the model's z axis (up);
// the working volume is a cylinder of radius HardClip z2 about it from
// height HardClip y1 to y2, and an area is the sector of that cylinder
// between its turn angles x1 and x2 and its heights y1 and y2. A turn
// position x is drawn at the angle 360 x / Resolution[0] - 90 degrees, where
// the preview's points of that turn appear.
// List 0: the bottom circle of the cylinder, then its top circle, one point
// every 2 degrees. List 1: the bottom sector (the axis point, then the arc
// at the cylinder's radius), then the top sector, the arcs sampled on
// whole-degree steps.
#pragma once

#include "drivers/framework/view/AreaObject3DMachine.h"

#include <cstdint>
#include <vector>

class CAreaObject3DRotary : public CAreaObject3DMachine {
public:
    using CAreaObject3DMachine::CAreaObject3DMachine;

    BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override;
    BOOL BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                           int rescan) override;
    BOOL BuildExtraVertices(const tagSCANMODEINFO*, const tagSCAN_AREA*) override { return 1; }
    void Draw3D(CDC* dc, const tagSCANMODEINFO* mode) override;
    // The cylinder: the bottom disc, the band between the silhouettes of the
    // two circles, its two side lines and the top disc.
    void DrawTable(CDC* dc, const tagSCANMODEINFO* mode) override;
    // The sector: the bottom, the two flat faces from the axis to the arc
    // ends (the farther one first), the curved outer face and the top.
    void DrawArea(CDC* dc, const tagSCANMODEINFO* mode) override;

    // The model point of turn position x at radius r (inches) and height h.
    static void TurnPoint(const tagSCANMODEINFO* mode, int64_t x, float r, float h, float out[3]);
    // The turn positions of an area's arcs from x1 to x2 on multiples of a
    // whole-degree step (through the end of the turn when x2 < x1), x1 and
    // x2 themselves included.
    static std::vector<int64_t> ArcPositions(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area);
};
