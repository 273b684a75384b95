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

#include <memory>

// Links facets of an array to their corners, in ascending order of their
// numbers, by the rule of CVertex::AddFacet. Null corners are passed over.
class CInOrderFacetLinker {
public:
    // Notes what the facet lists of the corners of facets first up to end
    // hold before linking begins.
    CInOrderFacetLinker(const CFacetArray& facets, INT_PTR first, INT_PTR end);
    ~CInOrderFacetLinker();
    CInOrderFacetLinker(const CInOrderFacetLinker&) = delete;
    CInOrderFacetLinker& operator=(const CInOrderFacetLinker&) = delete;

    // Adds number to the lists of the facet's corners (one of the facets
    // noted); each number linked is above the one linked before.
    void Link(const CFacet& facet, DWORD number);

private:
    class CEarlierNumbers;
    std::unique_ptr<CEarlierNumbers> m_earlier;
};

// Adds the number of each facet from first up to end (its index) to its
// corners' facet lists, facet by facet in ascending order, as CVertex::AddFacet
// would. Null corners are passed over.
void LinkFacetsInOrder(const CFacetArray& facets, INT_PTR first, INT_PTR end);

// Takes facet numbers out of their corners' facet lists by the rule of
// CVertex::RemoveFacet: every entry of the number goes, and -1 empties the
// list. Short lists are searched at once; what is to go from a long list is
// gathered and the list filtered once, by Finish: taking the facets of a fan
// out one by one would search the centre's whole list for each of them.
class CFacetUnlinker {
public:
    CFacetUnlinker();
    ~CFacetUnlinker();
    CFacetUnlinker(const CFacetUnlinker&) = delete;
    CFacetUnlinker& operator=(const CFacetUnlinker&) = delete;

    // Takes the number out of the corner's list (now or at Finish).
    void Remove(CVertex* corner, int32_t number);
    // Takes the facet's number out of the lists of its corners.
    void Unlink(const CFacet& facet);
    // Filters the long lists; the lists are as the removals one by one leave
    // them.
    void Finish();

private:
    class CGathered;
    std::unique_ptr<CGathered> m_gathered;
};
