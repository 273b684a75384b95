// One scan mode of a machine: its record as read from the machine library and
// the converted record that the driver hands out (PLANAR axes turned into
// rectangular limits).
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/collections/PtrArray.h"

class CScanModeInfo {
public:
    CScanModeInfo();

    // Takes the record: all 152 bytes when RotateAxis has both bits 4 and 8
    // (the A/C-axis part is present), else the first 80 with the rest zero;
    // then converts PLANAR axes of a RECTSCAN mode.
    void Set(const tagSCANMODEINFO& rec);

    const tagSCANMODEINFO& GetRead() const { return m_Read; }
    const tagSCANMODEINFO& GetConverted() const { return m_Converted; }
    // Replaces one limit of the converted record only (a machine whose usable
    // range is narrower than its travel).
    void SetConvertedHardClip(int index, int32_t value) {
        if (index >= 0 && index < 6)
            m_Converted.HardClip[index] = value;
    }

    // Degrees to radians as the machine data were made with (slightly below pi/180).
    static constexpr double DEG_TO_RAD = 0.017453292519444445;

private:
    tagSCANMODEINFO m_Read;
    tagSCANMODEINFO m_Converted;
};

// The modes of a machine in mode order; owns its elements.
class CScanModeInfoArray : public CTypedPtrArray<CPtrArray, CScanModeInfo*> {
public:
    CScanModeInfoArray() = default;
    CScanModeInfoArray(const CScanModeInfoArray&) = delete;
    CScanModeInfoArray& operator=(const CScanModeInfoArray&) = delete;
    ~CScanModeInfoArray();
};

// Rounds half away from zero and cuts the fraction, as the machine data expect.
// Values beyond the int range give its nearest end, NaN gives 0.
int RoundHalfAway(long double value);
