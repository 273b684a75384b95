#include "model/AbnormalFacetTest.h"

#include "model/DisplayVertex.h"
#include "model/RectObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Where a facet corner stands after the object's model matrix: its display
// vertex's transformed position, or, when it has none, the model matrix
// (column-major, widened to double) applied to its world position.
VECTORF ModelPosition(const CVertex& v, const double m[16]) {
    if (v.m_pViewVertex != nullptr) {
        return DisplayVertexTransformed(v.m_pViewVertex);
    }
    const double x = v.m_vWorld.x, y = v.m_vWorld.y, z = v.m_vWorld.z;
    return VECTORF(static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]),
                   static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]),
                   static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]));
}

// Millimetres of a pitch in steps at a resolution in steps per inch; 0 without
// a resolution.
double PitchMillimetres(int32_t pitch, int32_t resolution) {
    return resolution > 0 ? pitch * 25.4 / resolution : 0.0;
}

// Degrees of a raw coordinate on a circumferential axis of the resolution.
float AxisDegrees(int32_t raw, int32_t resolution) {
    return resolution != 0 ? static_cast<float>(raw * 360.0 / resolution) : 0.0f;
}

// The margin around the limit's cosine beyond which the angle test's answer
// is certain: far wider than the rounding and the tolerance zones of AngleTo.
constexpr double COSINE_MARGIN = 1e-3;

// How far an estimated cosine may be from the one of the exact facet normal,
// with room to spare. The exact normal rounds each step to single precision;
// in a triangle whose every angle has a sine of at least MIN_SINE its
// direction stays within about 1e-4 of the true one, and a facing vector
// without its z keeps that error below 1e-3 when it is at least MIN_FACING
// long.
constexpr double ESTIMATE_MARGIN = 2e-3;
constexpr double MIN_SINE = 1e-2;
constexpr double MIN_FACING = 0.3;
// Edges this short come near the zero tolerance of the normalisations.
constexpr double MIN_EDGE = 1e-3;
// The relative margin around the squared edge limit within which the edge
// test takes the length in single precision.
constexpr double LIMIT_MARGIN = 1e-5;

} // namespace

CAbnormalFacetTest::CAbnormalFacetTest(const C3DRectObject& object,
                                       const tagDEL_ABNORMAL_OPT& options)
    : m_options(options) {
    std::copy(std::begin(object.m_matrix), std::end(object.m_matrix), std::begin(m_matrix));
    const tagSCAN_HEADER& h = object.m_header;
    const tagSCAN_AREA* area = object.GetAreaParam();
    const double px = area != nullptr ? PitchMillimetres(area->nPitchX, h.Resolution[0]) : 0.0;
    const double py = area != nullptr ? PitchMillimetres(area->nPitchY, h.Resolution[1]) : 0.0;
    m_resolutionX = h.Resolution[0];
    m_resolutionY = h.Resolution[1];
    double pitch = std::hypot(px, py);
    if (h.nWorkCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
        m_kind = ScanKind::AxisARotary;
        pitch = py;
    } else if (h.nWorkCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
        m_kind = ScanKind::AxisBRotary;
        pitch = px;
    } else if (h.nAxisRotReso != 0) {
        m_kind = ScanKind::OnTable;
        VECTORF up(0.0f, 1.0f, 0.0f);
        const float degrees = static_cast<float>(object.GetSurfaceIndex() * 360.0 / h.nAxisRotReso);
        RotateZ(&m_direction, &up, degrees * DEG_TO_RAD_F);
    } else {
        m_kind = ScanKind::Plane;
        m_direction = VECTORF(0.0f, 0.0f, -1.0f);
    }
    m_limit = static_cast<float>(options.nEdgeFactor * pitch);
    // Rounding the length to single precision moves it by far less than the
    // margin; tiny or odd limits always take the length itself.
    const double limit = m_limit;
    if (limit > MIN_EDGE && std::isfinite(limit)) {
        m_limitSquaredBelow = limit * limit * (1.0 - LIMIT_MARGIN);
        m_limitSquaredAbove = limit * limit * (1.0 + LIMIT_MARGIN);
    }
    m_bCheckBottom = m_kind == ScanKind::Plane && options.bExcludeEmpty && area != nullptr;
    m_nBottomZ = area != nullptr ? area->z1 : 0;
    SetCosineBounds();
}

bool CAbnormalFacetTest::Fails(const CFacet& facet) const {
    if (m_bCheckBottom && facet.AllCornersAtZ(m_nBottomZ)) {
        return true;
    }
    const int n = facet.GetCornerCount();
    VECTORF p[FACET_MAX_CORNERS];
    for (int k = 0; k < n; ++k) {
        if (facet.m_pVertex[k] == nullptr) {
            return false;
        }
        p[k] = ModelPosition(*facet.m_pVertex[k], m_matrix);
    }
    // Any failing test deletes the facet: the cheap edge test goes first.
    if (m_options.bEdge && m_options.nEdgeFactor > 0 && HasLongEdge(p, n)) {
        return true;
    }
    if (m_options.bAngle && m_options.nAngle > 0 && n >= 3) {
        const VECTORF d = Direction(*facet.m_pVertex[0]);
        if (FacesAway(p, d)) {
            return true;
        }
        if (n == 4) {
            const VECTORF second[3] = {p[2], p[3], p[0]};
            return FacesAway(second, d);
        }
    }
    return false;
}

bool CAbnormalFacetTest::HasLongEdge(const VECTORF* p, int n) const {
    for (int k = 0; k < n; ++k) {
        const VECTORF edge = p[k + 1 == n ? 0 : k + 1] - p[k];
        // The squared length settles all but the edges within a hair of the
        // limit, which take the length as the rule computes it.
        const double squared = edge.DotExact(edge);
        if (squared > m_limitSquaredAbove) {
            return true;
        }
        if (squared >= m_limitSquaredBelow && edge.Length() > m_limit) {
            return true;
        }
    }
    return false;
}

VECTORF CAbnormalFacetTest::Direction(const CVertex& first) const {
    VECTORF d(0.0f, 1.0f, 0.0f), out;
    switch (m_kind) {
    case ScanKind::AxisARotary:
        return *RotateZ(&out, &d, AxisDegrees(first.m_ptRaw.x, m_resolutionX) * DEG_TO_RAD_F);
    case ScanKind::AxisBRotary:
        return *RotateX(&out, &d, AxisDegrees(first.m_ptRaw.y, m_resolutionY) * DEG_TO_RAD_F);
    default:
        return m_direction;
    }
}

bool CAbnormalFacetTest::FacesAway(const VECTORF* triangle, const VECTORF& d) const {
    if (m_bCosineBounds) {
        // Most facets lie clearly on one side of the limit: their estimate
        // settles the test without the exact normal, which normalises every
        // edge and corner.
        if (const std::optional<double> estimate = EstimatedCosine(triangle, d)) {
            if (*estimate < m_cosSurelyAway - ESTIMATE_MARGIN) {
                return true;
            }
            if (*estimate > m_cosSurelyNot + ESTIMATE_MARGIN) {
                return false;
            }
        }
    }
    const VECTORF n = PolygonNormal(triangle, 3);
    const VECTORF facing(-n.x, -n.y, m_kind == ScanKind::Plane ? -n.z : 0.0f);
    if (facing.IsZero()) {
        return 0.0f > static_cast<float>(m_options.nAngle);
    }
    if (m_bCosineBounds) {
        // The angle itself is only taken when the cosine lies near the limit's.
        const double lengths = facing.LengthExact() * d.LengthExact();
        if (!TolIsZero(lengths)) {
            const double cosine = facing.DotExact(d) / lengths;
            if (cosine < m_cosSurelyAway) {
                return true;
            }
            if (cosine > m_cosSurelyNot) {
                return false;
            }
        }
    }
    return facing.AngleTo(d) > static_cast<float>(m_options.nAngle);
}

std::optional<double> CAbnormalFacetTest::EstimatedCosine(const VECTORF* t,
                                                          const VECTORF& d) const {
    const double ax = static_cast<double>(t[1].x) - t[0].x;
    const double ay = static_cast<double>(t[1].y) - t[0].y;
    const double az = static_cast<double>(t[1].z) - t[0].z;
    const double bx = static_cast<double>(t[2].x) - t[0].x;
    const double by = static_cast<double>(t[2].y) - t[0].y;
    const double bz = static_cast<double>(t[2].z) - t[0].z;
    const double cx = bx - ax, cy = by - ay, cz = bz - az;
    const double a2 = ax * ax + ay * ay + az * az;
    const double b2 = bx * bx + by * by + bz * bz;
    const double c2 = cx * cx + cy * cy + cz * cz;
    // The normal's orientation matches the facet normal's for corners 0, 1, 2.
    const double nx = ay * bz - az * by;
    const double ny = az * bx - ax * bz;
    const double nz = ax * by - ay * bx;
    const double n2 = nx * nx + ny * ny + nz * nz;
    // The sine of the angle at a corner is |n| over its two edges' lengths.
    const double widest = std::max({a2 * b2, a2 * c2, b2 * c2});
    if (std::min({a2, b2, c2}) < MIN_EDGE * MIN_EDGE || n2 < MIN_SINE * MIN_SINE * widest) {
        return std::nullopt;
    }
    const double fz = m_kind == ScanKind::Plane ? -nz : 0.0;
    const double f2 = nx * nx + ny * ny + fz * fz;
    if (f2 < MIN_FACING * MIN_FACING * n2) {
        return std::nullopt;
    }
    const double d2 = d.DotExact(d);
    if (d2 < MIN_EDGE) {
        return std::nullopt;
    }
    const double dot = -nx * d.x - ny * d.y + fz * d.z;
    return dot / std::sqrt(f2 * d2);
}

void CAbnormalFacetTest::SetCosineBounds() {
    const int limit = m_options.nAngle;
    m_bCosineBounds = limit > 0 && limit < 180;
    if (m_bCosineBounds) {
        const double cosine = std::cos(limit * 3.14159265358979323846 / 180.0);
        m_cosSurelyAway = cosine - COSINE_MARGIN;
        m_cosSurelyNot = cosine + COSINE_MARGIN;
    }
}
