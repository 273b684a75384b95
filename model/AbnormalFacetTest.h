// The tests that decide which facets of a surface Delete Abnormal Faces
// removes: facets on the area's bottom, facets facing away from the scanning
// direction by more than the angle limit, and facets with an overlong edge.
#pragma once

#include "model/AbnormalFaces.h"
#include "model/vector/Vector.h"

#include <cstdint>
#include <limits>
#include <optional>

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

    // True when the first failing test deletes the facet.
    bool Fails(const CFacet& facet) const;

private:
    // True when an edge of the polygon is longer than the limit.
    bool HasLongEdge(const VECTORF* polygon, int n) const;
    // The scanning direction at the facet's first corner.
    VECTORF Direction(const CVertex& first) const;
    // True when the triangle's facing vector is further from d than the limit.
    bool FacesAway(const VECTORF* triangle, const VECTORF& d) const;
    // The cosine of the angle between the triangle's facing vector and d,
    // found from one cross product in double precision; empty when the
    // triangle or its facing vector is too narrow for it to match the
    // cosine of the exact facet normal closely.
    std::optional<double> EstimatedCosine(const VECTORF* triangle, const VECTORF& d) const;
    // Cosines beyond which the angle test's answer is certain.
    void SetCosineBounds();

    const tagDEL_ABNORMAL_OPT& m_options;
    double m_matrix[16]; // the object's model matrix, widened once
    ScanKind m_kind = ScanKind::Plane;
    VECTORF m_direction;
    int32_t m_resolutionX = 0;
    int32_t m_resolutionY = 0;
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
};
