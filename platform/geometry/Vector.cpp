// Point-in-polygon test of the vector helpers.
#include "platform/geometry/Vector.h"

template struct tagTVECTOR<float>;
template struct tagTVECTOR<double>;

namespace {

// True when p lies on the segment from a to b (in 3D), by the tolerance tests.
template <typename T>
bool LiesOnEdge(const tagTVECTOR<T>& p, const tagTVECTOR<T>& a, const tagTVECTOR<T>& b) {
    const tagTVECTOR<T> e = b - a;
    const tagTVECTOR<T> d = p - a;
    const tagTVECTOR<T> ue = e.Normalized();
    const tagTVECTOR<T> ud = d.Normalized();
    const bool sameLine = (ue * ud).Normalized().IsZero() || TolIsZero(ue.AngleTo(ud));
    if (!sameLine || !TolGreater(e.LengthExact(), d.LengthExact()) || !(ue == ud)) {
        return false;
    }
    const tagTVECTOR<T> toA = a - p;
    const tagTVECTOR<T> toB = b - p;
    if (!TolGreater(-toA.Normalized().DotExact(toB.Normalized()), 0.0)) {
        return false;
    }
    return (toA * toB).IsZero();
}

// Height of the plane through the first three points at p's x and y; p's own z
// when the plane is vertical or the points do not span a plane.
template <typename T> T PlaneHeightAt(const tagTVECTOR<T>* pts, const tagTVECTOR<T>& p) {
    const tagTVECTOR<T> e1 = (pts[1] - pts[0]).Normalized();
    const tagTVECTOR<T> e2 = (pts[2] - pts[0]).Normalized();
    const tagTVECTOR<T> nrm = (e1 * e2).Normalized();
    if (TolIsZero(nrm.z)) {
        return p.z;
    }
    return static_cast<T>((nrm.DotExact(pts[0]) - nrm.DotExact(p)) / nrm.z + p.z);
}

// Selects one coordinate of a vector: the crossing count runs along +x over y
// intervals, the second pass along +y over x intervals.
template <typename T> struct Axes {
    T tagTVECTOR<T>::*along;  // the ray's direction
    T tagTVECTOR<T>::*across; // the coordinate whose intervals are crossed
};

enum class Crossing { Counted, NotCounted, FlatEdgeAhead };

// One edge prev->cur of the crossing count for the ray from p along +along.
template <typename T>
Crossing CrossEdge(const tagTVECTOR<T>& p, const tagTVECTOR<T>& prev, const tagTVECTOR<T>& cur,
                   const tagTVECTOR<T>& next, Axes<T> ax) {
    const double pA = p.*ax.along, pC = p.*ax.across;
    const double prevA = prev.*ax.along, prevC = prev.*ax.across;
    const double curA = cur.*ax.along, curC = cur.*ax.across;
    if (!TolEqual(curC, prevC)) {
        const double crossAt = (pC - prevC) * (curA - prevA) / (curC - prevC) + prevA;
        if (TolStrictlyBetween(pC, prevC, curC) && TolGreaterOrEqual(crossAt, pA)) {
            return Crossing::Counted;
        }
        if (TolEqual(curC, pC) && TolGreaterOrEqual(curA, pA) &&
            TolStrictlyBetween(pC, prevC, next.*ax.across)) {
            return Crossing::Counted;
        }
        return Crossing::NotCounted;
    }
    if (TolEqual(prevC, pC) && TolGreater(prevA, pA) && TolGreater(curA, pA)) {
        return Crossing::FlatEdgeAhead;
    }
    return Crossing::NotCounted;
}

} // namespace

template <typename T> int tagTVECTOR<T>::InsidePolygon(const tagTVECTOR* pts, int n, T* pZ) const {
    // Fewer than three points enclose nothing (and the plane height needs three).
    if (pts == nullptr || n < 3) {
        return 0;
    }
    const tagTVECTOR& p = *this;
    const Axes<T> alongX{&tagTVECTOR::x, &tagTVECTOR::y};
    const Axes<T> alongY{&tagTVECTOR::y, &tagTVECTOR::x};

    bool inside = false;
    bool flat = false;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const tagTVECTOR& prev = pts[(i + n - 1) % n];
        const tagTVECTOR& cur = pts[i];
        const tagTVECTOR& next = pts[(i + 1) % n];
        if (TolEqual(p.x, cur.x) && TolEqual(p.y, cur.y)) {
            return 7;
        }
        if (p == prev || p == cur || LiesOnEdge(p, prev, cur)) {
            inside = true;
            break;
        }
        const Crossing crossing = CrossEdge(p, prev, cur, next, alongX);
        if (crossing == Crossing::Counted) {
            ++count;
        } else if (crossing == Crossing::FlatEdgeAhead) {
            flat = true;
            break;
        }
    }
    if (!inside && count % 2 == 0) {
        if (!flat) {
            return 0;
        }
        // The ray along +x ran along a horizontal edge: decide along +y instead.
        count = 0;
        for (int i = 0; i < n; ++i) {
            const tagTVECTOR& prev = pts[(i + n - 1) % n];
            if (CrossEdge(p, prev, pts[i], pts[(i + 1) % n], alongY) == Crossing::Counted) {
                ++count;
            }
        }
        if (count % 2 == 0) {
            return 0;
        }
    }
    if (pZ != nullptr) {
        *pZ = PlaneHeightAt(pts, p);
    }
    return 1;
}
