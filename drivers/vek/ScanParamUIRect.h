// CScanParamUIRect: the edit logic of rectangle scans, lengths on all three
// axes. The plane and rotary kinds of the family build on it and change the
// rules of the y axis.
#pragma once

#include "drivers/vek/ScanParamUIVEK.h"

// Which corner EnforceMinSize moves when a side is shorter than 5 mm.
enum : UINT {
    MINSIZE_MOVE_X1 = 1,
    MINSIZE_MOVE_X2 = 2,
    MINSIZE_MOVE_Y1 = 4,
    MINSIZE_MOVE_Y2 = 8,
};

class CScanParamUIRect : public CScanParamUIVEK {
public:
    CScanParamUIRect(const tagSCANMODEINFO* modeInfo, tagSCAN_AREA* area, BOOL metric);

    int GetDecimalsPitchX() const override;
    int GetDecimalsPitchY() const override;
    int GetDecimalsX() const override;
    int GetDecimalsY() const override;

    CString FormatPitchX(int steps) const override;
    CString FormatPitchY(int steps) const override;
    CString FormatX(int steps) const override;
    CString FormatY(int steps) const override;

    int ParsePitchX(double value) const override;
    int ParsePitchY(double value) const override;
    int ParseX(double value) const override;
    int ParseY(double value) const override;

    // The next multiple of the minimum pitch above or below.
    int StepPitchX(int value, BOOL up) const override;
    int StepPitchY(int value, BOOL up) const override;
    // One step, or a tenth of a millimetre on an axis whose minimum pitch is not 1.
    int StepX(int value, BOOL up) const override;
    int StepY(int value, BOOL up) const override;

    // A multiple of the minimum pitch, at least that, at most the hard clip's extent.
    int ClampPitchX(int value) const override;
    int ClampPitchY(int value) const override;
    // Leaves the corners as they are.
    void FixArea(tagSCAN_AREA* area) const override;

    // Keeps the area at least 5 mm wide and deep by moving the corner the
    // flags name (MINSIZE_MOVE_*); without the flag a short side stays short.
    tagSCAN_AREA* EnforceMinSize(tagSCAN_AREA* area, UINT flags) const;

protected:
    // The pitch value moved to the next multiple of quantum above or below.
    static int64_t StepMultiple(int value, BOOL up, int quantum);
    // The step unit of StepX and StepY on an axis.
    int CoordinateUnit(int axis) const;

    int m_nMinWidth;  // 5 mm in x steps
    int m_nMinHeight; // 5 mm in y steps
};
