/*
 * Finds the face centre nearest a point from three coordinate arrays: Nearest first tries
 * ClearNearest's branch-free two-stream pass, and only when no centre is clearly ahead walks the
 * list in order with the tolerance.
 */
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
    const double px = p.x;
    const double py = p.y;
    const double pz = p.z;
    const double* pX = m_aX.data();
    const double* pY = m_aY.data();
    const double* pZ = m_aZ.data();
    tagNEAREST_TWO nearest;
    nearest.TakeRun(pX, pY, pZ, n, 0, px, py, pz);
    // With no centres both distances stay at CLEAR_LIMIT, so the gap is zero, the nearest is not
    // clear and the result is -1.
    return nearest.IsClear() ? static_cast<int>(nearest.nNearest) : -1;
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
