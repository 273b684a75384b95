// Single-precision 3D vector of the meshing library and the tolerance rules
// every geometric test of the library uses.
//
// A scalar counts as zero when |v| - 0.00001 <= 0.00001; a vector when all
// three components do. Angles are in degrees and snap to 0, 90 or 180 when the
// cosine lies within the tolerance of 1, 0 or -1.
#pragma once

namespace meshtol {
constexpr double EPS = 0.00001;
inline bool IsZero(double v) {
    return (v < 0 ? -v : v) - EPS <= EPS;
}
// a exceeds b by more than the tolerance.
inline bool IsGreater(double a, double b) {
    return a - b - EPS > EPS;
}
} // namespace meshtol

struct tagMESH_VECTOR {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    tagMESH_VECTOR() = default;
    tagMESH_VECTOR(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

    tagMESH_VECTOR& operator+=(const tagMESH_VECTOR& v);
    tagMESH_VECTOR& operator-=(const tagMESH_VECTOR& v);
    float Length() const;
    // Divides by the length unless the length is zero by the tolerance.
    void Normalize();
    bool IsZero() const;
    double Dot(const tagMESH_VECTOR& v) const;
    // this x v.
    tagMESH_VECTOR Cross(const tagMESH_VECTOR& v) const;
    // Angle between this and v in degrees, snapped to 0, 90 and 180.
    float AngleTo(const tagMESH_VECTOR& v) const;
    // Component-wise equality within the tolerance.
    bool IsSamePlace(const tagMESH_VECTOR& v) const;
};

tagMESH_VECTOR operator+(tagMESH_VECTOR a, const tagMESH_VECTOR& b);
tagMESH_VECTOR operator-(tagMESH_VECTOR a, const tagMESH_VECTOR& b);
tagMESH_VECTOR operator*(const tagMESH_VECTOR& a, float s);
// The vector divided by its length, or unchanged when its length is zero.
tagMESH_VECTOR Unit(tagMESH_VECTOR v);
