// Three-component vectors in single and double precision, rotations about the
// coordinate axes and the point-in-polygon test shared by the scan objects, the
// driver libraries and the meshing library.
#pragma once

#include "platform/geometry/Tolerance.h"

#include <cmath>

// A 3D vector of three components and nothing else. Sums, products and square
// roots are evaluated in double precision and rounded to T when stored.
template <typename T> struct tagTVECTOR {
    T x{};
    T y{};
    T z{};

    tagTVECTOR() = default;
    tagTVECTOR(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

    tagTVECTOR& operator+=(const tagTVECTOR& v) {
        x = static_cast<T>(static_cast<double>(x) + v.x);
        y = static_cast<T>(static_cast<double>(y) + v.y);
        z = static_cast<T>(static_cast<double>(z) + v.z);
        return *this;
    }
    tagTVECTOR& operator-=(const tagTVECTOR& v) {
        x = static_cast<T>(static_cast<double>(x) - v.x);
        y = static_cast<T>(static_cast<double>(y) - v.y);
        z = static_cast<T>(static_cast<double>(z) - v.z);
        return *this;
    }
    tagTVECTOR operator-(const tagTVECTOR& v) const {
        tagTVECTOR r = *this;
        r -= v;
        return r;
    }
    tagTVECTOR operator+(const tagTVECTOR& v) const {
        tagTVECTOR r = *this;
        r += v;
        return r;
    }

    double LengthExact() const {
        const double dx = x, dy = y, dz = z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    T Length() const { return static_cast<T>(LengthExact()); }

    // Divides by the length unless the length counts as zero; a zero vector stays unchanged.
    void Normalize() {
        const double len = LengthExact();
        if (TolIsZero(len)) {
            return;
        }
        x = static_cast<T>(x / len);
        y = static_cast<T>(y / len);
        z = static_cast<T>(z / len);
    }
    tagTVECTOR Normalized() const {
        tagTVECTOR r = *this;
        r.Normalize();
        return r;
    }

    bool IsZero() const { return TolIsZero(x) && TolIsZero(y) && TolIsZero(z); }

    bool operator==(const tagTVECTOR& v) const {
        return TolEqual(x, v.x) && TolEqual(y, v.y) && TolEqual(z, v.z);
    }

    double DotExact(const tagTVECTOR& v) const {
        return static_cast<double>(x) * v.x + static_cast<double>(y) * v.y +
               static_cast<double>(z) * v.z;
    }
    T Dot(const tagTVECTOR& v) const { return static_cast<T>(DotExact(v)); }

    // out = this x v.
    void Cross(const tagTVECTOR& v, tagTVECTOR& out) const {
        const double cx = static_cast<double>(y) * v.z - static_cast<double>(v.y) * z;
        const double cy = static_cast<double>(v.x) * z - static_cast<double>(x) * v.z;
        const double cz = static_cast<double>(v.y) * x - static_cast<double>(v.x) * y;
        out = tagTVECTOR(static_cast<T>(cx), static_cast<T>(cy), static_cast<T>(cz));
    }
    tagTVECTOR operator*(const tagTVECTOR& v) const {
        tagTVECTOR r;
        Cross(v, r);
        return r;
    }

    // Angle to v in degrees: exactly 0, 90 or 180 where the cosine is 1, 0 or -1
    // by the tolerance; 0 when either vector has zero length.
    float AngleTo(const tagTVECTOR& v) const;

    // True when both directions are perpendicular by the tolerance.
    bool IsPerpendicular(const tagTVECTOR& v) const {
        return TolIsZero(std::fabs(Normalized().DotExact(v.Normalized())));
    }

    // This point against the polygon pts[0..n-1] seen from above: 7 on a vertex
    // (x and y), 1 inside or on an edge, 0 outside or fewer than 3 points. When
    // inside and pZ is given, *pZ is the height of the polygon's plane at this
    // point's x and y (this point's own z for a vertical plane).
    int InsidePolygon(const tagTVECTOR* pts, int n, T* pZ) const;
};

using VECTORF = tagTVECTOR<float>;
using VECTORD = tagTVECTOR<double>;

template <typename T> float tagTVECTOR<T>::AngleTo(const tagTVECTOR& v) const {
    const double p = LengthExact() * v.LengthExact();
    const float c = TolIsZero(p) ? 1.0f : static_cast<float>(DotExact(v) / p);
    if (TolGreater(c, 1.0) || TolEqual(c, 1.0)) {
        return 0.0f;
    }
    if (TolIsZero(c)) {
        return 90.0f;
    }
    if (TolGreater(-1.0, c) || TolIsZero(c + 1.0)) {
        return 180.0f;
    }
    return static_cast<float>(std::acos(static_cast<double>(c)) * 57.2957763671875);
}

// Rotations about the coordinate axes by a radians. The vector inout is rotated
// in place and then copied to out; out is returned.
template <typename T> tagTVECTOR<T>* RotateX(tagTVECTOR<T>* out, tagTVECTOR<T>* inout, float a) {
    const double c = std::cos(static_cast<double>(a)), s = std::sin(static_cast<double>(a));
    const double y = inout->y, z = inout->z;
    inout->y = static_cast<T>(y * c - z * s);
    inout->z = static_cast<T>(y * s + z * c);
    *out = *inout;
    return out;
}

template <typename T> tagTVECTOR<T>* RotateY(tagTVECTOR<T>* out, tagTVECTOR<T>* inout, float a) {
    const double c = std::cos(static_cast<double>(a)), s = std::sin(static_cast<double>(a));
    const double x = inout->x, z = inout->z;
    inout->x = static_cast<T>(x * c + z * s);
    inout->z = static_cast<T>(z * c - x * s);
    *out = *inout;
    return out;
}

template <typename T> tagTVECTOR<T>* RotateZ(tagTVECTOR<T>* out, tagTVECTOR<T>* inout, float a) {
    const double c = std::cos(static_cast<double>(a)), s = std::sin(static_cast<double>(a));
    const double x = inout->x, y = inout->y;
    inout->x = static_cast<T>(x * c - y * s);
    inout->y = static_cast<T>(x * s + y * c);
    *out = *inout;
    return out;
}

extern template struct tagTVECTOR<float>;
extern template struct tagTVECTOR<double>;
