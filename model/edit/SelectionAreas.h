// The areas the raw-rectangle and sector selections test vertices against,
// shared by the selections and the marks that preview them.
#pragma once

#include "model/mesh/Vertex.h"
#include "platform/core/Types.h"
#include "platform/geometry/Vector.h"

// The rectangle of raw x and y spanned by two raw points, bounds included.
class CRawArea {
public:
    CRawArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool Contains(const tagPOINT3D& raw) const {
        return m_x1 <= raw.x && raw.x <= m_x2 && m_y1 <= raw.y && raw.y <= m_y2;
    }

private:
    int32_t m_x1, m_y1, m_x2, m_y2;
};

// Degrees of a world point about the Z axis, in [0, 360].
double AngleAboutZ(const VECTORF& w);
// Degrees of a world point about the X axis, in [0, 360).
double AngleAboutX(const VECTORF& w);

// The part of space between two picked world points along an axis and within
// the angular sector from the first to the second about that axis; a sector
// whose end angle is below its start passes 360. All comparisons are
// tolerance tests with the bounds included.
class CAxisSector {
public:
    static CAxisSector AboutZ(const VECTORF& p1, const VECTORF& p2);
    static CAxisSector AboutX(const VECTORF& p1, const VECTORF& p2);
    bool Contains(const VECTORF& w) const;

private:
    using AngleOf = double (*)(const VECTORF&);
    CAxisSector(float VECTORF::*axis, AngleOf angleOf, const VECTORF& p1, const VECTORF& p2);

    float VECTORF::*m_axis;
    AngleOf m_angleOf;
    double m_low, m_high;  // along the axis
    double m_start, m_end; // degrees
};
