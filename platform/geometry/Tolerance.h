// The one zero tolerance every real comparison of the scan model uses.
#pragma once

#include <cmath>

// The tolerance constant. A real counts as zero when |v| - EPS <= EPS, that is
// |v| <= 2e-5, and a exceeds b when a - b - EPS > EPS.
constexpr double EPS = 1e-5;

// True when v counts as zero.
inline bool TolIsZero(double v) {
    return std::fabs(v) - EPS <= EPS;
}

// True when a exceeds b by more than the tolerance.
inline bool TolGreater(double a, double b) {
    return a - b - EPS > EPS;
}

// True when a is below b by more than the tolerance.
inline bool TolLess(double a, double b) {
    return TolGreater(b, a);
}

// True when the difference of a and b counts as zero.
inline bool TolEqual(double a, double b) {
    return TolIsZero(a - b);
}

// True when a exceeds b or equals it by the tolerance.
inline bool TolGreaterOrEqual(double a, double b) {
    return TolGreater(a, b) || TolEqual(a, b);
}

// True when v lies strictly between the two bounds (in either order), by the tolerance.
inline bool TolStrictlyBetween(double v, double a, double b) {
    return (TolGreater(v, a) && TolLess(v, b)) || (TolGreater(v, b) && TolLess(v, a));
}
