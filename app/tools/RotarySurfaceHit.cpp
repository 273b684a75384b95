// The surface hit of a radial ray, object by object.
#include "app/tools/RotarySurfaceHit.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "model/ObjComplex.h"
#include "model/StepConversion.h"

#include <cmath>

namespace {

constexpr double ZERO_TOLERANCE = 0.00001;

// A value counts as non-zero only when its magnitude exceeds twice the tolerance, 0.00002, so
// 0.000015 is treated as zero.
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
// Leaves v unchanged and returns false when its length is effectively zero, so the caller refuses
// a degenerate cell or a ray whose ends are equal.
bool Normalise(Vec& v) {
    const double length = std::sqrt(Dot(v, v));
    if (!IsNonZero(length)) {
        return false;
    }
    v = {v.x / length, v.y / length, v.z / length};
    return true;
}

// The object's grid seen in the mode's raw steps.
class RawGrid {
public:
    // Vertices already hold raw steps when the object's first coordinate system is
    // circumferential; otherwise each Raw call converts their world coordinates through the mode.
    // The grid holds references, so the object and the mode must outlive it.
    RawGrid(C3DObject& object, const tagSCANMODEINFO& mode)
        : m_object(object), m_mode(mode),
          m_bOwnSteps(object.m_header.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {}

    int Rows() const { return static_cast<int>(m_object.m_grid.GetSize()); }
    int Columns(int r) const { return static_cast<int>(m_object.m_grid[r]->GetSize()); }
    // Only the column is bounds-checked; r must be an existing row.
    bool IsValid(int r, int c) const {
        return c < Columns(r) && m_object.m_grid[r]->GetAt(c).IsValid();
    }
    Vec Raw(int r, int c) const {
        const CVertex& v = m_object.m_grid[r]->GetAt(c);
        if (m_bOwnSteps) {
            return {static_cast<double>(v.m_ptRaw.x), static_cast<double>(v.m_ptRaw.y),
                    static_cast<double>(v.m_ptRaw.z)};
        }
        const float world[3] = {v.m_vWorld.x, v.m_vWorld.y, v.m_vWorld.z};
        int raw[3] = {};
        RotaryWorldToRaw(m_mode, world, raw);
        return {static_cast<double>(raw[0]), static_cast<double>(raw[1]),
                static_cast<double>(raw[2])};
    }
    bool OwnSteps() const { return m_bOwnSteps; }

private:
    C3DObject& m_object;
    const tagSCANMODEINFO& m_mode;
    bool m_bOwnSteps;
};

// The first pair of consecutive rows whose first vertices' heights bracket h.
int FindRowPair(const RawGrid& grid, double h) {
    // Rows must ascend in height for a bracket to be found, and the bounds are inclusive: with
    // first-vertex heights 10, 20 and 30, a height of 20 gives row 0 and 25 gives row 1.
    for (int r = 0; r + 1 < grid.Rows(); ++r) {
        if (grid.Columns(r) == 0 || grid.Columns(r + 1) == 0) {
            continue;
        }
        if (grid.Raw(r, 0).y <= h && h <= grid.Raw(r + 1, 0).y) {
            return r;
        }
    }
    return -1;
}

// The first column j (1..n) whose pair (j - 1, j mod n) is valid in both rows
// and brackets the angle; an angle 0 at the wrapped column counts as a full
// revolution. With bStraddle a pair running through the end of the
// revolution brackets too.
int FindColumn(const RawGrid& grid, int r, double angle, double revolution, bool bStraddle) {
    // n is non-zero here because FindRowPair skips empty rows. Example: angles 0, 90, 180, 270,
    // revolution 360, angle 300: the pair (3, 0) becomes 270..360 and j is 4.
    const int n = grid.Columns(r);
    for (int j = 1; j <= n; ++j) {
        const int a = j - 1;
        const int b = j % n;
        if (!grid.IsValid(r, a) || !grid.IsValid(r, b) || !grid.IsValid(r + 1, a) ||
            !grid.IsValid(r + 1, b)) {
            continue;
        }
        const double first = grid.Raw(r, a).x;
        double second = grid.Raw(r, b).x;
        if (b == 0 && second == 0) {
            second = revolution;
        }
        bool brackets = first <= angle && angle <= second;
        // A pair that crosses the end, such as 350 then 10 with revolution 360, brackets 355
        // through the first test and 5 through the second.
        if (!brackets && bStraddle && second < first) {
            brackets = (angle >= first && angle <= second + revolution) ||
                       (angle >= first - revolution && angle <= second);
        }
        if (brackets) {
            return j;
        }
    }
    return -1;
}

} // namespace

BOOL HitObjectSurface(C3DObject& object, const tagSCANMODEINFO& mode, const int from[3],
                      const int to[3], int hit[3]) {
    RefreshWorkCoordSys(object.m_header);
    const RawGrid grid(object, mode);
    const Vec p{static_cast<double>(from[0]), static_cast<double>(from[1]),
                static_cast<double>(from[2])};
    const Vec t{static_cast<double>(to[0]), static_cast<double>(to[1]), static_cast<double>(to[2])};
    // The cell is chosen by the target's height and angle, not by where the ray meets the grid.
    const int r = FindRowPair(grid, t.y);
    if (r < 0) {
        return FALSE;
    }
    const double revolution = mode.HardClip[3];
    // Straddling pairs are tried only for grids converted from world coordinates, and only after
    // the plain search fails.
    int j = FindColumn(grid, r, t.x, revolution, false);
    if (j < 0 && !grid.OwnSteps()) {
        j = FindColumn(grid, r, t.x, revolution, true);
    }
    if (j < 0) {
        return FALSE;
    }
    const int n = grid.Columns(r);
    // Three corners of the cell fix the plane, two on row r and one on row r + 1; the fourth
    // corner is ignored.
    const Vec v0 = grid.Raw(r, j - 1);
    const Vec v1 = grid.Raw(r, j % n);
    const Vec v2 = grid.Raw(r + 1, j % n);
    Vec normal = Cross(Sub(v1, v0), Sub(v2, v1));
    Vec direction = Sub(t, p);
    if (!Normalise(normal) || !Normalise(direction)) {
        return FALSE;
    }
    const double facing = Dot(normal, direction);
    if (!IsNonZero(facing)) {
        return FALSE;
    }
    // The distance from p to the plane along the unit direction, in raw steps; it is negative when
    // the plane lies behind p.
    const double along = -(Dot(normal, p) - Dot(normal, v0)) / facing;
    const Vec point{p.x + along * direction.x, p.y + along * direction.y,
                    p.z + along * direction.z};
    // For converted grids the hit must also lie between z 0 and the target's z.
    if (!grid.OwnSteps() && (point.z < 0 || point.z > t.z)) {
        return FALSE;
    }
    hit[0] = TruncateToStep(point.x);
    hit[1] = TruncateToStep(point.y);
    hit[2] = TruncateToStep(point.z);
    return TRUE;
}

// HitObjectSurface writes hit only when it succeeds, so objects that miss leave it untouched and
// the first object hit, in container order, decides the result.
BOOL HitScannedSurface(C3DObjComplex& objects, const tagSCANMODEINFO& mode, const int from[3],
                       const int to[3], int hit[3]) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        C3DObject* object = objects.GetAt(i);
        if (object != nullptr && HitObjectSurface(*object, mode, from, to, hit)) {
            return TRUE;
        }
    }
    return FALSE;
}
