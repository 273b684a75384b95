/*
 * Converts scan points between raw scanner steps and millimetre world coordinates, using a scan
 * header's per-axis resolutions (steps per inch, or per revolution on a circumferential axis), its
 * rotary-table axis and a StepFrame's surface index. The raw-to-world functions either turn the
 * point back by the table angle of its surface or unroll a circumferential axis with sine and
 * cosine, then scale to millimetres, then apply the object's X, Y, Z rotation and snap near-zero
 * components to 0. WorldToRaw runs these steps backwards in reverse order, truncating or rounding
 * to int32 with saturation. The direction helpers derive sensor and scan vectors from the same
 * header fields.
 */
#include "model/scan/StepConversion.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// Steps along one axis to millimetres; a zero resolution has no scale and gives 0.
double StepsToMm(double steps, int32_t resolution) {
    if (resolution == 0) {
        return 0.0;
    }
    // Example: 1000 steps at 500 steps per inch are 2 inches, i.e. 2 × MM_PER_INCH millimetres.
    return steps * MM_PER_INCH / resolution;
}

double MmToSteps(double mm, int32_t resolution) {
    // No zero check is needed: a zero resolution gives 0 steps.
    return resolution * mm * INCH_PER_MM;
}

VECTORF ScaleToMm(const tagSCAN_HEADER& h, const VECTORD& steps) {
    return VECTORF(static_cast<float>(StepsToMm(steps.x, h.Resolution[0])),
                   static_cast<float>(StepsToMm(steps.y, h.Resolution[1])),
                   static_cast<float>(StepsToMm(steps.z, h.Resolution[2])));
}

tagPOINT3D ScaleToSteps(const tagSCAN_HEADER& h, const VECTORF& mm) {
    return tagPOINT3D{TruncateToStep(MmToSteps(mm.x, h.Resolution[0])),
                      TruncateToStep(MmToSteps(mm.y, h.Resolution[1])),
                      TruncateToStep(MmToSteps(mm.z, h.Resolution[2]))};
}

// Angle in degrees of a step count on a circumferential axis.
double CircumferentialDegrees(double steps, int32_t resolution) {
    if (resolution == 0) {
        return 0.0;
    }
    // Example: 900 steps at 3600 steps per revolution give 90 degrees.
    return steps * 360.0 / resolution;
}

float SurfaceRadians(const StepFrame& f) {
    return SurfaceAngleDegrees(f.header, f.nSurfaceIndex) * DEG_TO_RAD_F;
}

// Turns the raw point with the table to its surface; returns false when the
// header has no table axis.
bool RotateByTable(const StepFrame& f, VECTORD& v) {
    // Only axes 1 (about X) and 2 (about Y) are table axes. For any other value the vector is left
    // untouched and the caller picks another path.
    if (f.header.nRotateAxis != 1 && f.header.nRotateAxis != 2) {
        return false;
    }
    // Surface 0 is the unturned position. Otherwise the angle is index × 360 / nAxisRotReso, e.g.
    // surface 2 of 8 divisions is 90 degrees.
    if (f.nSurfaceIndex != 0) {
        const float a = SurfaceRadians(f);
        if (f.header.nRotateAxis == 2) {
            RotateY(&v, &v, a);
        } else {
            // The X table turns by the negative angle and the Y table by the positive one;
            // WorldToRaw uses the opposite signs to undo this.
            RotateX(&v, &v, -a);
        }
    }
    return true;
}

VECTORD RawAsReals(const tagPOINT3D& raw) {
    return VECTORD(raw.x, raw.y, raw.z);
}

// Axis A circumferential: x is the angle, z the radius.
VECTORF CircumferentialA(const tagSCAN_HEADER& h, const tagPOINT3D& raw) {
    const double r = StepsToMm(raw.z, h.Resolution[2]);
    const double a = CircumferentialDegrees(raw.x, h.Resolution[0]) * DEG_TO_RAD_D;
    // Angle 0 points along +Z. For example, a quarter revolution on x puts the point at (r, y, 0).
    return VECTORF(static_cast<float>(r * std::sin(a)),
                   static_cast<float>(StepsToMm(raw.y, h.Resolution[1])),
                   static_cast<float>(r * std::cos(a)));
}

// Axis B circumferential: y is the angle, z the radius.
VECTORF CircumferentialB(const tagSCAN_HEADER& h, const tagPOINT3D& raw) {
    const double r = StepsToMm(raw.z, h.Resolution[2]);
    const double b = CircumferentialDegrees(raw.y, h.Resolution[1]) * DEG_TO_RAD_D;
    return VECTORF(static_cast<float>(StepsToMm(raw.x, h.Resolution[0])),
                   static_cast<float>(r * std::sin(b)), static_cast<float>(r * std::cos(b)));
}

void Finish(VECTORF& v, const float rot[3]) {
    ApplyObjectRotation(v, rot);
    SnapToZero(v);
}

// An integral-valued real to int32, saturating at the limits.
int32_t ClampToStep(double v) {
    // NaN gives 0 here (neither comparison holds), and each infinity saturates to its own limit.
    if (!std::isfinite(v)) {
        return v > 0 ? std::numeric_limits<int32_t>::max()
                     : (v < 0 ? std::numeric_limits<int32_t>::min() : 0);
    }
    // Both int32 limits are exact in a double, so these comparisons saturate without overflow in
    // the cast below.
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

} // namespace

float SurfaceAngleDegrees(const tagSCAN_HEADER& header, int32_t nSurfaceIndex) {
    if (header.nAxisRotReso == 0) {
        return 0.0f;
    }
    // Example: surface 3 with 12 divisions gives 3 × 360 / 12 = 90 degrees. Zero divisions give 0
    // instead of a division by zero.
    return static_cast<float>(static_cast<double>(nSurfaceIndex) * 360.0 / header.nAxisRotReso);
}

int32_t TruncateToStep(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // Truncates toward zero (-2.7 gives -2); RoundToStep rounds halves away from zero (2.5 gives
    // 3, -2.5 gives -3).
    return ClampToStep(std::trunc(v));
}

int32_t RoundToStep(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return ClampToStep(std::round(v));
}

void SnapToZero(VECTORF& v) {
    // Components the tolerance test counts as zero become exactly 0.
    for (float* c : {&v.x, &v.y, &v.z}) {
        if (TolIsZero(*c)) {
            *c = 0.0f;
        }
    }
}

void SnapToZero(double v[3]) {
    for (int i = 0; i < 3; ++i) {
        if (TolIsZero(v[i])) {
            v[i] = 0.0;
        }
    }
}

// Applies X, then Y, then Z, skipping any zero angle. A null rot leaves v as it is.
void ApplyObjectRotation(VECTORF& v, const float rot[3]) {
    if (rot == nullptr) {
        return;
    }
    if (rot[0] != 0.0f) {
        RotateX(&v, &v, rot[0] * DEG_TO_RAD_F);
    }
    if (rot[1] != 0.0f) {
        RotateY(&v, &v, rot[1] * DEG_TO_RAD_F);
    }
    if (rot[2] != 0.0f) {
        RotateZ(&v, &v, rot[2] * DEG_TO_RAD_F);
    }
}

// Reverses ApplyObjectRotation: Z, Y, then X, each with its angle negated, so applying one after
// the other gives v back up to rounding.
void UndoObjectRotation(VECTORF& v, const float rot[3]) {
    if (rot == nullptr) {
        return;
    }
    if (rot[2] != 0.0f) {
        RotateZ(&v, &v, -rot[2] * DEG_TO_RAD_F);
    }
    if (rot[1] != 0.0f) {
        RotateY(&v, &v, -rot[1] * DEG_TO_RAD_F);
    }
    if (rot[0] != 0.0f) {
        RotateX(&v, &v, -rot[0] * DEG_TO_RAD_F);
    }
}

void RawToWorldBase(const StepFrame& frame, const tagPOINT3D& raw, VECTORF& out,
                    const float rot[3]) {
    const tagSCAN_HEADER& h = frame.header;
    VECTORD steps = RawAsReals(raw);
    // With a table axis, the coordinate systems are not consulted. Otherwise a circumferential
    // axis A is unrolled, a non-circumferential axis B is scaled plainly, and a circumferential
    // axis B alone gives the origin here (RawToWorldRotary handles it).
    if (RotateByTable(frame, steps)) {
        out = ScaleToMm(h, steps);
    } else if (h.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
        out = CircumferentialA(h, raw);
    } else if (h.nCoordSys[1] != COORDSYS_CIRCUMFERENTIAL) {
        out = ScaleToMm(h, steps);
    } else {
        out = VECTORF(0, 0, 0);
    }
    Finish(out, rot);
}

void RawToWorldPlane(const StepFrame& frame, const tagPOINT3D& raw, VECTORF& out,
                     const float rot[3]) {
    VECTORD steps = RawAsReals(raw);
    // The coordinate systems are ignored here. Without a table axis the steps are only scaled.
    RotateByTable(frame, steps);
    out = ScaleToMm(frame.header, steps);
    Finish(out, rot);
}

void RawToWorldRotary(const StepFrame& frame, const tagPOINT3D& raw, VECTORF& out,
                      const float rot[3]) {
    const tagSCAN_HEADER& h = frame.header;
    // Axis A is checked before axis B. When neither is circumferential the result is the origin.
    if (h.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
        out = CircumferentialA(h, raw);
    } else if (h.nCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
        out = CircumferentialB(h, raw);
    } else {
        out = VECTORF(0, 0, 0);
    }
    Finish(out, rot);
}

void WorldToRaw(const StepFrame& frame, const VECTORF& world, tagPOINT3D& out, const float rot[3]) {
    const tagSCAN_HEADER& h = frame.header;
    VECTORF w = world;
    // The object rotation is applied last going forward, so it is undone first here.
    UndoObjectRotation(w, rot);
    if (h.nRotateAxis == 1 || h.nRotateAxis == 2) {
        // Uses the opposite signs to RotateByTable, turning the point back to raw table
        // orientation.
        if (frame.nSurfaceIndex != 0) {
            const float a = SurfaceRadians(frame);
            if (h.nRotateAxis == 2) {
                RotateY(&w, &w, -a);
            } else {
                RotateX(&w, &w, a);
            }
        }
        out = ScaleToSteps(h, w);
    } else if (h.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
        const double x = w.x, z = w.z;
        // atan2(x, z) inverts x = r sin a, z = r cos a. Degrees × resolution / 360 gives steps,
        // rounded rather than truncated; e.g. x equal to z is 45 degrees, or 450 steps at 3600 per
        // revolution.
        const double angleSteps =
            std::atan2(x, z) * (static_cast<double>(h.Resolution[0]) / 360.0) * RAD_TO_DEG_D;
        out.x = RoundToStep(angleSteps);
        out.y = TruncateToStep(MmToSteps(w.y, h.Resolution[1]));
        // The radius √(x² + z²) in millimetres converts to steps along z, as CircumferentialA read
        // it.
        out.z = TruncateToStep(h.Resolution[2] * static_cast<double>(INCH_PER_MM) *
                               std::sqrt(x * x + z * z));
    } else if (h.nCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
        // A circumferential axis B alone has no inverse here and gives the origin.
        out = tagPOINT3D{0, 0, 0};
    } else {
        out = ScaleToSteps(h, w);
    }
}

VECTORF ComputeScanDirection(const StepFrame& frame, int nKind, const float rot[3]) {
    const tagSCAN_HEADER& h = frame.header;
    // A nKind of 1, or an axis A that is not rectangular, gives the zero vector.
    if (nKind == 1 || h.nCoordSys[0] != COORDSYS_RECTANGULAR) {
        return VECTORF(0, 0, 0);
    }
    // Starts straight down -Z and turns by the positive surface angle on either table axis. The
    // object rotation is applied X, Y, Z without skipping zero angles, and then the vector is
    // normalised.
    VECTORF d(0, 0, -1);
    const float a = SurfaceRadians(frame);
    if (h.nRotateAxis == 1) {
        RotateX(&d, &d, a);
    } else if (h.nRotateAxis == 2) {
        RotateY(&d, &d, a);
    }
    if (rot != nullptr) {
        RotateX(&d, &d, rot[0] * DEG_TO_RAD_F);
        RotateY(&d, &d, rot[1] * DEG_TO_RAD_F);
        RotateZ(&d, &d, rot[2] * DEG_TO_RAD_F);
    }
    d.Normalize();
    return d;
}

void PlaneSensorDirection(const StepFrame& frame, double out[3]) {
    const tagSCAN_HEADER& h = frame.header;
    // theta is the surface angle of SurfaceAngleDegrees, computed in radians and in double, with 0
    // for zero divisions.
    const double theta = h.nAxisRotReso == 0 ? 0.0
                                             : static_cast<double>(frame.nSurfaceIndex) * 360.0 /
                                                   h.nAxisRotReso * DEG_TO_RAD_D;
    out[0] = out[1] = out[2] = 0.0;
    if (h.nRotateAxis == 2) {
        // A Y table gives (-sin θ, cos θ, 0), and surface 0 gives (0, 1, 0). An X table gives (0,
        // -sin θ, -cos θ), and surface 0 gives (0, 0, -1). With no table axis the result is the
        // zero vector.
        out[0] = frame.nSurfaceIndex == 0 ? 0.0 : -std::sin(theta);
        out[1] = frame.nSurfaceIndex == 0 ? 1.0 : std::cos(theta);
    } else if (h.nRotateAxis == 1) {
        out[1] = frame.nSurfaceIndex == 0 ? 0.0 : -std::sin(theta);
        out[2] = frame.nSurfaceIndex == 0 ? -1.0 : -std::cos(theta);
    }
    SnapToZero(out);
}

void RotarySensorDirection(const tagSCAN_HEADER& h, const tagSCAN_AREA& area, double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    // Axis A takes precedence; axis B is used only when A is not circumferential.
    const bool axisA = h.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL;
    const bool axisB = !axisA && h.nCoordSys[1] == COORDSYS_CIRCUMFERENTIAL;
    if (!axisA && !axisB) {
        return;
    }
    const double a1 = axisA ? CircumferentialDegrees(area.x1, h.Resolution[0])
                            : CircumferentialDegrees(area.y1, h.Resolution[1]);
    const double a2 = axisA ? CircumferentialDegrees(area.x2, h.Resolution[0])
                            : CircumferentialDegrees(area.y2, h.Resolution[1]);
    double angle;
    // Example: corners at 30 and 90 degrees give 60. With a2 below a1, e.g. 300 and 60, the result
    // is a1 - a2 = 240, reduced by 360 only when above 360.
    if (a2 >= a1) {
        angle = (a1 + a2) / 2.0;
    } else {
        angle = a1 - a2;
        if (angle > 360.0) {
            angle -= 360.0;
        }
    }
    angle *= DEG_TO_RAD_D;
    if (axisA) {
        // Axis A gives (-sin, cos, 0) and axis B gives (0, -sin, -cos) of the chosen angle.
        out[0] = -std::sin(angle);
        out[1] = std::cos(angle);
    } else {
        out[1] = -std::sin(angle);
        out[2] = -std::cos(angle);
    }
}
