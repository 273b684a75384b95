// Linking a run of facets to their corners: each facet's number goes into the
// facet list of each of its corners by the rule of CVertex::AddFacet (a
// number the list already holds is not added again), with the same lists,
// entries and order as adding them one by one, in a time linear in the
// corners (plus a sort of the lists that held numbers before).
//
// Adding one number by that rule searches the whole list, so a vertex that n
// facets share (the one point of a short row beside a long one) costs n * n
// steps. Facets linked in ascending order of their numbers need no search
// among the numbers this linking added: they ascend too, and only the last can
// be the number at hand (a facet that has the corner twice). What a list held
// before is looked up in a sorted copy, kept for the few corners whose lists
// were not empty.
#pragma once

#include "model/mesh/Facet.h"

// Adds the number of each facet from first up to end (its index) to its
// corners' facet lists, facet by facet in ascending order, as CVertex::AddFacet
// would. Null corners are passed over.
void LinkFacetsInOrder(const CFacetArray& facets, INT_PTR first, INT_PTR end);
