// The edit logic of the family-QRN scan-area dialogs: planar areas (lengths
// across the plane, pitch x in steps of the resolution ratio) and rotary
// areas (the circumferential pitch in degrees or in divisions of the full
// turn, angles that wrap). Both share the height handling. Every Parse and
// Step passes its result through the matching Clamp.
#pragma once

#include "drivers/framework/ScanParamUIBase.h"

// What both family-QRN classes share: the y axis (height) and the lengths.
class CScanParamUIQRN : public CScanParamUIBase {
public:
    using CScanParamUIBase::CScanParamUIBase;

    int GetDecimalsPitchY() const override;
    int GetDecimalsY() const override;
    CString FormatPitchY(int steps) const override;
    CString FormatY(int steps) const override;
    int ParsePitchY(double value) const override;
    int ParseY(double value) const override;
    // Up (p / q + 1) x q, down ((q + p - 1) / q - 1) x q with q = MinPitch[1].
    int StepPitchY(int value, BOOL up) const override;
    // By 0.1 mm (1 step when MinPitch[1] is 1), within HardClip.
    int StepY(int value, BOOL up) const override;
    // Cut to a multiple of MinPitch[1], at least MinPitch[1], at most the
    // machine's height.
    int ClampPitchY(int value) const override;
};

class CScanParamUIPlanar : public CScanParamUIQRN {
public:
    using CScanParamUIQRN::CScanParamUIQRN;

    int GetDecimalsPitchX() const override;
    int GetDecimalsX() const override;
    CString FormatPitchX(int steps) const override;
    // Cut toward zero to 0.1 mm (within 0.005 mm of the tenth above counts
    // as that tenth) in millimetres.
    CString FormatX(int steps) const override;
    // Rounded to a multiple of the pitch quantum.
    int ParsePitchX(double value) const override;
    int ParseX(double value) const override;
    int StepPitchX(int value, BOOL up) const override;
    // By the resolution ratio Resolution[0] / Resolution[1], within HardClip.
    int StepX(int value, BOOL up) const override;
    // Cut to a multiple of MinPitch[0], at least the resolution ratio, at
    // most the machine's width.
    int ClampPitchX(int value) const override;
    // Both axes in ascending order.
    void FixArea(tagSCAN_AREA* area) const override;

    // The pitch quantum: Resolution[0] / Resolution[1], or when that is 0
    // MinPitch[0] (at least 1).
    int PitchQuantum() const;
};

class CScanParamUIRotary : public CScanParamUIQRN {
public:
    // bDivisions: the circumferential pitch is shown and entered as a
    // number of divisions of the full turn, else in degrees.
    CScanParamUIRotary(const tagSCANMODEINFO* pModeInfo, tagSCAN_AREA* pArea, BOOL bMetric,
                       BOOL bDivisions)
        : CScanParamUIQRN(pModeInfo, pArea, bMetric), m_bDivisions(bDivisions) {}

    int GetDecimalsPitchX() const override;
    int GetDecimalsX() const override;
    // "%.2f" degrees, or "%d" divisions of the turn ("--" for 0).
    CString FormatPitchX(int steps) const override;
    CString FormatX(int steps) const override; // "%.2f" degrees
    // The divisor of the turn nearest to the wanted pitch (the smaller on a
    // tie). A number of divisions below 1 asks for one division.
    int ParsePitchX(double value) const override;
    // Degrees brought into 0..360 (360 stays), to steps.
    int ParseX(double value) const override;
    // To the next divisor of the turn; "up" is a larger pitch in degrees
    // and a smaller one (more divisions) in divisions.
    int StepPitchX(int value, BOOL up) const override;
    // By 0.1 degree (at least one step), wrapping through the turn.
    int StepX(int value, BOOL up) const override;
    // Cut to a multiple of MinPitch[0], at least MinPitch[0], at most
    // RotMaxPitch.
    int ClampPitchX(int value) const override;
    // Both angles 0 mean the whole turn; y in ascending order; x1 above x2
    // stays (a range through the zero angle).
    void FixArea(tagSCAN_AREA* area) const override;

    BOOL IsDivisions() const { return m_bDivisions; }

private:
    int Span() const;
    BOOL Divides(int pitch) const;

    BOOL m_bDivisions;
};
