// The scan-parameter classes of the three kinds of scan mode: plane scans
// (Rect), scans around the turntable whose y is the table angle (RotaryH), and
// plane scans of several sides of an object that the turntable turns towards
// the head (PlanarH).
#pragma once

#include "drivers/framework/ScanParam.h"

class CScanParamRect : public CScanParam {
public:
    using CScanParam::CScanParam;
    void BuildDefault() override;
    BOOL Clip() override;
    int CountLines(const tagSCAN_AREA* area) override;
};

class CScanParamRotaryH : public CScanParam {
public:
    using CScanParam::CScanParam;
    void BuildDefault() override;
    BOOL Clip() override;
    int CountLines(const tagSCAN_AREA* area) override;
};

class CScanParamPlanarH : public CScanParam {
public:
    // The default block scans four sides, a quarter turn apart.
    static constexpr int DEFAULT_SURFACES = 4;

    using CScanParam::CScanParam;
    void BuildDefault() override;
    BOOL Clip() override;
    int CountLines(const tagSCAN_AREA* area) override;
};

// The scan-parameter object of a mode by its coordinate systems: rotary about
// y, planar surfaces on a turntable, or a plain rectangle; null for a mode of
// no known kind (or no mode).
CScanParam* CreateScanParamForMode(CScanModeInfo* mode);
