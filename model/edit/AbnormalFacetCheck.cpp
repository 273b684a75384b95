#include "model/edit/AbnormalFacetCheck.h"

#include "model/display/DisplayVertex.h"
#include "model/objects/RectObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Millimetres of a pitch in steps at a resolution in steps per inch; 0 without
// a resolution.
double PitchMillimetres(int32_t pitch, int32_t resolution) {
    return resolution > 0 ? pitch * 25.4 / resolution : 0.0;
}

bool IsIdentity(const double m[16]) {
    for (int k = 0; k < 16; ++k) {
        if (m[k] != (k % 5 == 0 ? 1.0 : 0.0)) {
            return false;
        }
    }
    return true;
}

// The margin around the limit's cosine beyond which the angle test's answer
// is certain: far wider than the rounding and the tolerance zones of AngleTo.
constexpr double COSINE_MARGIN = 1e-3;

// Edges this short come near the zero tolerance of the normalisations.
constexpr double MIN_EDGE = 1e-3;
// The relative margin around the squared edge limit within which the edge
// test takes the length in single precision. It also covers the rounding of
// the edge to single precision, which the squared length skips.
constexpr double LIMIT_MARGIN = 1e-5;

} // namespace

CAbnormalFacetTest::CAbnormalFacetTest(const C3DRectObject& object,
                                       const tagDEL_ABNORMAL_OPT& options)
    : m_options(options) {
    std::copy(std::begin(object.m_matrix), std::end(object.m_matrix), std::begin(m_matrix));
    m_bIdentity = IsIdentity(m_matrix);
    const tagSCAN_HEADER& h = object.m_header;
    const tagSCAN_AREA* area = object.GetAreaParam();
    const double px = area != nullptr ? PitchMillimetres(area->nPitchX, h.Resolution[0]) : 0.0;
    const double py = area != nullptr ? PitchMillimetres(area->nPitchY, h.Resolution[1]) : 0.0;
    double pitch = std::hypot(px, py);
    if (h.nWorkCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
        m_kind = ScanKind::AxisARotary;
        m_turning = CTurningDirections(CTurningDirections::Axis::A, h.Resolution[0]);
        pitch = py;
    } else if (h.nWorkCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
        m_kind = ScanKind::AxisBRotary;
        m_turning = CTurningDirections(CTurningDirections::Axis::B, h.Resolution[1]);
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
    m_bEdgeTest = options.bEdge && options.nEdgeFactor > 0;
    m_bAngleTest = options.bAngle && options.nAngle > 0;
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
    switch (facet.GetCornerCount()) {
    case 4:
        return FailsPolygon<4>(facet);
    case 3:
        return FailsPolygon<3>(facet);
    case 2:
        return FailsPolygon<2>(facet);
    case 1:
        return FailsPolygon<1>(facet);
    default:
        // Every one of no corners lies on the bottom.
        return m_bCheckBottom;
    }
}

template <int N> bool CAbnormalFacetTest::FailsPolygon(const CFacet& facet) const {
    const CVertex* corners[N];
    for (int k = 0; k < N; ++k) {
        corners[k] = facet.m_pVertex[k];
        if (corners[k] == nullptr) {
            return false;
        }
    }
    if (m_bCheckBottom) {
        bool bAllOnBottom = true;
        for (const CVertex* corner : corners) {
            bAllOnBottom = bAllOnBottom && corner->m_ptRaw.z == m_nBottomZ;
        }
        if (bAllOnBottom) {
            return true;
        }
    }
    bool bWorldAsIs = m_bIdentity;
    for (const CVertex* corner : corners) {
        bWorldAsIs = bWorldAsIs && corner->m_pViewVertex == nullptr;
    }
    // The corners' positions: their world positions as they are, or else
    // their model positions.
    const VECTORF* at[N];
    VECTORF moved[N];
    for (int k = 0; k < N; ++k) {
        at[k] = &corners[k]->m_vWorld;
    }
    if (!bWorldAsIs) {
        MoveToModel<N>(corners, moved, at);
    }
    CPolygonSides<N> sides(at);
    if (bWorldAsIs && !sides.AreFinite()) {
        // The identity matrix keeps only finite positions as they are.
        MoveToModel<N>(corners, moved, at);
        sides = CPolygonSides<N>(at);
    }
    // Any failing test deletes the facet: the cheap edge test goes first.
    if (m_bEdgeTest && !(sides.AreFinite() && sides.LongestSquared() < m_limitSquaredBelow) &&
        HasLongEdge(at, sides)) {
        return true;
    }
    if constexpr (N >= 3) {
        if (m_bAngleTest) {
            if (m_kind == ScanKind::AxisARotary || m_kind == ScanKind::AxisBRotary) {
                const tagPOINT3D& raw = corners[0]->m_ptRaw;
                const VECTORF d = m_turning.At(m_kind == ScanKind::AxisARotary ? raw.x : raw.y);
                return FacesAway(at, sides, d, m_estimate.Aim(d));
            }
            return FacesAway(at, sides, m_direction, m_aim);
        }
    }
    return false;
}

template <int N>
inline void CAbnormalFacetTest::MoveToModel(const CVertex* const* corners, VECTORF* moved,
                                            const VECTORF** at) const {
    for (int k = 0; k < N; ++k) {
        moved[k] = ModelPosition(*corners[k]);
        at[k] = &moved[k];
    }
}

// Where a facet corner stands after the object's model matrix: its display
// vertex's transformed position, or, when it has none, the model matrix
// (column-major, widened to double) applied to its world position. (The
// identity matrix keeps a finite position as it is, but for the sign of a
// zero, which no test tells apart.)
inline VECTORF CAbnormalFacetTest::ModelPosition(const CVertex& v) const {
    if (v.m_pViewVertex != nullptr) {
        return DisplayVertexTransformed(v.m_pViewVertex);
    }
    const double x = v.m_vWorld.x, y = v.m_vWorld.y, z = v.m_vWorld.z;
    const double* m = m_matrix;
    return VECTORF(static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]),
                   static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]),
                   static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]));
}

template <int N>
bool CAbnormalFacetTest::HasLongEdge(const VECTORF* const* at,
                                     const CPolygonSides<N>& sides) const {
    for (int k = 0; k < N; ++k) {
        // The squared length settles all but the edges within a hair of the
        // limit, which take the length as the rule computes it.
        const double squared = sides.Squared(k);
        if (squared > m_limitSquaredAbove) {
            return true;
        }
        if (squared >= m_limitSquaredBelow && (*at[(k + 1) % N] - *at[k]).Length() > m_limit) {
            return true;
        }
    }
    return false;
}

template <int N>
inline bool CAbnormalFacetTest::FacesAway(const VECTORF* const* at, const CPolygonSides<N>& sides,
                                          const VECTORF& d, const tagFACING_AIM& aim) const {
    if constexpr (N == 3) {
        return TriangleFacesAway(at, sides, 0, sides.Squared(2), d, aim);
    } else {
        // The quadrilateral is tested as the triangles 0-1-2 and 2-3-0,
        // which share the diagonal.
        return TriangleFacesAway(at, sides, 0, sides.DiagonalSquared(), d, aim) ||
               TriangleFacesAway(at, sides, 2, sides.DiagonalSquared(), d, aim);
    }
}

template <int N>
inline bool CAbnormalFacetTest::TriangleFacesAway(const VECTORF* const* at,
                                                  const CPolygonSides<N>& sides, int first,
                                                  double closingSquared, const VECTORF& d,
                                                  const tagFACING_AIM& aim) const {
    if (m_bCosineBounds && sides.AreFinite()) {
        switch (m_estimate.Decide(sides.Side(first), sides.Side(first + 1), sides.Squared(first),
                                  sides.Squared(first + 1), closingSquared, aim)) {
        case FacingVerdict::Away:
            return true;
        case FacingVerdict::Within:
            return false;
        case FacingVerdict::Unsure:
            break;
        }
    }
    const VECTORF triangle[3] = {*at[first], *at[first + 1], *at[(first + 2) % N]};
    return FacesAwayExactly(triangle, d);
}

bool CAbnormalFacetTest::FacesAwayExactly(const VECTORF* triangle, const VECTORF& d) const {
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

void CAbnormalFacetTest::SetCosineBounds() {
    const int limit = m_options.nAngle;
    m_bCosineBounds = limit > 0 && limit < 180;
    if (m_bCosineBounds) {
        const double cosine = std::cos(limit * 3.14159265358979323846 / 180.0);
        m_cosSurelyAway = cosine - COSINE_MARGIN;
        m_cosSurelyNot = cosine + COSINE_MARGIN;
        m_estimate = CFacingEstimate(m_cosSurelyAway, m_cosSurelyNot, m_kind == ScanKind::Plane);
        m_aim = m_estimate.Aim(m_direction);
    }
}
