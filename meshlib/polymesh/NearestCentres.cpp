#include "meshlib/polymesh/NearestCentres.h"

#include "platform/geometry/Tolerance.h"

#include <cfloat>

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
