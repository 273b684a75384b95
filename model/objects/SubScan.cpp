// Sub-scans: admission under a source surface, the border rows copied from
// the parent, the stitching band, the hole cut into the parent, tree paths and
// deletion inside the tree.
#include "model/ModelPreferences.h"
#include "model/mesh/FacetLinking.h"
#include "model/mesh/FacetsInRects.h"
#include "model/objects/RectObject.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both the row count and every row's length must reach this for a sub-scan to be admitted.
constexpr int MINIMUM_GRID = 4;

// The y of a grid row: the raw y of its first vertex.
bool RowY(const CVertexArray& row, int32_t* pY) {
    if (row.GetSize() == 0) {
        return false;
    }
    *pY = row.GetAt(0).m_ptRaw.y;
    return true;
}

// A copy of a parent vertex for a border row: it belongs to no facet and has
// no display vertex or boundary edge of its own.
CVertex BorderCopy(const CVertex& v) {
    // The copy drops the facet list, display vertex and ridge index, so stitching starts it fresh.
    CVertex copy(v);
    copy.m_arFacets.RemoveAll();
    copy.m_pViewVertex = nullptr;
    copy.m_nRidge = -1;
    return copy;
}

// Fills the row with the copies, sized once.
void SetRow(CVertexArray& row, const std::vector<const CVertex*>& sources) {
    // Sizing once before filling avoids regrowth while the copies are written.
    row.RemoveAll();
    row.SetSize(static_cast<INT_PTR>(sources.size()));
    for (size_t i = 0; i < sources.size(); ++i) {
        row.ElementAt(static_cast<INT_PTR>(i)) = BorderCopy(*sources[i]);
    }
}

bool XInside(const CVertex& v, const CLRect& area) {
    return area.left <= v.m_ptRaw.x && v.m_ptRaw.x <= area.right;
}

} // namespace

// Example: a grid of 5 rows in which one row has 3 vertices fails.
BOOL C3DRectObject::HasMinimumGrid() const {
    if (m_grid.GetSize() < MINIMUM_GRID) {
        return FALSE;
    }
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        if (m_grid.GetAt(r)->GetSize() < MINIMUM_GRID) {
            return FALSE;
        }
    }
    return TRUE;
}

void C3DRectObject::CopyAreaEdgeY2(CVertexArray& row, const CLRect& area) const {
    std::vector<const CVertex*> sources;
    const CVertexArray* source = nullptr;
    // This finds the first non-empty row with y >= bottom. An exact match is used as it is;
    // otherwise the row just before it, the last below bottom, is used. If the first such row is
    // row 0 and above bottom, or no row reaches bottom, the border stays empty. Example: rows at y
    // 0, 10, 20, 30 with bottom 25 use the row at 20.
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        int32_t y;
        if (!RowY(*m_grid.GetAt(r), &y) || y < area.bottom) {
            continue;
        }
        if (y == area.bottom) {
            source = m_grid.GetAt(r);
        } else if (r > 0) {
            source = m_grid.GetAt(r - 1);
        }
        break;
    }
    if (source != nullptr) {
        // Walking from the row's end, the first vertex left of the area ends the walk, so the
        // copies come out right to left.
        for (INT_PTR i = source->GetSize() - 1; i >= 0; --i) {
            const CVertex& v = source->GetAt(i);
            if (v.m_ptRaw.x < area.left) {
                break;
            }
            if (XInside(v, area)) {
                sources.push_back(&v);
            }
        }
    }
    SetRow(row, sources);
}

void C3DRectObject::CopyAreaEdgeY1(CVertexArray& row, const CLRect& area) const {
    std::vector<const CVertex*> sources;
    // The first non-empty row with y >= top is used even when it lies beyond top; its copies run
    // left to right, and the walk ends at the first vertex past right.
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        int32_t y;
        if (!RowY(*m_grid.GetAt(r), &y) || y < area.top) {
            continue;
        }
        const CVertexArray& source = *m_grid.GetAt(r);
        for (INT_PTR i = 0; i < source.GetSize(); ++i) {
            const CVertex& v = source.GetAt(i);
            if (v.m_ptRaw.x > area.right) {
                break;
            }
            if (XInside(v, area)) {
                sources.push_back(&v);
            }
        }
        break;
    }
    SetRow(row, sources);
}

void C3DRectObject::CopyAreaEdgeX1(CVertexArray& row, const CLRect& area) const {
    std::vector<const CVertex*> sources;
    // Rows are walked from last to first. Rows below bottom are skipped, and the walk stops at the
    // first row above top. Each row gives its first vertex with x >= left, so the copies run from
    // bottom to top.
    for (INT_PTR r = m_grid.GetSize() - 1; r >= 0; --r) {
        const CVertexArray& source = *m_grid.GetAt(r);
        int32_t y;
        if (!RowY(source, &y) || y > area.bottom) {
            continue;
        }
        if (y < area.top) {
            break;
        }
        for (INT_PTR i = 0; i < source.GetSize(); ++i) {
            if (source.GetAt(i).m_ptRaw.x >= area.left) {
                sources.push_back(&source.GetAt(i));
                break;
            }
        }
    }
    SetRow(row, sources);
}

void C3DRectObject::CopyAreaEdgeX2(CVertexArray& row, const CLRect& area) const {
    std::vector<const CVertex*> sources;
    // Rows are walked from first to last within top..bottom, and each gives its last vertex with x
    // <= right. Together with the other three edges, the borders form one loop: Y2 right to left,
    // X1 upward, Y1 left to right, X2 downward.
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        const CVertexArray& source = *m_grid.GetAt(r);
        int32_t y;
        if (!RowY(source, &y) || y < area.top) {
            continue;
        }
        if (y > area.bottom) {
            break;
        }
        for (INT_PTR i = source.GetSize() - 1; i >= 0; --i) {
            if (source.GetAt(i).m_ptRaw.x <= area.right) {
                sources.push_back(&source.GetAt(i));
                break;
            }
        }
    }
    SetRow(row, sources);
}

void C3DRectObject::BuildStitchBorders(C3DRectObject* pParent) {
    auto allEmpty = [](const auto& arrays) {
        for (const auto& a : arrays) {
            if (a.GetSize() != 0) {
                return false;
            }
        }
        return true;
    };
    // Borders are copied only once, and only with a parent. They are numbered after the grid: with
    // 100 grid vertices, the first border vertex gets 100.
    if (pParent != nullptr && allEmpty(m_borderRows)) {
        const CLRect area = GetAreaRect();
        pParent->CopyAreaEdgeY2(m_borderRows[BORDER_Y2], area);
        pParent->CopyAreaEdgeY1(m_borderRows[BORDER_Y1], area);
        pParent->CopyAreaEdgeX1(m_borderRows[BORDER_X1], area);
        pParent->CopyAreaEdgeX2(m_borderRows[BORDER_X2], area);
        auto number = static_cast<int32_t>(m_grid.GetVertexCount());
        ForEachBorderVertex([&](CVertex& v) { v.m_nNumber = number++; });
    }
    // The boundaries are pointers into the grid rows, built once and in the same directions as the
    // matching border rows, so that each strip pairs like with like.
    if (!allEmpty(m_boundaries) || m_grid.GetSize() == 0) {
        return;
    }
    const INT_PTR rows = m_grid.GetSize();
    CVertexArray& first = *m_grid[0];
    CVertexArray& last = *m_grid[rows - 1];
    for (INT_PTR i = last.GetSize() - 1; i >= 0; --i) {
        m_boundaries[BORDER_Y2].Add(&last.ElementAt(i));
    }
    m_boundaries[BORDER_Y1].SetFromArray(first);
    for (INT_PTR r = rows - 1; r >= 0; --r) {
        if (m_grid[r]->GetSize() > 0) {
            m_boundaries[BORDER_X1].Add(&m_grid[r]->ElementAt(0));
        }
    }
    for (INT_PTR r = 0; r < rows; ++r) {
        if (m_grid[r]->GetSize() > 0) {
            m_boundaries[BORDER_X2].Add(&m_grid[r]->ElementAt(m_grid[r]->GetSize() - 1));
        }
    }
}

void C3DRectObject::StitchBorders(BOOL bTriangles) {
    for (int k = 0; k < BORDER_COUNT; ++k) {
        // Stitching needs all four borders and all four boundaries; if any is empty, nothing is
        // added.
        if (m_borderRows[k].GetSize() == 0 || m_boundaries[k].GetSize() == 0) {
            return;
        }
    }
    const INT_PTR start = m_facets.GetSize();
    CVertexPtrArray border;
    for (int k = 0; k < BORDER_COUNT; ++k) {
        border.SetFromArray(m_borderRows[k]);
        // Each strip reserves its upper bound of facets, lets the triangulation advance counter,
        // then shrinks to what was used.
        int counter = static_cast<int>(m_facets.GetSize());
        m_facets.SetSize(counter +
                         StripFacetBound(border.GetSize(), m_boundaries[k].GetSize(), FALSE));
        TriangulateStrip(border, m_boundaries[k], m_facets, &counter, FALSE, bTriangles);
        m_facets.SetSize(counter);
    }
    // Only the facets added here, from start on, are linked.
    LinkFacetsInOrder(m_facets, start, m_facets.GetSize());
    // Each corner of the area stands in two border rows: the second copy's
    // facets are moved onto the first.
    auto first = [this](int k) { return &m_borderRows[k].ElementAt(0); };
    auto last = [this](int k) { return &m_borderRows[k].ElementAt(m_borderRows[k].GetSize() - 1); };
    const std::pair<CVertex*, CVertex*> merges[] = {{first(BORDER_X1), last(BORDER_Y2)},
                                                    {last(BORDER_X1), first(BORDER_Y1)},
                                                    {first(BORDER_X2), last(BORDER_Y1)},
                                                    {last(BORDER_X2), first(BORDER_Y2)}};
    for (const auto& [copy, kept] : merges) {
        copy->ReplaceInFacets(kept, m_facets);
        copy->RemoveFacet(-1); // no facet uses the copy any more
    }
}

void C3DRectObject::CutChildArea(const CLRect& rect) {
    CutChildAreas({rect});
}

void C3DRectObject::CutChildAreas(const std::vector<CLRect>& rects) {
    if (rects.empty()) {
        return;
    }
    // Facets are compacted in place and renumbered. Example: with 5 facets where 1 and 3 fall
    // inside, facets 0, 2 and 4 become 0, 1 and 2.
    const std::vector<bool> inside = FacetsWithinRects(m_facets, rects);
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        if (inside[static_cast<size_t>(i)]) {
            continue;
        }
        CFacet& facet = m_facets[kept];
        if (kept != i) {
            facet = m_facets[i];
            // Assignment copies only the used corners.
            std::fill(std::begin(facet.m_pVertex) + facet.GetCornerCount(),
                      std::end(facet.m_pVertex), nullptr);
        }
        facet.m_nNumber = static_cast<int32_t>(kept++);
    }
    if (kept < m_facets.GetSize()) {
        m_facets.SetSize(kept);
        m_facets.FreeExtra();
    }
    // Every index moved: the facet lists of the grid and the border rows are
    // rebuilt from the kept facets.
    ClearFacetLinks();
    LinkAllFacets();
    // The set flag asks for the display to be rebuilt from the changed facets.
    m_bRebuild = 1;
}

namespace {

// The tree path as "%d,%d,...,%d".
std::string PathText(const std::vector<int>& path) {
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(path[i]);
    }
    return text;
}

// The group name of a sub-scan: 0x01 and its parent's path. A path too long
// for the field is cut after its last whole number that fits, so that it
// never names a position that does not exist.
std::string PathGroupName(const std::vector<int>& path) {
    // Example with a limit of 6: "\x01" followed by "12,345,6" is cut to 7 characters. Character 6
    // is not a comma, so the text is cut at the last comma, leaving "\x01" followed by "12". If
    // that character is a comma, rfind would find it; the test therefore keeps the first 6
    // characters instead.
    std::string group = "\x01" + PathText(path);
    const size_t limit = OBJECT_NAME_SIZE - 1;
    if (group.size() > limit) {
        group.resize(limit + 1);
        const size_t comma = group.rfind(',');
        group.resize(group[limit] == ',' || comma == std::string::npos ? limit : comma);
    }
    return group;
}

void WriteChildPaths(C3DRectObject& surface, std::vector<int>& path) {
    // Every child of a surface shares one group name, built from that surface's path; the surface
    // itself is not renamed.
    const std::string group = PathGroupName(path);
    for (size_t j = 0; j < surface.m_subScans.size(); ++j) {
        C3DRectObject& child = *surface.m_subScans[j];
        child.SetGroupName(group.c_str());
        // The child's index is pushed for its own children and popped after, so siblings see the
        // same path.
        path.push_back(static_cast<int>(j));
        WriteChildPaths(child, path);
        path.pop_back();
    }
}

} // namespace

void C3DRectObject::SetChildPaths(int index) {
    // The path starts with the surface's own index in the object list.
    std::vector<int> path{index};
    WriteChildPaths(*this, path);
}

void C3DRectObject::CountWithChildren(int* pCounter, BOOL bVisibleOnly) const {
    // A hidden surface is not counted when bVisibleOnly is set, but its children are still visited
    // and counted by their own visibility.
    if (!bVisibleOnly || m_bVisible) {
        ++*pCounter;
    }
    for (const C3DRectObject* child : m_subScans) {
        child->CountWithChildren(pCounter, bVisibleOnly);
    }
}

// Depth-first; a root that is not a surface matches only itself.
C3DObject* FindInHierarchy(C3DObject* pRoot, C3DObject* pTarget) {
    if (pRoot == pTarget) {
        return pTarget;
    }
    auto* surface = dynamic_cast<C3DRectObject*>(pRoot);
    if (surface == nullptr) {
        return nullptr;
    }
    for (C3DRectObject* child : surface->m_subScans) {
        if (C3DObject* found = FindInHierarchy(child, pTarget)) {
            return found;
        }
    }
    return nullptr;
}

BOOL AdmitSubScan(C3DRectObject* pParent, C3DRectObject* pSubScan) {
    // The sub-scan is owned from here on. When its grid is too small it is deleted, and the
    // caller's pointer must not be used again.
    pSubScan->m_facets.RemoveAllAndUnlink();
    if (!pSubScan->HasMinimumGrid()) {
        delete pSubScan;
        return FALSE;
    }
    pParent->m_subScans.push_back(pSubScan);
    pSubScan->m_pParent = pParent;
    // Trimming comes after linking to the parent and before the borders, so border numbering
    // starts after the trimmed grid's vertex count.
    pSubScan->TrimGridEdges();
    pSubScan->BuildStitchBorders(pParent);
    return TRUE;
}

void DeleteSubScan(C3DRectObject* pSubScan) {
    // The parent is read before the delete and remeshed after it with the preferred triangle
    // setting.
    C3DRectObject* parent = pSubScan->m_pParent;
    delete pSubScan;
    if (parent != nullptr) {
        parent->CreatePolyMesh(GetModelPreferences().GetTriangle(), nullptr, nullptr);
    }
}
