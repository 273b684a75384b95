// The tests that decide which facets of a surface Delete Abnormal Faces
// removes: facets on the area's bottom, facets facing away from the scanning
// direction by more than the angle limit, and facets with an overlong edge.
#pragma once

#include "model/edit/AbnormalFaces.h"
#include "model/mesh/FacingEstimate.h"
#include "model/mesh/PolygonSides.h"
#include "model/mesh/TurningDirections.h"
#include "platform/geometry/Vector.h"

#include <cstdint>
#include <limits>

class C3DRectObject;
class CFacet;
class CVertex;

// How the scanning direction of a surface is found.
enum class ScanKind {
    AxisARotary, // turns with the facet's raw x
    AxisBRotary, // turns with the facet's raw y
    OnTable,     // a plane scan on a rotary table: turned by the surface index
    Plane,       // straight down
};

// The tests of one object, set up from its header, area and the options.
class CAbnormalFacetTest {
public:
    CAbnormalFacetTest(const C3DRectObject& object, const tagDEL_ABNORMAL_OPT& options);

    // True when the first failing test deletes the facet. Not for concurrent
    // use: on a rotary scan it keeps the scanning directions it works out.
    bool Fails(const CFacet& facet) const;

private:
    // The tests of a facet of N corners.
    template <int N> bool FailsPolygon(const CFacet& facet) const;
    // Points at[k] at moved[k], the model position of corner k.
    template <int N>
    void MoveToModel(const CVertex* const* corners, VECTORF* moved, const VECTORF** at) const;
    // Where a corner stands after the object's model matrix.
    VECTORF ModelPosition(const CVertex& v) const;
    // True when an edge of the polygon is longer than the limit.
    template <int N>
    bool HasLongEdge(const VECTORF* const* at, const CPolygonSides<N>& sides) const;
    // True when the polygon (a triangle, or a quadrilateral as two) faces
    // further from the direction d, aimed at by aim, than the limit.
    template <int N>
    bool FacesAway(const VECTORF* const* at, const CPolygonSides<N>& sides, const VECTORF& d,
                   const tagFACING_AIM& aim) const;
    // The same for the triangle of the polygon's corners first to first + 2,
    // closed by a side of the squared length closingSquared.
    template <int N>
    bool TriangleFacesAway(const VECTORF* const* at, const CPolygonSides<N>& sides, int first,
                           double closingSquared, const VECTORF& d, const tagFACING_AIM& aim) const;
    // The same from the exact facet normal of the triangle.
    bool FacesAwayExactly(const VECTORF* triangle, const VECTORF& d) const;
    // Cosines beyond which the angle test's answer is certain.
    void SetCosineBounds();

    const tagDEL_ABNORMAL_OPT& m_options;
    double m_matrix[16]; // the object's model matrix, widened once
    bool m_bIdentity = false;
    ScanKind m_kind = ScanKind::Plane;
    VECTORF m_direction;
    CTurningDirections m_turning; // for a rotary scan
    bool m_bEdgeTest = false;
    bool m_bAngleTest = false;
    float m_limit = 0.0f;
    // Squared edge lengths below which an edge is surely within the limit,
    // and above which it is surely over it; at first every edge is measured.
    double m_limitSquaredBelow = 0.0;
    double m_limitSquaredAbove = std::numeric_limits<double>::infinity();
    bool m_bCheckBottom = false;
    int32_t m_nBottomZ = 0;
    bool m_bCosineBounds = false;
    double m_cosSurelyAway = -2.0; // below: surely over the limit
    double m_cosSurelyNot = 2.0;   // above: surely within it
    CFacingEstimate m_estimate{-2.0, 2.0, true};
    tagFACING_AIM m_aim; // for a direction that is the same for every facet
};
