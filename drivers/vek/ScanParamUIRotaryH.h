// CScanParamUIRotaryH: the edit logic of rotary scans, whose y is the
// turntable angle (Resolution y steps per turn). The y pitch is one of the
// divisors of the hard clip's y range, shown in degrees or, with
// m_bDivisions, as the number of divisions of the turn.
#pragma once

#include "drivers/vek/ScanParamUIRect.h"

class CScanParamUIRotaryH : public CScanParamUIRect {
public:
    using CScanParamUIRect::CScanParamUIRect;

    int GetDecimalsPitchY() const override;
    int GetDecimalsY() const override;
    // Degrees, or the number of divisions ("--" for a pitch of 0).
    CString FormatPitchY(int steps) const override;
    // Degrees.
    CString FormatY(int steps) const override;
    // The divisor of the range nearest to the pitch wanted (the smaller on a
    // tie). In divisions a number below 1 counts as one division.
    int ParsePitchY(double value) const override;
    // An angle in degrees, brought into 0 to 360.
    int ParseY(double value) const override;
    // The next divisor of the range; reversed in divisions.
    int StepPitchY(int value, BOOL up) const override;
    // A tenth of a degree, wrapping round the turn.
    int StepY(int value, BOOL up) const override;
    // A multiple of the minimum pitch, between that and RotMaxPitch.
    int ClampPitchY(int value) const override;
    // An unset angle range (both 0) becomes the full turn; x is ordered.
    void FixArea(tagSCAN_AREA* area) const override;

    // Non-zero: the y pitch is shown and typed as a number of divisions.
    BOOL m_bDivisions = 0;

private:
    // y2 - y1 of the hard clip: the angle range whose divisors are the pitches.
    int64_t Range() const;
    BOOL Divides(int64_t pitch) const;
    // value moved one at a time while it stays inside (low, high) and does
    // not divide the range.
    int64_t WalkUp(int64_t value, int64_t low, int64_t high) const;
    int64_t WalkDown(int64_t value, int64_t low, int64_t high) const;
    double DegreesPerStep() const;
};
