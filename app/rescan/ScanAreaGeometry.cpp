// Conversions and shapes of the scan-area tools, with the constants the
// scanner's raw coordinates are defined with.
#include "app/rescan/ScanAreaGeometry.h"

#include "model/objects/ObjComplex.h"
#include "model/scan/StepConversion.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

constexpr double RAD_TO_DEG = 57.29577951471995;
constexpr double DEG_TO_RAD = 0.017453292519444445;
constexpr double TURN_PER_DEG = 0.002777777777777778;
constexpr double INCH_PER_MM_D = 0.03937007874015748;
constexpr float INCH_PER_MM_F = 0.03937008f;
constexpr float TABLE_DEG_TO_RAD = 0.017453292f;
constexpr double QUARTER_TURN = 1.5707963705062866; // as the float stores it
constexpr float QUARTER_TURN_F = 1.5707964f;
constexpr float ZERO_TOLERANCE = 0.00001f;
// Rotary sector arcs are sampled every this many degrees.
constexpr int ARC_STEP_DEGREES = 5;

int ArcStep(const tagSCANMODEINFO& mode) {
    // Steps per 5 degrees of the angle axis. For example, 3600 steps a turn gives 3600 * 5 / 360 =
    // 50; integer division gives 0 below 72 steps a turn, which HasRotaryGeometry rejects.
    return mode.Resolution[0] * ARC_STEP_DEGREES / 360;
}

bool IsUpright(const float* objRot) {
    // A null rotation counts as upright; otherwise all three angles must equal
    // UPRIGHT_OBJECT_ROTATION exactly.
    return objRot == nullptr ||
           (objRot[0] == UPRIGHT_OBJECT_ROTATION[0] && objRot[1] == UPRIGHT_OBJECT_ROTATION[1] &&
            objRot[2] == UPRIGHT_OBJECT_ROTATION[2]);
}

// A position of objects turned by `from` as the objects turned by `to` have
// it; one of the two is the upright rotation, and when the other is too the
// position is copied as it is.
void Returned(const float* from, const float* to, const float in[3], float out[3]) {
    VECTORF v(in[0], in[1], in[2]);
    // The vector is turned only when either side is not upright: first `from` is undone, then `to`
    // is applied, and a null on either side stands for upright.
    if (!IsUpright(from) || !IsUpright(to)) {
        UndoObjectRotation(v, from != nullptr ? from : UPRIGHT_OBJECT_ROTATION);
        ApplyObjectRotation(v, to != nullptr ? to : UPRIGHT_OBJECT_ROTATION);
    }
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

bool HasRotaryGeometry(const tagSCANMODEINFO& mode) {
    // This needs a positive arc step, so a small but positive Resolution[0] still fails.
    return mode.CoordSys[0] == ROTARY && ArcStep(mode) > 0 && mode.Resolution[1] > 0 &&
           mode.Resolution[2] > 0;
}

bool HasPlaneGeometry(const tagSCANMODEINFO& mode) {
    return mode.RotateAxis == TURNTABLE_ABOUT_Y && mode.Resolution[0] > 0 &&
           mode.Resolution[1] > 0 && mode.Resolution[2] > 0;
}

const float* ObjectRotationOf(const C3DObjComplex* objects) {
    // A null object group is treated as upright.
    return objects != nullptr ? objects->m_objRot : UPRIGHT_OBJECT_ROTATION;
}

void WorldToUpright(const float* objRot, const float world[3], float upright[3]) {
    Returned(objRot, UPRIGHT_OBJECT_ROTATION, world, upright);
}

void UprightToWorld(const float* objRot, const float upright[3], float world[3]) {
    Returned(UPRIGHT_OBJECT_ROTATION, objRot, upright, world);
}

void RotaryWorldToRaw(const tagSCANMODEINFO& mode, const float world[3], int raw[3],
                      const float* objRot) {
    // Non-rotary modes return without writing raw, so the caller's values stay as they were.
    if (mode.CoordSys[0] != ROTARY) {
        return;
    }
    float upright[3];
    WorldToUpright(objRot, world, upright);
    const double x = upright[0], y = upright[1], z = upright[2];
    // The azimuth from atan2(x, y) becomes steps: (180 - degrees) * Resolution[0] / 360, rounded.
    // For example, x = 0 and y = -1 gives atan2 = 180, so raw[0] = 0; x = 1 and y = 0 gives 90
    // degrees, a quarter of Resolution[0].
    raw[0] =
        RoundToStep((180.0 - std::atan2(x, y) * RAD_TO_DEG) * mode.Resolution[0] * TURN_PER_DEG);
    // The height z in millimetres is converted to steps and truncated.
    raw[1] = TruncateToStep(mode.Resolution[1] * z * 0.03937008);
    // The radius is the distance from the axis in the x-y plane, converted to steps at
    // Resolution[2].
    raw[2] = TruncateToStep(
        std::hypot(mode.Resolution[2] * x * INCH_PER_MM_D, mode.Resolution[2] * y * INCH_PER_MM_D));
}

void RotaryRawToWorld(const tagSCANMODEINFO& mode, const int raw[3], float world[3],
                      const float* objRot) {
    // A zero resolution would divide by zero below, so world is left unwritten.
    if (mode.CoordSys[0] != ROTARY || mode.Resolution[0] == 0 || mode.Resolution[1] == 0 ||
        mode.Resolution[2] == 0) {
        return;
    }
    // This inverts RotaryWorldToRaw: raw[0] = 0 gives a = 0, so x = 0 and y = -radius, the same
    // point the forward trace maps to 0.
    const double a = 360.0 / mode.Resolution[0] * raw[0] * DEG_TO_RAD;
    const double radius = raw[2] * 25.4 / mode.Resolution[2];
    const float upright[3] = {static_cast<float>(std::sin(a) * radius),
                              static_cast<float>(-(std::cos(a) * radius)),
                              static_cast<float>(raw[1] * 25.4 / mode.Resolution[1])};
    UprightToWorld(objRot, upright, world);
}

void PlaneRawToWorld(const tagSCANMODEINFO& mode, const int raw[3], float world[3], int nSurface) {
    if (!HasPlaneGeometry(mode)) {
        return;
    }
    float x = static_cast<float>(raw[0]);
    const float y = static_cast<float>(raw[1]);
    float z = static_cast<float>(raw[2]);
    // A nonzero surface first turns the step coordinates about the y axis by nSurface turntable
    // steps; surface 0 or an AxisRotReso of 0 skips the turn.
    if (nSurface != 0 && mode.AxisRotReso > 0) {
        const float t = 360.0f / mode.AxisRotReso * nSurface * TABLE_DEG_TO_RAD;
        const float turnedX = x * std::cos(t) + z * std::sin(t);
        z = z * std::cos(t) - x * std::sin(t);
        x = turnedX;
    }
    // Steps are converted to millimetres on each axis with that axis's resolution.
    const float h = y * MM_PER_INCH / mode.Resolution[1];
    const float d = z * MM_PER_INCH / mode.Resolution[2];
    // A quarter turn about x: world y = c*h - s*d and world z = s*h + c*d. Using the float-stored
    // angle makes c a tiny nonzero value instead of exactly 0.
    const float c = static_cast<float>(std::cos(QUARTER_TURN));
    const float s = static_cast<float>(std::sin(QUARTER_TURN));
    world[0] = x * MM_PER_INCH / mode.Resolution[0];
    world[1] = c * h - s * d;
    world[2] = s * h + c * d;
}

void PlaneWorldToRaw(const tagSCANMODEINFO& mode, const float world[3], int raw[3], int nSurface) {
    if (!HasPlaneGeometry(mode)) {
        return;
    }
    // This reverses PlaneRawToWorld in the opposite order: the minus quarter turn comes first,
    // then the turntable by the negative surface angle.
    const float c = std::cos(-QUARTER_TURN_F);
    const float s = std::sin(-QUARTER_TURN_F);
    const float y = world[1] * c - s * world[2];
    const float d = world[1] * s + c * world[2];
    raw[1] = TruncateToStep(mode.Resolution[1] * y * INCH_PER_MM_F);
    float h = mode.Resolution[0] * world[0] * INCH_PER_MM_F;
    float l = mode.Resolution[2] * d * INCH_PER_MM_F;
    if (nSurface != 0 && mode.AxisRotReso > 0) {
        const float t = 360.0f / mode.AxisRotReso * nSurface * -TABLE_DEG_TO_RAD;
        const float turnedH = std::sin(t) * l + h * std::cos(t);
        l = l * std::cos(t) - std::sin(t) * h;
        h = turnedH;
    }
    raw[0] = TruncateToStep(h);
    raw[2] = TruncateToStep(l);
}

void BoxCorners(const int p[3], const int q[3], int corners[8][3]) {
    // The four x-y corners run around the rectangle; corners 0-3 take p's z and corners 4-7 take
    // q's, so corners k and k+4 share x and y.
    const int xy[4][2] = {{p[0], p[1]}, {p[0], q[1]}, {q[0], q[1]}, {q[0], p[1]}};
    for (int k = 0; k < 8; ++k) {
        corners[k][0] = xy[k % 4][0];
        corners[k][1] = xy[k % 4][1];
        corners[k][2] = k < 4 ? p[2] : q[2];
    }
}

int SurfaceIndexFromCamera(const tagSCANMODEINFO& mode, const float target[3], const float eye[3]) {
    const double dx = static_cast<double>(eye[0]) - target[0];
    const double dy = static_cast<double>(eye[1]) - target[1];
    const double dz = static_cast<double>(eye[2]) - target[2];
    double a;
    if (mode.RotateAxis == TURNTABLE_ABOUT_Y) {
        // Turntable about y: the same azimuth formula as the rotary conversion. Otherwise the
        // angle is taken in the y-z plane.
        a = 180.0 - std::atan2(dx, dy) * RAD_TO_DEG;
    } else {
        a = std::atan2(dy, dz) * RAD_TO_DEG;
        // This reads as a < -2 * ZERO_TOLERANCE, so only clearly negative angles are lifted by
        // 360.
        if (-a - ZERO_TOLERANCE > ZERO_TOLERANCE) {
            a += 360.0;
        }
    }
    // Degrees become a surface index at AxisRotReso surfaces per turn, rounded; a negative index
    // is wrapped once.
    int index = RoundToStep(a * mode.AxisRotReso * TURN_PER_DEG);
    if (index < 0) {
        index += mode.AxisRotReso;
    }
    return index;
}

void ClampToHardClip(const tagSCANMODEINFO& mode, int raw[3]) {
    for (int k = 0; k < 3; ++k) {
        // Each axis k is clamped to HardClip[k] and HardClip[k + 3]; the upper bound is applied
        // last, so it wins if the bounds cross.
        if (raw[k] < mode.HardClip[k]) {
            raw[k] = mode.HardClip[k];
        }
        if (raw[k] > mode.HardClip[k + 3]) {
            raw[k] = mode.HardClip[k + 3];
        }
    }
}

std::vector<int> SectorArcAngles(const tagSCANMODEINFO& mode, int a0, int a1) {
    assert(HasRotaryGeometry(mode));
    const int step = ArcStep(mode);
    // When a0 > a1 the sector passes the angle's zero, so end moves up by HardClip[3] and the
    // angles past it stay unwrapped. The 64-bit loop variable keeps a += step from overflowing.
    // Example: step 50, a0 = 3500, a1 = 100 and HardClip[3] = 3600 give 3500, 3550, 3600, 3650,
    // 3700.
    int64_t end = a1;
    if (a0 > a1) {
        end += mode.HardClip[3];
    }
    std::vector<int> angles;
    for (int64_t a = a0; a < end; a += step) {
        angles.push_back(static_cast<int>(a));
    }
    // The end is always the last angle, even when it falls between steps; a0 == a1 yields just
    // that one angle.
    angles.push_back(static_cast<int>(end));
    return angles;
}

int InterpolateSteps(int x0, int x1, int h, int h0, int h1) {
    // Equal h0 and h1 would divide by zero, so x0 is returned.
    if (h1 == h0) {
        return x0;
    }
    // The 64-bit product avoids overflow, and the division truncates toward zero. Example: x0 = 0,
    // x1 = 10, h = 1, h0 = 0 and h1 = 3 give 10 / 3 = 3.
    const int64_t num = (static_cast<int64_t>(x1) - x0) * (static_cast<int64_t>(h) - h0);
    return static_cast<int>(x0 + num / (static_cast<int64_t>(h1) - h0));
}
