// The normals the STL writers put before each triangle, computed for many
// facets side by side. Each normal has exactly the bits of CFacet::GetNormal
// (every rounding step of that rule is kept in the same order), except that
// a normal with a component that is not finite becomes zero, so that a
// facet without area never writes NaN.
#pragma once

#include "platform/geometry/Vector.h"

#include <cstddef>

class CFacet;

// normals[i] := the finite unit normal of facets[i]; zero for a facet the
// writers skip (fewer than three corners or a missing one).
void FiniteFacetNormals(const CFacet* const* facets, size_t count, VECTORF* normals);

// The same for one facet.
VECTORF FiniteFacetNormal(const CFacet& facet);
