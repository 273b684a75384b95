// The surface hit of a radial ray, object by object.
#include "app/selection/RotarySurfaceHit.h"

#include "app/selection/RotaryRawGrid.h"
#include "model/objects/ObjComplex.h"
#include "model/scan/StepConversion.h"

#include <cmath>

namespace {

constexpr double ZERO_TOLERANCE = 0.00001;

// A value counts as non-zero only when its magnitude exceeds twice the tolerance, that is 0.00002.
bool IsNonZero(double v) {
    return std::fabs(v) - ZERO_TOLERANCE > ZERO_TOLERANCE;
}

struct Vec {
    double x, y, z;
};

Vec Sub(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool Normalise(Vec& v) {
    const double length = std::sqrt(Dot(v, v));
    if (!IsNonZero(length)) {
        return false;
    }
    v = {v.x / length, v.y / length, v.z / length};
    return true;
}

Vec VecOf(const RawStep& raw) {
    return {raw[0], raw[1], raw[2]};
}

} // namespace

BOOL HitObjectSurface(C3DObject& object, const tagSCANMODEINFO& mode, const int from[3],
                      const int to[3], int hit[3], const float* objRot) {
    const CRotaryRawGrid grid(object, mode, objRot);
    const Vec p{static_cast<double>(from[0]), static_cast<double>(from[1]),
                static_cast<double>(from[2])};
    const Vec t{static_cast<double>(to[0]), static_cast<double>(to[1]), static_cast<double>(to[2])};
    // The cell is chosen by the target's height and angle, not the start's, so the target must lie
    // over the object's grid.
    const int r = grid.FindRowPair(t.y);
    if (r < 0) {
        return FALSE;
    }
    const int j = grid.FindColumnOrStraddle(r, t.x);
    if (j < 0) {
        return FALSE;
    }
    const int n = grid.Columns(r);
    // j is at least 1, so j - 1 is a column, and j % n wraps the last pair to column 0; the
    // triangle is the cell's lower edge plus the upper row's corner at j % n.
    const Vec v0 = VecOf(grid.Raw(r, j - 1));
    const Vec v1 = VecOf(grid.Raw(r, j % n));
    const Vec v2 = VecOf(grid.Raw(r + 1, j % n));
    // Cross product of two triangle edges; collinear corners give a zero normal, which fails
    // Normalise below, as does from equal to to.
    Vec normal = Cross(Sub(v1, v0), Sub(v2, v1));
    Vec direction = Sub(t, p);
    if (!Normalise(normal) || !Normalise(direction)) {
        return FALSE;
    }
    const double facing = Dot(normal, direction);
    // A ray parallel to the triangle's plane never meets it.
    if (!IsNonZero(facing)) {
        return FALSE;
    }
    // Ray and plane meeting: with unit normal n and unit direction d, along = n·(v0 - p) / n·d is
    // the distance from p to the plane along the ray, in raw steps.
    const double along = -(Dot(normal, p) - Dot(normal, v0)) / facing;
    const Vec point{p.x + along * direction.x, p.y + along * direction.y,
                    p.z + along * direction.z};
    // For converted objects a meeting point with a negative radius or one beyond the target's
    // radius is no hit; objects of own steps skip this test.
    if (!grid.OwnSteps() && (point.z < 0 || point.z > t.z)) {
        return FALSE;
    }
    hit[0] = TruncateToStep(point.x);
    hit[1] = TruncateToStep(point.y);
    hit[2] = TruncateToStep(point.z);
    return TRUE;
}

BOOL HitScannedSurface(C3DObjComplex& objects, const tagSCANMODEINFO& mode, const int from[3],
                       const int to[3], int hit[3]) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        C3DObject* object = objects.GetAt(i);
        // The first object that reports a hit ends the search, so later objects are not tested;
        // each call builds its own grid for its object.
        if (object != nullptr &&
            HitObjectSurface(*object, mode, from, to, hit, ObjectRotationOf(&objects))) {
            return TRUE;
        }
    }
    return FALSE;
}
