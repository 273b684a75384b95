// A list of face centres asked for the one nearest to a point.
//
// The centres are kept as three arrays of doubles so that the distances to
// all of them are worked out in one loop the compiler can vectorise. The choice among them follows
// the list order with the tolerance; when the nearest centre is ahead of all others by more than
// the tolerance the order does not matter, and ClearNearest finds it alone.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <vector>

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
    std::vector<double> m_aDistances; // work space of ClearNearest
};
