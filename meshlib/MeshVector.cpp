#include "meshlib/MeshVector.h"

#include <cmath>

tagMESH_VECTOR& tagMESH_VECTOR::operator+=(const tagMESH_VECTOR& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

tagMESH_VECTOR& tagMESH_VECTOR::operator-=(const tagMESH_VECTOR& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

float tagMESH_VECTOR::Length() const {
    // Squares are summed in double, so components too large to square in float still give a finite
    // length.
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                        static_cast<double>(z) * z));
}

void tagMESH_VECTOR::Normalize() {
    const double len = Length();
    // A length of at most 2e-5 leaves the vector as it is; (0.00001, 0, 0) is not scaled up.
    if (meshtol::IsZero(len))
        return;
    x = static_cast<float>(x / len);
    y = static_cast<float>(y / len);
    z = static_cast<float>(z / len);
}

bool tagMESH_VECTOR::IsZero() const {
    return meshtol::IsZero(x) && meshtol::IsZero(y) && meshtol::IsZero(z);
}

double tagMESH_VECTOR::Dot(const tagMESH_VECTOR& v) const {
    return static_cast<double>(x) * v.x + static_cast<double>(y) * v.y +
           static_cast<double>(z) * v.z;
}

tagMESH_VECTOR tagMESH_VECTOR::Cross(const tagMESH_VECTOR& v) const {
    return {static_cast<float>(static_cast<double>(y) * v.z - static_cast<double>(v.y) * z),
            static_cast<float>(static_cast<double>(v.x) * z - static_cast<double>(x) * v.z),
            static_cast<float>(static_cast<double>(v.y) * x - static_cast<double>(v.x) * y)};
}

float tagMESH_VECTOR::AngleTo(const tagMESH_VECTOR& v) const {
    const double p = static_cast<double>(Length()) * v.Length();
    // A zero length product, from either vector being zero, counts as cosine 1 and gives 0
    // degrees.
    const float c = meshtol::IsZero(p) ? 1.0f : static_cast<float>(Dot(v) / p);
    // Snapping keeps acos within its domain when rounding pushes c just past 1 or -1.
    if (meshtol::IsGreater(c, 1.0) || meshtol::IsZero(c - 1.0))
        return 0.0f;
    if (meshtol::IsZero(c))
        return 90.0f;
    if (meshtol::IsGreater(-1.0, c) || meshtol::IsZero(c + 1.0))
        return 180.0f;
    // Radians to degrees; c = 0.5 gives about 60.
    return static_cast<float>(std::acos(static_cast<double>(c)) * 57.2957763671875);
}

bool tagMESH_VECTOR::IsSamePlace(const tagMESH_VECTOR& v) const {
    return meshtol::IsZero(static_cast<double>(x) - v.x) &&
           meshtol::IsZero(static_cast<double>(y) - v.y) &&
           meshtol::IsZero(static_cast<double>(z) - v.z);
}

tagMESH_VECTOR operator+(tagMESH_VECTOR a, const tagMESH_VECTOR& b) {
    return a += b;
}

// Arithmetic and tolerance tests of tagMESH_VECTOR: products and square roots are worked out in
// double and rounded back to float, and every zero, equality and angle test goes through meshtol,
// so a length, component or difference up to 2e-5 counts as zero.
tagMESH_VECTOR operator-(tagMESH_VECTOR a, const tagMESH_VECTOR& b) {
    return a -= b;
}

tagMESH_VECTOR operator*(const tagMESH_VECTOR& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

tagMESH_VECTOR Unit(tagMESH_VECTOR v) {
    v.Normalize();
    return v;
}
