#include "meshlib/NearestCentres.h"

#include "model/vector/Tolerance.h"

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
