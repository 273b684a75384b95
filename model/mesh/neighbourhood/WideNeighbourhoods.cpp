/*
 * Builds the height summaries of wide vertices and keeps every kept summary in step with its
 * members' heights. Around returns a kept summary and counts down its expected visits, or
 * summarises the vertex when none is kept. Summarise counts the visits still ahead and registers
 * the summary under each member in m_holders. Follow replays a height change into every summary
 * holding the vertex, and drops the vertex's own summary once its counted visits are over.
 */
#include "model/mesh/neighbourhood/WideNeighbourhoods.h"

#include "model/mesh/Facet.h"

#include <algorithm>
#include <cassert>
#include <functional>

const CHeightSummary& CWideNeighbourhoods::Around(const CVertex* v, INT_PTR facet, int corner) {
    assert(IsWide(*v));
    const auto kept = m_kept.find(v);
    if (kept == m_kept.end()) {
        // A first visit, or one after the summary was dropped, builds the summary and counts the
        // visits ahead of this one.
        return Summarise(v, facet, corner).heights;
    }
    Summary& summary = kept->second;
    // The count stops at zero, so a visit the facet list did not foresee does not wrap it.
    if (summary.visitsLeft > 0) {
        --summary.visitsLeft;
    }
    return summary.heights;
}

CWideNeighbourhoods::Summary& CWideNeighbourhoods::Summarise(const CVertex* v, INT_PTR facet,
                                                             int corner) {
    // The facets of the list that exist, each once.
    std::vector<DWORD> numbers;
    numbers.reserve(static_cast<size_t>(v->m_arFacets.GetSize()));
    const auto facetCount = static_cast<DWORD>(m_facets.GetSize());
    for (const DWORD number : v->m_arFacets) {
        if (number < facetCount) {
            numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    // A facet listed twice counts once, so its corners are counted neither as visits nor as
    // members twice.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    std::vector<const CVertex*> members;
    members.reserve(1 + FACET_MAX_CORNERS * numbers.size());
    size_t visitsLeft = 0;
    const CFacet* all = m_facets.GetData();
    for (const DWORD number : numbers) {
        const CFacet& f = all[number];
        for (int k = 0; k < f.GetCornerCount(); ++k) {
            const CVertex* c = f.m_pVertex[k];
            if (c == v) {
                // A visit is later when its facet number is greater, or equal with a higher corner
                // index. Example: if v is a corner of facets 3, 7 and 9 and this visit is at facet
                // 7, visitsLeft is 1.
                const bool later = static_cast<INT_PTR>(number) > facet ||
                                   (static_cast<INT_PTR>(number) == facet && k > corner);
                visitsLeft += later ? 1 : 0;
            } else if (c != nullptr) {
                members.push_back(c);
            }
        }
    }
    // Sorted by address only so that unique drops repeats. v goes in front afterwards, where
    // Follow looks for it.
    std::sort(members.begin(), members.end(), std::less<>());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    members.insert(members.begin(), v);

    std::vector<int32_t> heights;
    heights.reserve(members.size());
    for (const CVertex* m : members) {
        heights.push_back(m->m_ptRaw.z);
    }
    auto [at, added] = m_kept.try_emplace(
        v, Summary{CHeightSummary(std::move(heights)), std::move(members), visitsLeft});
    assert(added);
    Summary& summary = at->second;
    for (const CVertex* m : summary.members) {
        // v is among the members, so its own height changes reach its summary too.
        m_holders.emplace(m, &summary);
    }
    return summary;
}

void CWideNeighbourhoods::Follow(const CVertex* v, int32_t from, int32_t z) {
    bool over = false;
    const auto [first, last] = m_holders.equal_range(v);
    for (auto it = first; it != last; ++it) {
        Summary& summary = *it->second;
        summary.heights.Replace(from, z);
        // Only v's own summary ends, and only with no visits left; summaries of other wide
        // vertices that hold v go on.
        over |= summary.members.front() == v && summary.visitsLeft == 0;
    }
    if (over) {
        // Dropped after the loop, because Drop erases the m_holders entries the loop is walking.
        Drop(v);
    }
}

void CWideNeighbourhoods::Drop(const CVertex* v) {
    const auto kept = m_kept.find(v);
    assert(kept != m_kept.end());
    const Summary* summary = &kept->second;
    for (const CVertex* m : summary->members) {
        const auto [first, last] = m_holders.equal_range(m);
        // Each member's holder entry for this summary is found by address, and only that entry is
        // erased.
        const auto entry = std::find_if(
            first, last, [summary](const auto& holder) { return holder.second == summary; });
        assert(entry != last);
        m_holders.erase(entry);
    }
    // Erased last, since summary points into this element until the holder entries are gone.
    m_kept.erase(kept);
}
