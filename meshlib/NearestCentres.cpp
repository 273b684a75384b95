#include "meshlib/NearestCentres.h"

#include "model/vector/Tolerance.h"

#include <cfloat>

namespace {
// The walk takes a later centre only when nearer by more than 2e-5: a
// nearest centre ahead of all others by more than this margin is its answer.
constexpr double CLEAR_MARGIN = 3e-5;
// Distances from here up are left to the walk (which starts at FLT_MAX).
constexpr double CLEAR_LIMIT = 1e30;

double SquaredDistance(double x, double y, double z, double px, double py, double pz) {
    const double dx = x - px;
    const double dy = y - py;
    const double dz = z - pz;
    return dx * dx + dy * dy + dz * dz;
}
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

void CNearestCentres::AddRun(const double* pX, const double* pY, const double* pZ, std::size_t n) {
    // Runs are short: copied in a plain loop rather than through memmove.
    const std::size_t nAt = m_aX.size();
    m_aX.resize(nAt + n);
    m_aY.resize(nAt + n);
    m_aZ.resize(nAt + n);
    for (std::size_t i = 0; i < n; ++i) {
        m_aX[nAt + i] = pX[i];
        m_aY[nAt + i] = pY[i];
        m_aZ[nAt + i] = pZ[i];
    }
}

int CNearestCentres::ClearNearest(const tagMESH_POINT& p) {
    const std::size_t n = m_aX.size();
    m_aDistances.resize(n);
    const double px = p.x;
    const double py = p.y;
    const double pz = p.z;
    const double* pX = m_aX.data();
    const double* pY = m_aY.data();
    const double* pZ = m_aZ.data();
    double* pDistances = m_aDistances.data();
    // Apart from the comparisons below: one loop the compiler can vectorise.
    for (std::size_t i = 0; i < n; ++i)
        pDistances[i] = SquaredDistance(pX[i], pY[i], pZ[i], px, py, pz);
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
    return dNext - dNearest > CLEAR_MARGIN ? static_cast<int>(nNearest) : -1;
}

int CNearestCentres::Nearest(const tagMESH_POINT& p) {
    if (const int nClear = ClearNearest(p); nClear >= 0)
        return nClear;
    double dBest = FLT_MAX;
    int nBest = -1;
    for (std::size_t i = 0; i < m_aX.size(); ++i) {
        const double d = SquaredDistance(m_aX[i], m_aY[i], m_aZ[i], p.x, p.y, p.z);
        if (TolGreater(dBest, d)) {
            dBest = d;
            nBest = static_cast<int>(i);
        }
    }
    return nBest;
}
