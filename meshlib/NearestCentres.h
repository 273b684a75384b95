// A list of face centres asked for the one nearest to a point.
//
// The centres are kept as three arrays of doubles so that the distances to
// all of them are worked out in one loop the compiler can vectorise. The choice among them follows
// the list order with the tolerance; when the nearest centre is ahead of all others by more than
// the tolerance the order does not matter, and ClearNearest finds it alone.
#pragma once

#include "meshlib/MeshPoint.h"
#include "model/vector/Vector.h"

#include <cstddef>
#include <vector>

class CNearestCentres {
public:
    void Clear();
    void Add(const VECTORF& centre);
    // Appends n centres given as coordinate arrays.
    void AddRun(const double* pX, const double* pY, const double* pZ, std::size_t n);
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
