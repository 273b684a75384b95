// The zero test of the view engine: a value or length counts as non-zero when
// |v| - 0.00001 > 0.00001 (an effective tolerance of 0.00002).
#pragma once

#include "platform/geometry/Tolerance.h"

#include <cmath>

inline bool PassesZeroTest(double v) {
    return !TolIsZero(v);
}

// Small float-triple helpers used by the transform and the engine.
inline double Dot3(const float a[3], const float b[3]) {
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
           static_cast<double>(a[2]) * b[2];
}
inline double Length3(const float v[3]) {
    return std::sqrt(Dot3(v, v));
}
inline void Cross3(const float a[3], const float b[3], float out[3]) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
// Divides v by its length when the length passes the zero test; returns the length.
inline double Normalize3(float v[3]) {
    const double len = Length3(v);
    if (PassesZeroTest(len)) {
        for (int i = 0; i < 3; ++i) {
            v[i] = static_cast<float>(v[i] / len);
        }
    }
    return len;
}
inline void Set3(float out[3], float x, float y, float z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
inline void Copy3(float out[3], const float in[3]) {
    Set3(out, in[0], in[1], in[2]);
}
