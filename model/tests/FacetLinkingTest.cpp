// Linking runs of facets to their corners: the facet lists come out as adding
// the numbers one by one with CVertex::AddFacet makes them (same entries, same
// order), whatever the lists held before; and meshed surfaces, a fan around
// one point and a sub-scan's stitched band among them, link alike.
#include "model/mesh/FacetLinking.h"
#include "SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> LinkedNumbers(const CVertex& v) {
    return std::vector<DWORD>(v.m_arFacets.begin(), v.m_arFacets.end());
}

// Vertices with given facet lists and facets of given corners (-1: no
// corner), built alike twice to link each copy its own way.
struct LinkCase {
    std::string what;
    std::vector<std::vector<DWORD>> before; // per vertex
    std::vector<std::vector<int>> corners;  // per facet
    INT_PTR first = 0;                      // the run linked: first .. the end
};

struct LinkWorld {
    CVertexArray vertices;
    CFacetArray facets;

    explicit LinkWorld(const LinkCase& c) {
        vertices.SetSize(static_cast<INT_PTR>(c.before.size()));
        for (size_t i = 0; i < c.before.size(); ++i) {
            for (DWORD number : c.before[i]) {
                vertices[static_cast<INT_PTR>(i)].m_arFacets.Add(number);
            }
        }
        facets.SetSize(static_cast<INT_PTR>(c.corners.size()));
        for (size_t f = 0; f < c.corners.size(); ++f) {
            CFacet& facet = facets[static_cast<INT_PTR>(f)];
            facet.m_nNumber = static_cast<int32_t>(f);
            facet.m_nCount = static_cast<int32_t>(c.corners[f].size());
            for (size_t k = 0; k < c.corners[f].size(); ++k) {
                const int v = c.corners[f][k];
                facet.m_pVertex[k] = v < 0 ? nullptr : &vertices[v];
            }
        }
    }
    std::vector<std::vector<DWORD>> Lists() const {
        std::vector<std::vector<DWORD>> lists;
        for (INT_PTR i = 0; i < vertices.GetSize(); ++i) {
            lists.push_back(LinkedNumbers(vertices[i]));
        }
        return lists;
    }
};

// The rule the linking must keep: each number added on its own, facet by
// facet and corner by corner.
void LinkOneByOne(const CFacetArray& facets, INT_PTR first) {
    for (INT_PTR i = first; i < facets.GetSize(); ++i) {
        const CFacet& facet = facets[i];
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            if (facet.m_pVertex[k] != nullptr) {
                facet.m_pVertex[k]->AddFacet(static_cast<DWORD>(i));
            }
        }
    }
}

void ExpectLinkedAsOneByOne(const LinkCase& c) {
    SCOPED_TRACE(c.what);
    LinkWorld expected(c);
    LinkOneByOne(expected.facets, c.first);
    LinkWorld linked(c);
    LinkFacetsInOrder(linked.facets, c.first, linked.facets.GetSize());
    EXPECT_EQ(linked.Lists(), expected.Lists());
}

// A fan of n triangles around vertex 0 (vertices 1 .. n + 1 on its rim).
std::vector<std::vector<int>> FanAroundVertexZero(int n) {
    std::vector<std::vector<int>> corners;
    for (int i = 0; i < n; ++i) {
        corners.push_back({0, i + 1, i + 2});
    }
    return corners;
}

TEST(FacetLinking, ListsComeOutAsAddingEachNumberOnItsOwn) {
    const std::vector<LinkCase> cases = {
        {"empty lists, one quadrilateral", {{}, {}, {}, {}}, {{0, 1, 2, 3}}},
        {"a fan around one vertex", std::vector<std::vector<DWORD>>(42), FanAroundVertexZero(40)},
        {"a corner twice and three times in one facet",
         {{}, {}, {}},
         {{0, 1, 0}, {1, 1, 2, 1}, {2, 0, 1}}},
        {"null corners are passed over", {{}, {}, {}}, {{0, -1, 1, 2}, {-1, 1, 2}}},
        {"lists that held numbers in the run, below it and past it, out of order",
         {{7, 2, 30}, {3}, {}, {5, 4, 1000}, {}},
         {{0, 1, 2}, {1, 2, 3}, {0, 3, 4}, {0, 1, 3, 4}, {2, 3, 4}, {0, 4, 3}, {1, 2, 3}},
         2},
        {"a run from the middle, as the band after a sub-scan's own facets",
         {{}, {}, {}, {}},
         {{0, 1, 2}, {1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {3, 2, 1}},
         3},
        {"an empty run", {{1, 0}, {}}, {{0, 1, 1}}, 1},
    };
    for (const LinkCase& c : cases) {
        ExpectLinkedAsOneByOne(c);
    }
}

TEST(FacetLinking, ManySharedCornersAndEarlierNumbersLinkAsOneByOne) {
    std::mt19937 random(2024);
    for (int round = 0; round < 20; ++round) {
        LinkCase c;
        c.what = "round " + std::to_string(round);
        const int vertices = 3 + round;
        const int facets = 40 * (round + 1);
        c.before.resize(static_cast<size_t>(vertices));
        for (std::vector<DWORD>& list : c.before) {
            // Some lists hold numbers already: repeats, and numbers within,
            // before and past the run, in any order.
            const int held = static_cast<int>(random() % 4 == 0 ? random() % 6 : 0);
            for (int j = 0; j < held; ++j) {
                list.push_back(static_cast<DWORD>(random() % (facets + 10)));
            }
        }
        for (int f = 0; f < facets; ++f) {
            std::vector<int> corners(3 + random() % 2);
            for (int& corner : corners) {
                corner = random() % 10 == 0 ? -1 : static_cast<int>(random() % vertices);
            }
            c.corners.push_back(corners);
        }
        c.first = static_cast<INT_PTR>(random() % (facets / 2));
        ExpectLinkedAsOneByOne(c);
    }
}

// Every vertex of the surface's grid rows, then of its border rows.
std::vector<CVertex*> SurfaceVertices(C3DRectObject& surface) {
    std::vector<CVertex*> all;
    auto addRow = [&all](CVertexArray& row) {
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            all.push_back(&row[i]);
        }
    };
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        addRow(*surface.m_grid[r]);
    }
    for (CVertexArray& row : surface.m_borderRows) {
        addRow(row);
    }
    return all;
}

// Every vertex of the surface's grid and border rows, with its facet list.
std::map<const CVertex*, std::vector<DWORD>> AllLists(C3DRectObject& surface) {
    std::map<const CVertex*, std::vector<DWORD>> lists;
    for (const CVertex* v : SurfaceVertices(surface)) {
        lists[v] = LinkedNumbers(*v);
    }
    return lists;
}

void RestoreLists(const std::map<const CVertex*, std::vector<DWORD>>& lists) {
    for (const auto& [vertex, numbers] : lists) {
        CFacetNumberList& list = const_cast<CVertex*>(vertex)->m_arFacets;
        list.RemoveAll();
        for (DWORD number : numbers) {
            list.Add(number);
        }
    }
}

// Relinking the facets of a meshed surface and its sub-scans from the lists
// meshing left (the grid's emptied, the border rows' kept) gives the lists
// that adding the numbers one by one gives.
void ExpectRelinkedAsOneByOne(C3DRectObject& surface) {
    std::vector<C3DRectObject*> tree = {&surface};
    for (size_t i = 0; i < tree.size(); ++i) {
        tree.insert(tree.end(), tree[i]->m_subScans.begin(), tree[i]->m_subScans.end());
    }
    std::vector<std::map<const CVertex*, std::vector<DWORD>>> meshed, expected;
    for (C3DRectObject* s : tree) {
        meshed.push_back(AllLists(*s));
    }
    for (C3DRectObject* s : tree) {
        s->m_grid.ClearFacetLinks();
        LinkOneByOne(s->m_facets, 0);
        expected.push_back(AllLists(*s));
    }
    for (size_t i = 0; i < tree.size(); ++i) {
        RestoreLists(meshed[i]);
    }
    surface.LinkFacetsToVertices();
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(AllLists(*tree[i]), expected[i]) << "surface " << i << " of the tree";
    }
}

TEST(FacetLinking, MeshingAFanLinksEachFacetOnceInOrder) {
    // A row gap-filled to 300 points beside a row of one point.
    auto surface = NewSurface();
    SetArea(*surface, 0, 0, 2990, 10, 10);
    AddRow(*surface, {Pt(0, 0, 5), Pt(2990, 0, 6)});
    AddRow(*surface, {Pt(0, 10, 7)});
    surface->UpdateWorldCoords(NO_ROTATION);
    ASSERT_EQ(surface->m_grid[0]->GetSize(), 300);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(surface->m_facets.GetSize(), 299);
    std::vector<DWORD> all;
    for (DWORD f = 0; f < 299; ++f) {
        all.push_back(f);
    }
    EXPECT_EQ(LinkedNumbers(surface->m_grid[1]->GetAt(0)), all);
    ExpectRelinkedAsOneByOne(*surface);
}

TEST(FacetLinking, ASubScansStitchedBandRelinksAsOneByOne) {
    for (BOOL triangles : {FALSE, TRUE}) {
        SCOPED_TRACE(triangles);
        auto parent = GridSurface(0, 0, 10, 10, 10, 5);
        C3DRectObject* child = GridSurface(30, 30, 7, 7, 5, 6).release();
        ASSERT_TRUE(AdmitSubScan(parent.get(), child));
        parent->CreatePolyMesh(triangles, nullptr, nullptr);
        ASSERT_EQ(parent->m_subScans.size(), 1u);
        // The band's corners held numbers before the sub-scan's own facets
        // were linked: those lists do not ascend.
        bool unordered = false;
        for (const CVertex* v : SurfaceVertices(*child)) {
            const std::vector<DWORD> list = LinkedNumbers(*v);
            unordered = unordered || !std::is_sorted(list.begin(), list.end());
        }
        EXPECT_TRUE(unordered);
        ExpectRelinkedAsOneByOne(*parent);
    }
}

} // namespace
