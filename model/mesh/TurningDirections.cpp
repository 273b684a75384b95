/*
 * Builds a 4096-entry direction table and works out each direction by turning (0, 1, 0) about z or
 * x through the raw coordinate's angle.
 */
#include "model/mesh/TurningDirections.h"

#include "model/scan/StepConversion.h"

CTurningDirections::CTurningDirections(Axis axis, int32_t resolution)
    : m_axis(axis), m_resolution(resolution), m_entries(size_t{1} << SLOT_BITS) {}

VECTORF CTurningDirections::Compute(int32_t raw) const {
    // Degrees of the raw coordinate; 0 without a resolution.
    const float degrees = m_resolution != 0 ? static_cast<float>(raw * 360.0 / m_resolution) : 0.0f;
    VECTORF d(0.0f, 1.0f, 0.0f), out;
    if (m_axis == Axis::A) {
        return *RotateZ(&out, &d, degrees * DEG_TO_RAD_F);
    }
    return *RotateX(&out, &d, degrees * DEG_TO_RAD_F);
}
