/*
 * Converts scan points in place into space coordinates, in one form for the scan-area preview and
 * another for GetScanData. ToSpace first maps each point from the mode's axes (a rotary first or
 * second axis, or a turned planar surface), and the preview form then gets TurnUp. When the mode
 * has an A/C-axis unit, both forms end with one matrix that ACUnitMatrix builds per call. Matrices
 * are 4 x 4 and act on row vectors, so Multiply(a, b) applies a before b. Each step rounds every
 * coordinate it produces.
 */
#include "drivers/qrn/PreviewConversion.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/qrn/QRNRecords.h"

#include <cmath>

namespace {

// A quarter turn as the preview's frame was made with.
constexpr double kQuarterTurn = 1.5707963267500002;

struct Vec3 {
    double x, y, z;
};

double Radians(double degrees) {
    return degrees * CScanModeInfo::DEG_TO_RAD;
}

// numerator x resolution / divisor; 0 for a divisor of 0.
double Scaled(int resolution, int numerator, int divisor) {
    // Example: resolution 400, numerator 5, divisor 2 gives 1000.0.
    return divisor != 0 ? static_cast<double>(resolution) * numerator / divisor : 0.0;
}

// degrees of steps on an axis of stepsPerTurn steps; 0 for an axis without.
double Degrees(double steps, int stepsPerTurn) {
    return stepsPerTurn != 0 ? steps * 360.0 / stepsPerTurn : 0.0;
}

QRNMatrix Identity() {
    QRNMatrix m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0;
    return m;
}

QRNMatrix Multiply(const QRNMatrix& a, const QRNMatrix& b) {
    QRNMatrix m{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k)
                m[r][c] += a[r][k] * b[k][c];
        }
    }
    return m;
}

QRNMatrix Translation(const Vec3& v) {
    QRNMatrix m = Identity();
    // The translation sits in the bottom row because points enter as (x, y, z, 1) rows.
    m[3][0] = v.x;
    m[3][1] = v.y;
    m[3][2] = v.z;
    return m;
}

QRNMatrix RotationX(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    QRNMatrix m = Identity();
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return m;
}

QRNMatrix RotationZ(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    QRNMatrix m = Identity();
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}

// A point through the matrix, rounded.
void Transform(int32_t& x, int32_t& y, int32_t& z, const QRNMatrix& m) {
    const double in[4] = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z),
                          1.0};
    // The input's fourth value of 1 adds the bottom row's translation, and the matrix's fourth
    // column is not read.
    double out[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 4; ++r)
            out[c] += in[r] * m[r][c];
    }
    x = RoundHalfAway(out[0]);
    y = RoundHalfAway(out[1]);
    z = RoundHalfAway(out[2]);
}

// The 90-degree turn about x, each coordinate rounded.
void TurnUp(int32_t& y, int32_t& z) {
    const double c = std::cos(kQuarterTurn), s = std::sin(kQuarterTurn);
    // Example: y 0, z 100 becomes y about -100 and z about 0, each then rounded.
    const double ny = y * c - z * s;
    const double nz = y * s + z * c;
    y = RoundHalfAway(ny);
    z = RoundHalfAway(nz);
}

// The turntable angle of a planar surface, cos and sin in single precision.
void SurfaceTurn(const tagSCANMODEINFO& mode, const tagSCAN_AREA* area, double sign, float& c,
                 float& s) {
    // Without an area the surface angle is 0, so cos 1 and sin 0 leave the point as it is.
    const int index = area != nullptr ? area->nSurfaceAngle : 0;
    const double theta = Radians(sign * Degrees(index, mode.AxisRotReso));
    c = static_cast<float>(std::cos(theta));
    s = static_cast<float>(std::sin(theta));
}

// A point of a rotary or planar mode in space: for the preview in the frame
// before its 90-degree turn (the turntable turning the other way), else as
// GetScanData gives it.
void ToSpace(int32_t& x, int32_t& y, int32_t& z, const tagSCANMODEINFO& mode,
             const tagSCAN_AREA* area, bool preview) {
    if (mode.CoordSys[0] == ROTARY) {
        // x holds the angle in steps of Resolution[0] and z holds the radius. Example:
        // Resolution[0] 3600, x 900, z 100 gives t of 90 degrees, a 100 and b about 0.
        const double t = Radians(Degrees(x, mode.Resolution[0]));
        const int32_t a = RoundHalfAway(z * std::sin(t));
        // Only the cosine term changes sign between the two forms.
        const int32_t b = RoundHalfAway((preview ? z : -z) * std::cos(t));
        if (preview) {
            x = a, z = b; // (z sin t, y, z cos t)
        } else {
            const int32_t height = y;
            // The GetScanData form moves the height into z and the cosine term into y.
            x = a, y = b, z = height; // (z sin t, -z cos t, y)
        }
    } else if (mode.CoordSys[1] == ROTARY) {
        // Rotary second axis: y is the angle in steps of Resolution[1], and x is kept.
        const double t = Radians(Degrees(y, mode.Resolution[1]));
        const int32_t c = RoundHalfAway((preview ? z : -z) * std::cos(t));
        const int32_t s = RoundHalfAway(z * std::sin(t));
        y = c, z = s;
    } else if (mode.CoordSys[0] == PLANAR) {
        float c, s;
        // The preview turns the surface by the opposite angle.
        SurfaceTurn(mode, area, preview ? -1.0 : 1.0, c, s);
        // Products are taken in double from the single-precision cosine and sine.
        const int32_t nx = RoundHalfAway(static_cast<double>(x) * c - static_cast<double>(z) * s);
        const int32_t nz = RoundHalfAway(static_cast<double>(x) * s + static_cast<double>(z) * c);
        if (preview) {
            x = nx, z = nz;
        } else {
            const int32_t height = y;
            x = nx, y = nz, z = height;
        }
    }
}

} // namespace

// The point is moved by minus the A centre, turned about x by A, moved between the two centres,
// turned about z by C, and finally moved by the C centre. The preview form negates both angles,
// reverses the step between centres and always includes both rotations. The other form skips a
// rotation whose angle is 0.
QRNMatrix ACUnitMatrix(const tagSCANMODEINFO& mode, int aAngle, int cAngle, bool exForm) {
    const int* ac = mode.ACUnit;
    const int* r = mode.Resolution;
    // Each centre coordinate is the axis's resolution times the value over its divisor, or 0 when
    // the divisor is 0.
    const Vec3 v1 = {Scaled(r[0], ac[AC_A_CENTRE], ac[AC_A_CENTRE_DIVISOR]),
                     Scaled(r[1], ac[AC_A_CENTRE + 1], ac[AC_A_CENTRE_DIVISOR + 1]),
                     Scaled(r[2], ac[AC_A_CENTRE + 2], ac[AC_A_CENTRE_DIVISOR + 2])};
    const Vec3 v2 = {Scaled(r[0], ac[AC_C_CENTRE], ac[AC_C_CENTRE_DIVISOR]),
                     Scaled(r[1], ac[AC_C_CENTRE + 1], ac[AC_C_CENTRE_DIVISOR + 1]),
                     Scaled(r[2], ac[AC_C_CENTRE + 2], ac[AC_C_CENTRE_DIVISOR + 2])};
    // Angles in steps become degrees by the unit's steps per turn, or 0 when that is 0.
    const double a = Degrees(aAngle, ac[AC_A_STEPS_PER_TURN]);
    const double c = Degrees(cAngle, ac[AC_C_STEPS_PER_TURN]);
    QRNMatrix m = Translation({-v1.x, -v1.y, -v1.z});
    if (exForm) {
        m = Multiply(m, RotationX(-a));
        m = Multiply(m, Translation({v2.x - v1.x, v2.y - v1.y, v2.z - v1.z}));
        m = Multiply(m, RotationZ(-c));
    } else {
        if (aAngle != 0)
            m = Multiply(m, RotationX(a));
        m = Multiply(m, Translation({v1.x - v2.x, v1.y - v2.y, v1.z - v2.z}));
        if (cAngle != 0)
            m = Multiply(m, RotationZ(c));
    }
    return Multiply(m, Translation(v2));
}

void ConvertPreviewPoints(tagSCAN_POINT* points, int count, const tagSCANMODEINFO& mode,
                          const tagSCAN_AREA* area) {
    const bool ac = HasACUnit(mode);
    int32_t a = 0, c = 0;
    GetAreaACAngles(area, a, c);
    // One matrix per call, since every point shares the area's A and C angles.
    const QRNMatrix matrix = ac ? ACUnitMatrix(mode, a, c, true) : Identity();
    for (int i = 0; i < count; ++i) {
        tagSCAN_POINT& p = points[i];
        ToSpace(p.x, p.y, p.z, mode, area, true);
        // The turn comes before the matrix, so the A/C correction acts in the turned frame.
        TurnUp(p.y, p.z);
        if (ac)
            Transform(p.x, p.y, p.z, matrix);
    }
}

void ConvertScanDataPoints(tagPOINT3D* points, int count, const tagSCANMODEINFO& mode,
                           const tagSCAN_AREA* area) {
    const bool ac = HasACUnit(mode);
    int32_t a = 0, c = 0;
    GetAreaACAngles(area, a, c);
    const QRNMatrix matrix = ac ? ACUnitMatrix(mode, a, c, false) : Identity();
    for (int i = 0; i < count; ++i) {
        tagPOINT3D& p = points[i];
        ToSpace(p.x, p.y, p.z, mode, area, false);
        if (ac)
            Transform(p.x, p.y, p.z, matrix);
    }
}

void PreviewResolution(const tagSCANMODEINFO& mode, int out[3]) {
    const int* r = mode.Resolution;
    // Rotary first axis: x and y both carry the radius axis's resolution.
    if (mode.CoordSys[0] == ROTARY) {
        out[0] = r[2], out[1] = r[2], out[2] = r[1];
    } else if (mode.CoordSys[1] == ROTARY) {
        out[0] = r[0], out[1] = r[2], out[2] = r[2];
    } else {
        out[0] = r[0], out[1] = r[2], out[2] = r[1];
    }
}
