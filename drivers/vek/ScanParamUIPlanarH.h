// CScanParamUIPlanarH: the edit logic of plane scans on a machine with a
// rotary axis. The y pitch and y steps follow the ratio of the y to the x
// resolution, and a y length is shown cut down to the tenth of a millimetre.
#pragma once

#include "drivers/vek/ScanParamUIRect.h"

class CScanParamUIPlanarH : public CScanParamUIRect {
public:
    using CScanParamUIRect::CScanParamUIRect;

    CString FormatY(int steps) const override;
    // Cut down to a multiple of the resolution ratio.
    int ParsePitchY(double value) const override;
    // One resolution ratio up or down.
    int StepY(int value, BOOL up) const override;
    // A multiple of the minimum pitch, at least 1, at most the hard clip's depth.
    int ClampPitchY(int value) const override;
    // Orders both pairs of corners.
    void FixArea(tagSCAN_AREA* area) const override;

    // Resolution y / resolution x; a y resolution below the x resolution
    // (quotient 0) takes the minimum y pitch instead.
    int ResolutionRatio() const;
};
