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

// Random lists and facets over the vertices: each list holds held() numbers
// already (repeats, and numbers within, before and past the run, in any
// order); some corners are null.
template <typename Held>
LinkCase RandomCase(std::mt19937& random, int round, int vertices, int facets, Held held) {
    LinkCase c;
    c.what = "round " + std::to_string(round);
    c.before.resize(static_cast<size_t>(vertices));
    for (std::vector<DWORD>& list : c.before) {
        const int count = held();
        for (int j = 0; j < count; ++j) {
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
    return c;
}

TEST(FacetLinking, ManySharedCornersAndEarlierNumbersLinkAsOneByOne) {
    std::mt19937 random(2024);
    for (int round = 0; round < 20; ++round) {
        const int facets = 40 * (round + 1);
        LinkCase c = RandomCase(random, round, 3 + round, facets, [&] {
            return static_cast<int>(random() % 4 == 0 ? random() % 6 : 0);
        });
        c.first = static_cast<INT_PTR>(random() % (facets / 2));
        ExpectLinkedAsOneByOne(c);
    }
}

// Random lists and facets over few vertices, some lists long (the centre of
// a fan).
LinkCase RandomCaseWithLongLists(std::mt19937& random, int round) {
    return RandomCase(random, round, 3 + round % 7, 30 + 25 * round, [&] {
        return static_cast<int>(random() % 3 == 0 ? random() % 80 : random() % 4);
    });
}

TEST(FacetLinking, LinkingSomeFacetsOfARunLinksAsAddingThoseOnTheirOwn) {
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        const LinkCase c = RandomCaseWithLongLists(random, round);
        SCOPED_TRACE(c.what);
        const auto linked = [](INT_PTR f) { return f % 3 != 1; };
        LinkWorld expected(c);
        for (INT_PTR f = 0; f < expected.facets.GetSize(); ++f) {
            if (linked(f)) {
                expected.facets[f].LinkToCorners(static_cast<DWORD>(f));
            }
        }
        LinkWorld world(c);
        CInOrderFacetLinker linker(world.facets, 0, world.facets.GetSize());
        for (INT_PTR f = 0; f < world.facets.GetSize(); ++f) {
            if (linked(f)) {
                linker.Link(world.facets[f], static_cast<DWORD>(f));
            }
        }
        EXPECT_EQ(world.Lists(), expected.Lists());
    }
}

TEST(FacetUnlinking, ListsComeOutAsRemovingEachNumberOnItsOwn) {
    std::mt19937 random(31);
    for (int round = 0; round < 12; ++round) {
        const LinkCase c = RandomCaseWithLongLists(random, round);
        SCOPED_TRACE(c.what);
        LinkWorld expected(c);
        LinkWorld world(c);
        for (CFacetArray* facets : {&expected.facets, &world.facets}) {
            LinkFacetsInOrder(*facets, 0, facets->GetSize());
            // Some numbers are not the facets' indexes, one is -1 (every
            // entry goes), and only some facets are taken out.
            for (INT_PTR f = 0; f < facets->GetSize(); f += 5) {
                (*facets)[f].m_nNumber = f == 25 * (round % 2) ? -1 : static_cast<int32_t>(f / 2);
            }
        }
        const auto taken = [](INT_PTR f) { return f % 4 != 3; };
        for (INT_PTR f = 0; f < expected.facets.GetSize(); ++f) {
            if (taken(f)) {
                expected.facets[f].UnlinkFromCorners();
            }
        }
        CFacetUnlinker unlinker;
        for (INT_PTR f = 0; f < world.facets.GetSize(); ++f) {
            if (taken(f)) {
                unlinker.Unlink(world.facets[f]);
            }
        }
        unlinker.Finish();
        EXPECT_EQ(world.Lists(), expected.Lists());
    }
}

TEST(FacetLinking, MovingAFansCentreOntoAnotherVertexAddsEachFacetOnce) {
    for (const int fan : {5, 200}) {
        SCOPED_TRACE(fan);
        // Vertex 0 is the centre (moved onto vertex 1, which holds some of
        // the numbers already); its list also names numbers outside the
        // array and a facet that does not hold it.
        LinkCase c;
        c.what = "fan";
        c.corners = FanAroundVertexZero(fan);
        c.corners.push_back({1, 2, 3});
        c.before.resize(static_cast<size_t>(fan) + 2);
        LinkWorld world(c);
        LinkFacetsInOrder(world.facets, 0, world.facets.GetSize());
        CVertex& centre = world.vertices[0];
        CVertex& other = world.vertices[1];
        centre.m_arFacets.Add(static_cast<DWORD>(fan));      // the facet without it
        centre.m_arFacets.Add(static_cast<DWORD>(fan + 50)); // past the array
        centre.m_arFacets.Add(3);                            // a repeat
        // The reference: each facet whose corner is moved is added to the
        // other list unless that list holds it.
        std::vector<DWORD> expected = LinkedNumbers(other);
        for (const DWORD f : LinkedNumbers(centre)) {
            const bool holds = f < static_cast<DWORD>(fan);
            if (holds && std::find(expected.begin(), expected.end(), f) == expected.end()) {
                expected.push_back(f);
            }
        }
        centre.ReplaceInFacets(&other, world.facets);
        EXPECT_EQ(LinkedNumbers(other), expected);
        for (int f = 0; f < fan; ++f) {
            EXPECT_EQ(world.facets[f].m_pVertex[0], &other);
        }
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
