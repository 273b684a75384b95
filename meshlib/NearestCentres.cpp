#include "meshlib/NearestCentres.h"

#include "model/vector/Tolerance.h"

#include <cfloat>

namespace {
// The walk takes a later centre only when nearer by more than 2e-5: a
// nearest centre ahead of all others by more than this margin is its answer.
constexpr double CLEAR_MARGIN = 3e-5;
// Distances from here up are left to the walk (which starts at FLT_MAX).
constexpr double CLEAR_LIMIT = 1e30;
} // namespace

void CNearestCentres::Clear() {
    m_aX.clear();
    m_aY.clear();
    m_aZ.clear();
}

void CNearestCentres::Add(const VECTORF& centre) {
    m_aX.push_back(centre.x);
    m_aY.push_back(centre.y);
    m_aZ.push_back(centre.z);
}

int CNearestCentres::Nearest(const tagMESH_POINT& p) {
    const std::size_t n = m_aX.size();
    m_aDistances.resize(n);
    const double px = p.x;
    const double py = p.y;
    const double pz = p.z;
    const double* pX = m_aX.data();
    const double* pY = m_aY.data();
    const double* pZ = m_aZ.data();
    double* pDistances = m_aDistances.data();
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = pX[i] - px;
        const double dy = pY[i] - py;
        const double dz = pZ[i] - pz;
        pDistances[i] = dx * dx + dy * dy + dz * dz;
    }
    // The nearest centre and the distance of the next nearest: when the
    // nearest is alone by more than the tolerance, the tolerant walk below
    // would end on it.
    double dNearest = CLEAR_LIMIT;
    double dNext = CLEAR_LIMIT;
    std::size_t nNearest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = pDistances[i];
        if (d < dNearest) {
            dNext = dNearest;
            dNearest = d;
            nNearest = i;
        } else if (d < dNext) {
            dNext = d;
        }
    }
    if (dNext - dNearest > CLEAR_MARGIN)
        return static_cast<int>(nNearest);
    double dBest = FLT_MAX;
    int nBest = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (TolGreater(dBest, pDistances[i])) {
            dBest = pDistances[i];
            nBest = static_cast<int>(i);
        }
    }
    return nBest;
}
