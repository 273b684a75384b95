// The facets whose boundary edges a band's removal may change: those that
// hold two of its corners, since only a facet holding both ends of an edge
// makes it a shared one.
#pragma once

#include "model/mesh/FacetMarks.h"

// Marks stale (CFacetMarks, in the number fields) each facet other than band
// that the facet lists of two distinct corners of facet number band both
// name; the lists hold ascending numbers. Returns how many were not stale
// before.
int MarkBandNeighboursStale(CFacet* facets, DWORD band);
