// A list of face centres asked for the one nearest to a point.
//
// The centres are kept as three arrays of doubles so that the distances to
// all of them are worked out in one loop the compiler can vectorise; the
// choice among them then follows the list order with the tolerance.
#pragma once

#include "meshlib/MeshPoint.h"
#include "model/vector/Vector.h"

#include <cstddef>
#include <vector>

class CNearestCentres {
public:
    void Clear();
    void Add(const VECTORF& centre);
    std::size_t Count() const { return m_aX.size(); }
    // Index of the nearest centre by squared distance (worked out in
    // double); a later centre wins only when nearer by more than the
    // tolerance. -1 when there are no centres.
    int Nearest(const tagMESH_POINT& p);

private:
    std::vector<double> m_aX;
    std::vector<double> m_aY;
    std::vector<double> m_aZ;
    std::vector<double> m_aDistances; // work space of Nearest
};
