/*
 * The plane-scan surface's own behaviour: teardown, archive I/O, line intake, raw bounds, and
 * passes that carry the base behaviour over to the border rows and down into the sub-scans. Driver
 * points enter through AddScanData as temporary vertices. AddScanLine orders, de-duplicates and
 * gap-fills them along the axis chosen by ScanLineAxis, and AppendRowCopies stores copies as a new
 * grid row. The destructor first unlinks facets from corners the object does not own (found
 * through CRowRanges), then leaves its parent and deletes its sub-scans. Loading clears every
 * pointer into the old rows before the base reads new ones, then rebuilds ridges and boundary
 * lists.
 */
#include "model/objects/RectObject.h"

#include "model/files/ArchiveIO.h"
#include "model/mesh/FacetLinking.h"
#include "model/scan/ScanDefaults.h"
#include "model/scan/ScanLogIf.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Widens min and max along x, y and z. The else-if assumes min <= max on each axis already, so a
// value below min is never also above max.
void ExtendRawBounds(tagPOINT3D& min, tagPOINT3D& max, const tagPOINT3D& p) {
    // Pointers to members let one body serve all three coordinates.
    for (int32_t tagPOINT3D::*c : {&tagPOINT3D::x, &tagPOINT3D::y, &tagPOINT3D::z}) {
        if (p.*c < min.*c) {
            min.*c = p.*c;
        } else if (p.*c > max.*c) {
            max.*c = p.*c;
        }
    }
}

// The address ranges of the vertices rows hold by value, sorted, touching
// ranges merged (the rows of a scan lie one after another in shared blocks,
// so there are few).
class CRowRanges {
public:
    // Each row adds the half-open range [data, data + size); empty rows add nothing, so no
    // zero-length range exists.
    void Add(const CVertexArray& row) {
        if (row.GetSize() > 0) {
            const CVertex* begin = row.GetData();
            m_ranges.emplace_back(begin, begin + row.GetSize());
        }
    }
    // Must run before Contains, whose binary search needs sorted, disjoint ranges. Because ends
    // are one past the last vertex, touching ranges also merge: [a, a+10) and [a+10, a+20) become
    // [a, a+20).
    void Seal() {
        std::sort(m_ranges.begin(), m_ranges.end());
        std::vector<Range> merged;
        for (const Range& r : m_ranges) {
            if (!merged.empty() && r.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, r.second);
            } else {
                merged.push_back(r);
            }
        }
        m_ranges.swap(merged);
    }
    // upper_bound finds the first range starting after v, so only the range before it can hold v;
    // v is inside when it lies below that range's end. std::less gives a total order for pointers
    // into unrelated blocks.
    bool Contains(const CVertex* v) const {
        const auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), v,
                                            [](const CVertex* p, const Range& r) {
                                                return std::less<const CVertex*>()(p, r.first);
                                            });
        return after != m_ranges.begin() &&
               std::less<const CVertex*>()(v, std::prev(after)->second);
    }

private:
    using Range = std::pair<const CVertex*, const CVertex*>;
    std::vector<Range> m_ranges;
};

} // namespace

// The facet numbers are taken out of the lists of corners that are not the
// object's own vertices (such a corner outlives the object); the object's own
// vertices go with their lists, so a scan of a million points is not unlinked
// corner by corner first.
void C3DRectObject::UnlinkFacetsFromOuterCorners() {
    // Only the grid rows and border rows count as own vertices; null grid entries are skipped.
    CRowRanges own;
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        if (m_grid[r] != nullptr) {
            own.Add(*m_grid[r]);
        }
    }
    for (const CVertexArray& row : m_borderRows) {
        own.Add(row);
    }
    own.Seal();
    CFacetUnlinker unlinker;
    // Each corner outside those ranges loses this facet's number. Own corners are left alone
    // because they are destroyed with their rows.
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        const CFacet& facet = m_facets[i];
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            CVertex* corner = facet.m_pVertex[k];
            if (corner != nullptr && !own.Contains(corner)) {
                unlinker.Remove(corner, facet.m_nNumber);
            }
        }
    }
    // The queued removals are completed before the facet array is emptied.
    unlinker.Finish();
    m_facets.RemoveAll();
}

// Nothing is unlinked, so this is only for a surface whose corners all go away at the same time.
void C3DRectObject::DropFacetsUnlinked() {
    m_facets.RemoveAll();
    for (C3DRectObject* child : m_subScans) {
        child->DropFacetsUnlinked();
    }
}

// Unlinking comes first, while the rows whose addresses it tests still exist.
C3DRectObject::~C3DRectObject() {
    UnlinkFacetsFromOuterCorners();
    // Leaving the parent's list keeps the parent from deleting this object a second time.
    if (m_pParent != nullptr) {
        std::vector<C3DRectObject*>& siblings = m_pParent->m_subScans;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Taken out of the list at once: a surface of many sub-scans is not
    // emptied one front entry at a time.
    std::vector<C3DRectObject*> children;
    // Swapping hands the children to a local list in one step and leaves m_subScans empty.
    children.swap(m_subScans);
    for (C3DRectObject* child : children) {
        // With no parent, the child's destructor does not search this object's list.
        child->m_pParent = nullptr;
        delete child;
    }
    for (int k = 0; k < BORDER_COUNT; ++k) {
        m_boundaries[k].RemoveAll();
        m_borderRows[k].RemoveAll();
    }
}

void C3DRectObject::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        C3DObject::Serialize(ar);
        SerializeBordersAndFacets(ar);
        return;
    }
    // The facets and boundary lists point into the rows about to be replaced.
    m_ridges.RemoveAll();
    m_facets.RemoveAll();
    m_pRidgeBuffer = nullptr;
    for (CVertexPtrArray& boundary : m_boundaries) {
        boundary.RemoveAll();
    }
    C3DObject::Serialize(ar);
    SerializeBordersAndFacets(ar);
    // Ridges are built only after the facets they come from have been read.
    BuildRidges();
    // A sub-scan's boundary lists, as the stream readers build them.
    if (HasBorderVertices()) {
        BuildStitchBorders(nullptr);
    }
}

// Storing and loading follow the same order: the border rows, then the facets.
void C3DRectObject::SerializeBordersAndFacets(CArchive& ar) {
    for (CVertexArray& row : m_borderRows) {
        row.Serialize(ar);
    }
    // Facet corners are stored as positions in the CollectVertices order.
    CVertexPtrArray lookup;
    // On load this runs after the base rows and border rows have been read, so the lookup covers
    // the new vertices. It overwrites each vertex's m_nNumber with its position.
    CollectVertices(&lookup, FALSE, FALSE);
    for (INT_PTR i = 0; i < lookup.GetSize(); ++i) {
        lookup[i]->m_nNumber = static_cast<int32_t>(i);
    }
    m_facets.Serialize(ar, lookup);
}

// The base clears the grid and vertex list; the lambda clears the border rows.
void C3DRectObject::ClearVertexViews() {
    C3DPolyMeshObject::ClearVertexViews();
    ForEachBorderVertex([](CVertex& v) { v.m_pViewVertex = nullptr; });
    for (C3DRectObject* child : m_subScans) {
        child->ClearVertexViews();
    }
}

void C3DRectObject::SetActive(BOOL bActive, BOOL bRecursive) {
    C3DObject::SetActive(bActive, bRecursive);
    if (bRecursive) {
        for (C3DRectObject* child : m_subScans) {
            child->SetActive(bActive, TRUE);
        }
    }
}

// With a null list the filters are not applied to border vertices: every one is counted. With a
// list, a filtered vertex is neither added nor counted.
int C3DRectObject::CollectVertices(CVertexPtrArray* pList, BOOL bValidOnly, BOOL bSkipMasked) {
    int count = C3DObject::CollectVertices(pList, bValidOnly, bSkipMasked);
    ForEachBorderVertex([&](CVertex& v) {
        if (pList != nullptr) {
            if ((bValidOnly && !v.IsValid()) || (bSkipMasked && v.IsMasked())) {
                return;
            }
            pList->Add(&v);
        }
        ++count;
    });
    return count;
}

// Calls C3DObject directly, bypassing C3DPolyMeshObject.
BOOL C3DRectObject::GetBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) {
    return C3DObject::GetBounds(pMin, pMax, bInit);
}

BOOL C3DRectObject::GetViewBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) {
    return C3DObject::GetViewBounds(pMin, pMax, bInit);
}

// If the base fails, neither the border rows nor the sub-scans are visited. Sub-scans get bInit
// FALSE so they only widen what is already there.
BOOL C3DRectObject::GetRawBounds(tagPOINT3D* pMin, tagPOINT3D* pMax, BOOL bInit) {
    if (!C3DObject::GetRawBounds(pMin, pMax, bInit)) {
        return FALSE;
    }
    ForEachBorderVertex([&](const CVertex& v) { ExtendRawBounds(*pMin, *pMax, v.m_ptRaw); });
    for (C3DRectObject* child : m_subScans) {
        child->GetRawBounds(pMin, pMax, FALSE);
    }
    return TRUE;
}

// The point count is nBytes / sizeof(tagSCAN_POINT); leftover bytes are ignored. A null pointer or
// a byte count of zero or less gives an empty list, which AddScanLine drops.
BOOL C3DRectObject::AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL bDropOff,
                                IScanLog* pLog) {
    const int n =
        (pPoints != nullptr && nBytes > 0) ? nBytes / static_cast<int>(sizeof(tagSCAN_POINT)) : 0;
    CVertexPtrArray list;
    // The list owns the temporary vertices. On an exception they are deleted and the exception
    // rethrown; on success they are deleted too, because the grid keeps copies.
    try {
        list.SetSize(n);
        if (pLog != nullptr) {
            pLog->BeginRow();
        }
        for (int i = 0; i < n; ++i) {
            const tagSCAN_POINT& p = pPoints[i];
            list[i] = new CVertex(p.x, p.y, p.z, p.bValid, m_nNextVertexNo++);
        }
        AddScanLine(list, bDropOff);
        if (pLog != nullptr) {
            for (INT_PTR i = 0; i < list.GetSize(); ++i) {
                const CVertex* v = list[i];
                // The log receives the processed line, gap-filled points included, not the raw
                // driver points.
                pLog->WritePoint(v->m_ptRaw.x, v->m_ptRaw.y, v->m_ptRaw.z, v->IsValid());
            }
        }
    } catch (...) {
        list.DeleteVertices();
        throw;
    }
    list.DeleteVertices();
    return TRUE;
}

void C3DRectObject::SetDefaultHeader() {
    SetDefaultScanHeader(m_header, ScanObjectClass::Plane);
}

void C3DRectObject::SetDefaultAreaParam() {
    const tagSCAN_AREA area = DefaultScanArea(ScanObjectClass::Plane);
    SetAreaParam(&area);
}

void C3DRectObject::UpdateWorldCoords(const float rot[3]) {
    C3DObject::UpdateWorldCoords(rot);
    for (CVertexArray& row : m_borderRows) {
        row.UpdateWorldCoords(*this, rot);
    }
    for (C3DRectObject* child : m_subScans) {
        child->UpdateWorldCoords(rot);
    }
}

void C3DRectObject::RawToWorld(const tagPOINT3D* pRaw, VECTORF* pOut, const float rot[3]) const {
    RawToWorldPlane(GetStepFrame(), *pRaw, *pOut, rot);
}

// Bounds are inclusive. Vertices that are already masked are left as they are.
void C3DRectObject::MaskArea(const CLRect& rect) {
    ForEachGridVertex([&](CVertex& v) {
        const tagPOINT3D& p = v.m_ptRaw;
        if (!v.IsMasked() && rect.left <= p.x && p.x <= rect.right && rect.top <= p.y &&
            p.y <= rect.bottom) {
            v.SetFlag(VERTEX_MASKED, TRUE);
        }
    });
}

void C3DRectObject::ForgetDisplay() {
    C3DPolyMeshObject::ForgetDisplay();
    for (C3DRectObject* child : m_subScans) {
        child->ForgetDisplay();
    }
}

CLRect C3DRectObject::GetAreaRect() const {
    return AreaRect(GetAreaParam(), false);
}

const C3DRectObject::LineAxis* C3DRectObject::ScanLineAxis() const {
    // The tables are function statics, so the returned pointers stay valid for the program's
    // lifetime.
    static const LineAxis alongX{&tagPOINT3D::x,
                                 &CVertexPtrArray::SortByX,
                                 &CVertexPtrArray::RemoveDuplicateX,
                                 &CVertexPtrArray::GapFillX,
                                 &tagSCAN_AREA::x1,
                                 &tagSCAN_AREA::x2,
                                 &tagSCAN_AREA::nPitchX,
                                 0,
                                 3};
    static const LineAxis alongY{&tagPOINT3D::y,
                                 &CVertexPtrArray::SortByY,
                                 &CVertexPtrArray::RemoveDuplicateY,
                                 &CVertexPtrArray::GapFillY,
                                 &tagSCAN_AREA::y1,
                                 &tagSCAN_AREA::y2,
                                 &tagSCAN_AREA::nPitchY,
                                 1,
                                 4};
    const tagSCAN_AREA* area = GetAreaParam();
    if (area == nullptr) {
        return nullptr;
    }
    switch (area->nLineMode) {
    case 0:
    case 1:
    case 2:
    case 3:
        return &alongX;
    case 16:
    case 32:
    case 48:
        return &alongY;
    default:
        return nullptr;
    }
}

// An empty list adds no row at all.
void C3DRectObject::AddScanLine(CVertexPtrArray& list, BOOL bDropOff) {
    if (list.GetSize() == 0) {
        return;
    }
    if (const LineAxis* axis = ScanLineAxis()) {
        const tagSCAN_AREA& area = *GetAreaParam();
        // A line whose first key equals the area's start is taken as already sorted.
        if (SortsLine(*axis, list[0]->m_ptRaw.*axis->key)) {
            (list.*axis->sort)(TRUE);
        }
        (list.*axis->removeDuplicates)();
        // Gap filling happens only without a rotary axis, and new points take numbers from
        // m_nNextVertexNo.
        if (m_header.nRotateAxis == 0) {
            (list.*axis->gapFill)(area.*axis->pitch, &m_nNextVertexNo);
        }
    }
    if (bDropOff) {
        DropOffPitchPoints(list);
    }
    AppendRowCopies(list);
}

bool C3DRectObject::SortsLine(const LineAxis& axis, int32_t firstKey) const {
    return firstKey != GetAreaParam()->*axis.start;
}

// Repeats AddScanLine's steps on the keys alone, without making any vertex. For example, with keys
// 10, 30, 20, 20 and an area start of 10, nothing is sorted and unique removes only the adjacent
// 20. That leaves 3 keys, which is the answer when a rotary axis is set.
int64_t C3DRectObject::FilledLineSize(const std::vector<tagPOINT3D>& line, int64_t limit) const {
    const LineAxis* axis = line.empty() ? nullptr : ScanLineAxis();
    if (axis == nullptr) {
        return static_cast<int64_t>(line.size());
    }
    // The keys as the intake orders them; repeats go as RemoveDuplicates
    // drops them (each equal to the one kept before it).
    std::vector<int32_t> keys;
    keys.reserve(line.size());
    for (const tagPOINT3D& p : line) {
        keys.push_back(p.*axis->key);
    }
    if (SortsLine(*axis, keys.front())) {
        std::sort(keys.begin(), keys.end());
    }
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (m_header.nRotateAxis != 0) {
        return static_cast<int64_t>(keys.size());
    }
    // The flag tells GapFilledSize whether the axis is x.
    return CVertexPtrArray::GapFilledSize(keys, GetAreaParam()->*axis->pitch,
                                          axis->key == &tagPOINT3D::x, limit);
}

// rowsToCome, taken from the area's line count minus the rows stored so far, lets the row store
// size its blocks for the rest of the scan.
void C3DRectObject::AppendRowCopies(const CVertexPtrArray& list) {
    // A row is sized once and never grows: the display keeps pointers to its vertices.
    const tagSCAN_AREA* area = GetAreaParam();
    const INT_PTR rowsToCome = area != nullptr ? area->nLines - m_grid.GetSize() : 0;
    std::unique_ptr<CVertexArray> row = m_rowStore.NewRow(list, rowsToCome);
    // The unique_ptr owns the row until m_grid.Add succeeds; after that the grid holds it.
    m_grid.Add(row.get());
    row.release();
}

void C3DRectObject::UpdateViewMatrix() {
    C3DObject::UpdateViewMatrix();
    for (C3DRectObject* child : m_subScans) {
        child->UpdateViewMatrix();
    }
}

void C3DRectObject::UpdateViewMaterial() {
    C3DPolyMeshObject::UpdateViewMaterial();
    for (C3DRectObject* child : m_subScans) {
        child->UpdateViewMaterial();
    }
}

// The border vertices are counted but not renumbered.
int C3DRectObject::NumberVertices(BOOL bSelectedOnly) {
    int n = C3DObject::NumberVertices(bSelectedOnly);
    ForEachBorderVertex([&](const CVertex& v) {
        if (!bSelectedOnly || v.IsSelected()) {
            ++n;
        }
    });
    return n;
}

void C3DRectObject::ClearFacetLinks() {
    C3DPolyMeshObject::ClearFacetLinks();
    ForEachBorderVertex([](CVertex& v) { v.ClearFacets(); });
}

void C3DRectObject::ClearRidgeIndexes() {
    C3DPolyMeshObject::ClearRidgeIndexes();
    // -1 marks a vertex that is in no ridge.
    ForEachBorderVertex([](CVertex& v) { v.m_nRidge = -1; });
}

void C3DRectObject::ShowRidges(IGLViewVertexBufferCtrl* pCtrl, COLORREF colour, int size) {
    C3DPolyMeshObject::ShowRidges(pCtrl, colour, size);
    for (C3DRectObject* child : m_subScans) {
        child->ShowRidges(pCtrl, colour, size);
    }
}

void C3DRectObject::HideRidges(IGLViewVertexBufferCtrl* pCtrl) {
    C3DPolyMeshObject::HideRidges(pCtrl);
    for (C3DRectObject* child : m_subScans) {
        child->HideRidges(pCtrl);
    }
}

namespace {

// The facet's unit normal in double precision.
VECTORD UnitNormal(const CFacet& facet) {
    const VECTORF n = facet.GetNormal();
    // The float normal is widened before normalising, so the tests below work in double precision.
    return VECTORD(n.x, n.y, n.z).Normalized();
}

bool ParallelTo(const VECTORD& axis, const VECTORD& n) {
    return (axis * n).IsZero();
}

} // namespace

// A null facet gives FALSE.
BOOL C3DRectObject::CheckFacetDirection(const CFacet* pFacet) const {
    if (pFacet == nullptr) {
        return FALSE;
    }
    const VECTORD n = UnitNormal(*pFacet);
    // Rotary axis 2 tests against z and axis 1 against x. Every other value uses the perpendicular
    // test against -z.
    switch (m_header.nRotateAxis) {
    case 2:
        return ParallelTo(VECTORD(0, 0, 1), n) ? TRUE : FALSE;
    case 1:
        return ParallelTo(VECTORD(1, 0, 0), n) ? TRUE : FALSE;
    default:
        return n.IsPerpendicular(VECTORD(0, 0, -1)) ? TRUE : FALSE;
    }
}

void C3DRectObject::GetScanDirection(double out[3]) const {
    PlaneSensorDirection(GetStepFrame(), out);
}

void C3DRectObject::LinkAllFacets() {
    LinkFacetsInOrder(m_facets, 0, m_facets.GetSize());
}

void C3DRectObject::LinkFacetsToVertices() {
    // The grid's lists are emptied first so relinking does not add numbers twice. The border rows
    // are not cleared.
    m_grid.ClearFacetLinks();
    LinkAllFacets();
    for (C3DRectObject* child : m_subScans) {
        child->LinkFacetsToVertices();
    }
}
