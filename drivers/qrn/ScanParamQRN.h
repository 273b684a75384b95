// The scan-parameter holders of family QRN: rotary modes (x the turntable
// angle, y the height, z the radius) and planar modes (x across the plane,
// y the height, z the depth; the turntable or the A/C-axis unit turns
// further surfaces towards the head). Each builds its mode's default areas,
// clips areas to the machine limits and counts an area's scan lines. All
// numbers are on the converted mode record, in scanner steps.
#pragma once

#include "drivers/framework/ScanParam.h"

class CScanParamRotary : public CScanParam {
public:
    using CScanParam::CScanParam;
    // One area over the whole machine, pitch x a fifth-step of the turn
    // (HardClip x2 / (HardClip x2 / 5)), pitch y 1 mm, the first allowed of
    // the directions 1, 2, 16, 32, 4, 8, 128.
    void BuildDefault() override;
    // Lower corners raised to the limits, upper corners (boxes) lowered;
    // then an angle range ending (or starting) at the end of the turn starts
    // (or ends) at its beginning, unless it is the whole turn. Line counts
    // are recounted. 1.
    BOOL Clip() override;
    // 1 for a point; directions 1 to 3: ceil((y2 - y1) / pitch y) + 1;
    // helical 4 and 8: without the + 1; 0 for other directions.
    int CountLines(const tagSCAN_AREA* area) override;
};

class CScanParamPlanar : public CScanParam {
public:
    // The default block scans this many surfaces when the mode turns them.
    static constexpr int DEFAULT_SURFACES = 4;

    using CScanParam::CScanParam;
    // One area over the whole machine with 1 mm pitches (68 bytes with the
    // A/C-axis unit); four surfaces a quarter turn apart when the mode turns
    // the object. The header word at offset 8 holds the turntable step.
    void BuildDefault() override;
    // Corners to the limits as the rotary holder does; a box's corners are
    // then put in order. Line counts are recounted. 1.
    BOOL Clip() override;
    // 1 for a point; directions 1 to 3 counted over y, 16, 32, 48 over x,
    // each ceil(d / pitch) + 1; 0 for other directions.
    int CountLines(const tagSCAN_AREA* area) override;
};

// The holder for a mode by its first coordinate system as read: rotary or
// planar; null for any other mode.
CScanParam* CreateQRNScanParam(CScanModeInfo* mode);
