// A list of face centres asked for the one nearest to a point.
//
// The centres are kept as three arrays of doubles, read in one pass per
// point. The choice among them follows the list order with the tolerance;
// when the nearest centre is ahead of all others by more than the tolerance
// the order does not matter, and ClearNearest finds it alone, taking the
// centres in two interleaved streams without branches.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nearest_select {
// a < b ? a : b and a > b ? a : b, as one instruction each where the
// processor has one (the compiler would branch on the comparison).
inline double LessOr(double a, double b) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
    return a < b ? a : b;
#endif
}
inline double GreaterOr(double a, double b) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
    return a > b ? a : b;
#endif
}
} // namespace nearest_select

class CNearestCentres {
public:
    // The tolerant walk takes a later centre only when nearer by more than
    // 2e-5: a nearest centre ahead of all others by more than this margin is
    // its answer.
    static constexpr double CLEAR_MARGIN = 3e-5;
    // Distances from here up are left to the walk (which starts at FLT_MAX).
    static constexpr double CLEAR_LIMIT = 1e30;
    // The squared distance every nearest-centre search of the library measures.
    static double SquaredDistance(double x, double y, double z, double px, double py, double pz) {
        const double dx = x - px;
        const double dy = y - py;
        const double dz = z - pz;
        return dx * dx + dy * dy + dz * dz;
    }

    // The nearest and the next nearest distance of a stream of candidates
    // and where the nearest came. A later candidate as near as the nearest
    // so far becomes the next; distances that are not numbers are passed over.
    struct tagNEAREST_TWO {
        double dNearest = CLEAR_LIMIT;
        double dNext = CLEAR_LIMIT; // never below dNearest
        std::size_t nNearest = 0;

        // Free of branches (single minimum and maximum instructions, one
        // conditional move): which candidate comes nearest is not predictable.
        void Take(double d, std::size_t i) {
            nNearest = d < dNearest ? i : nNearest;
            // Nearer: the nearest so far becomes the next; otherwise d
            // replaces the next when below it.
            dNext = nearest_select::LessOr(nearest_select::GreaterOr(dNearest, d), dNext);
            dNearest = nearest_select::LessOr(d, dNearest);
        }
        // Takes the centres (pX[i], pY[i], pZ[i]), i < n, as candidates
        // nFirst + i. Even and odd ones go to two separate streams joined at
        // the end, so that the work on one does not wait for the other; the
        // nearest and next distances are those of one stream all along, and
        // so is the nearest candidate whenever the nearest is clear.
        void TakeRun(const double* pX, const double* pY, const double* pZ, std::size_t n,
                     std::size_t nFirst, double px, double py, double pz) {
            tagNEAREST_TWO odd;
            std::size_t i = 0;
            for (; i + 1 < n; i += 2) {
                Take(SquaredDistance(pX[i], pY[i], pZ[i], px, py, pz), nFirst + i);
                odd.Take(SquaredDistance(pX[i + 1], pY[i + 1], pZ[i + 1], px, py, pz),
                         nFirst + i + 1);
            }
            if (i < n)
                Take(SquaredDistance(pX[i], pY[i], pZ[i], px, py, pz), nFirst + i);
            Join(odd);
        }
        // Joins the candidates of another stream to these: the nearest of
        // both, and the second smallest of the four distances as the next.
        void Join(const tagNEAREST_TWO& other) {
            nNearest = other.dNearest < dNearest ? other.nNearest : nNearest;
            using nearest_select::GreaterOr;
            using nearest_select::LessOr;
            dNext = LessOr(GreaterOr(dNearest, other.dNearest), LessOr(dNext, other.dNext));
            dNearest = LessOr(other.dNearest, dNearest);
        }
        // True when the nearest is ahead of every other by more than the tolerance.
        bool IsClear() const { return dNext - dNearest > CLEAR_MARGIN; }
    };

    void Clear();
    void Add(const VECTORF& centre);
    std::size_t Count() const { return m_aX.size(); }
    // Index of the nearest centre by squared distance (worked out in
    // double); a later centre wins only when nearer by more than the
    // tolerance. -1 when there are no centres.
    int Nearest(const tagMESH_POINT& p);
    // Index of the nearest centre when every other centre is farther by
    // more than the tolerance (then it is Nearest's answer whatever the
    // order of the list); -1 otherwise.
    int ClearNearest(const tagMESH_POINT& p);

private:
    std::vector<double> m_aX;
    std::vector<double> m_aY;
    std::vector<double> m_aZ;
};
