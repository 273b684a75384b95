/*
 * Keeps each scan mode's record twice, as read and converted; Set zeroes the tail beyond the base
 * part when the A/C bits are missing, then turns the first PLANAR axis of a RECTSCAN mode into
 * rectangular hard-clip limits.
 */
#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool HasACUnit(const tagSCANMODEINFO& rec) {
    return (rec.RotateAxis & 4) && (rec.RotateAxis & 8);
}

// The limit value of a PLANAR axis: the distance L times the sine of the
// axis angle, computed in extended precision in the order the data expect.
int PlanarToRectangular(int value, int resolution, unsigned length) {
    // E.g. resolution 360, value 30, length 1000: about 30 degrees, sine about 0.5, so about 500.
    long double angle = (360.0L / resolution) * value * CScanModeInfo::DEG_TO_RAD;
    return RoundHalfAway(static_cast<long double>(length) * std::sin(angle));
}

void ConvertPlanarAxis(tagSCANMODEINFO& rec, int axis) {
    int resolution = rec.Resolution[axis];
    // A zero resolution would divide by zero in the angle, so that axis is left PLANAR.
    if (resolution == 0)
        return;
    unsigned length = static_cast<unsigned>(rec.SensorToTargetPlaneLength);
    rec.CoordSys[axis] = RECTANGULAR;
    rec.HardClip[axis] = PlanarToRectangular(rec.HardClip[axis], resolution, length);
    rec.HardClip[axis + 3] = PlanarToRectangular(rec.HardClip[axis + 3], resolution, length);
    // Both limits, indices axis and axis + 3, are converted; the axis then takes axis 2's
    // resolution.
    rec.Resolution[axis] = rec.Resolution[2];
}

} // namespace

int RoundHalfAway(long double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // E.g. 2.5 gives 3, -2.5 gives -3, 2.4 gives 2; clamping before the cast keeps out-of-range
    // values from overflowing int.
    const long double rounded = std::trunc(value >= 0 ? value + 0.5L : value - 0.5L);
    return static_cast<int>(std::clamp<long double>(rounded, INT_MIN, INT_MAX));
}

CScanModeInfo::CScanModeInfo() {
    std::memset(&m_Read, 0, sizeof m_Read);
    std::memset(&m_Converted, 0, sizeof m_Converted);
}

void CScanModeInfo::Set(const tagSCANMODEINFO& rec) {
    std::memset(&m_Read, 0, sizeof m_Read);
    std::memcpy(&m_Read, &rec, HasACUnit(rec) ? sizeof(tagSCANMODEINFO) : SCANMODEINFO_BASE_SIZE);
    m_Converted = m_Read;
    if (m_Converted.ScanMode != RECTSCAN)
        return;
    if (m_Converted.CoordSys[0] == PLANAR)
        ConvertPlanarAxis(m_Converted, 0);
    else if (m_Converted.CoordSys[1] == PLANAR)
        ConvertPlanarAxis(m_Converted, 1);
}

CScanModeInfoArray::~CScanModeInfoArray() {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}
