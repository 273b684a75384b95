// CScanParamUIBase: the edit logic between one scan area's step values and the
// texts of a scan-area dialog's edit fields. A dialog makes one for the current
// mode and area, turns steps into text in the user's unit, values typed by the
// user back into steps, steps values for the spin buttons and clamps them to
// the machine's limits; then it deletes it. The family classes give the
// formats and rules of each kind of scan mode.
//
// Every value in and out is an int32 step count unless named otherwise. The
// step arithmetic runs in 64 bits and saturates to the int32 range, so no
// value typed or stored can overflow; a machine record whose resolutions or
// minimum pitches are 0 is treated as having 1 where it would divide by them.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <cstdint>

class CScanParamUIBase {
public:
    // The mode record is read only; the area may be null when only decimals
    // and unit are asked. metric: non-zero for millimetres, 0 for inches.
    CScanParamUIBase(const tagSCANMODEINFO* modeInfo, tagSCAN_AREA* area, BOOL metric);
    virtual ~CScanParamUIBase() = default;
    CScanParamUIBase(const CScanParamUIBase&) = delete;
    CScanParamUIBase& operator=(const CScanParamUIBase&) = delete;

    // Decimal places of the five kinds of edit field.
    virtual int GetDecimalsPitchX() const = 0;
    virtual int GetDecimalsPitchY() const = 0;
    virtual int GetDecimalsX() const = 0;
    virtual int GetDecimalsY() const = 0;
    virtual int GetDecimalsZ() const;

    virtual CString FormatPitchX(int steps) const = 0;
    virtual CString FormatPitchY(int steps) const = 0;
    virtual CString FormatX(int steps) const = 0;
    virtual CString FormatY(int steps) const = 0;
    virtual CString FormatZ(int steps) const;

    // value: what the user entered, in the shown unit.
    virtual int ParsePitchX(double value) const = 0;
    virtual int ParsePitchY(double value) const = 0;
    virtual int ParseX(double value) const = 0;
    virtual int ParseY(double value) const = 0;

    // One spin-button step from value, upwards when up is non-zero.
    virtual int StepPitchX(int value, BOOL up) const = 0;
    virtual int StepPitchY(int value, BOOL up) const = 0;
    virtual int StepX(int value, BOOL up) const = 0;
    virtual int StepY(int value, BOOL up) const = 0;

    virtual int ClampPitchX(int value) const = 0;
    virtual int ClampPitchY(int value) const = 0;
    // To the machine's hard clip.
    virtual int ClampX(int value) const;
    virtual int ClampY(int value) const;
    virtual int ClampZ(int value) const;
    // The clamps of a corner being dragged in a view.
    virtual int ClampDragX(int value) const;
    virtual int ClampDragY(int value) const;
    virtual int ClampDragZ(int value) const;
    // To the edited area's own corners.
    virtual int ClampToAreaX(int value) const;
    virtual int ClampToAreaY(int value) const;
    virtual tagSCAN_AREA* ConvertArea(tagSCAN_AREA* area) const;
    // Puts the corners (x1, y1, z1, x2, y2, z2) of an area in the order the
    // mode expects.
    virtual void FixArea(tagSCAN_AREA* area) const = 0;

    BOOL IsMetric() const { return m_bMetric; }

protected:
    // Steps to text: the length in millimetres with mmFormat, or in inches
    // with "%.3f".
    CString FormatLength(int steps, int axis, LPCTSTR mmFormat) const;
    // Steps per inch (per turn for a rotary axis) of an axis; at least 1.
    int Resolution(int axis) const;
    // Steps of a length entered in the unit: value x resolution, first
    // multiplied by the single-precision inch factor in millimetres.
    int LengthToSteps(double value, int axis) const;
    // Smallest pitch of an axis; at least 1.
    int MinPitch(int axis) const;
    int ClipLow(int axis) const { return m_pModeInfo->HardClip[axis]; }
    int ClipHigh(int axis) const { return m_pModeInfo->HardClip[axis + 3]; }
    // value cut down to a multiple of quantum, then at least low, then at most high.
    static int CutToMultiple(int64_t value, int quantum, int64_t low, int64_t high);
    // value brought into [low, high]: first raised, then lowered.
    static int Limit(int64_t value, int64_t low, int64_t high);
    // The int32 nearest to a 64-bit value.
    static int Saturate(int64_t value);
    // A coordinate moved by one unit d from its multiple of d, not beyond the
    // hard clip of the axis (x 0, y 1).
    int StepCoordinate(int value, BOOL up, int unit, int axis) const;

    const tagSCANMODEINFO* m_pModeInfo;
    tagSCAN_AREA* m_pArea;
    BOOL m_bMetric;
};

// Millimetres per inch, and the single-precision inch factor the parsers use.
constexpr double MM_PER_INCH = 25.4;
constexpr float INCH_PER_MM_SINGLE = 0.03937008f;
