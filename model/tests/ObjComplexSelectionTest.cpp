// The container's vertex selections and the marks that preview them.
#include "model/objects/ObjComplex.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"
#include "model/tests/TestObject.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/tests/FakeEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Display vertices for the tests, kept alive beside the objects.
class CViews {
public:
    // Gives the vertex a display vertex at the pixel on screen 0.
    void Show(CVertex& v, POINT pixel) {
        // Each display vertex lives on the heap behind a unique_ptr, so its address stays fixed
        // when m_views grows and the pointer handed to the vertex stays valid.
        m_views.push_back(std::make_unique<CGLViewVertex>());
        *m_views.back()->GetPixel(0) = pixel;
        // The vertex only borrows this pointer; m_views is the owner and frees it.
        v.m_pViewVertex = m_views.back().get();
    }
    // Every vertex of the row at its raw (x, y) as pixel.
    void ShowRow(CVertexArray& row) {
        // The pixel is the raw x and y, so a grid point at raw (20, 10) shows at pixel (20, 10),
        // and the screen rectangles in the tests can be written in raw units.
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            CVertex& v = row.ElementAt(i);
            Show(v, POINT{v.m_ptRaw.x, v.m_ptRaw.y});
        }
    }
    // Only m_grid is walked; border rows must be shown with ShowRow on their own, as the
    // border-row test does.
    void ShowGrid(C3DObject& object) {
        for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
            ShowRow(*object.m_grid[r]);
        }
    }

private:
    std::vector<std::unique_ptr<CGLViewVertex>> m_views;
};

// True when the vertex is selected; its display vertex must agree.
bool Selected(const CVertex& v) {
    // IsSelected gives a BOOL, so any nonzero value counts as selected.
    const bool flag = v.IsSelected() != FALSE;
    // A vertex with no display vertex is judged by its own flag alone.
    if (v.m_pViewVertex != nullptr) {
        // Every selection check in these tests also checks that the display vertex mirrors the
        // vertex flag, so a selection that sets one and not the other fails here.
        EXPECT_EQ(flag, v.m_pViewVertex->IsSelected() != FALSE);
    }
    return flag;
}

// A one-row object whose vertices stand at the given angles about an axis.
struct AngleRow {
    C3DObjComplex objects;
    CTestObject* object = nullptr;
    CViews views;

    // Builds one row whose raw x is the index (0, 1, 2, ...) so the vertices are distinct, then
    // overwrites each world position with place(angle). The sector tests read only world
    // positions, so every pixel is (0, 0).
    AngleRow(const std::vector<double>& degrees,
             const std::function<VECTORF(double radians)>& place) {
        auto made = std::make_unique<CTestObject>();
        made->Reset();
        std::vector<tagSCAN_POINT> row;
        for (size_t i = 0; i < degrees.size(); ++i) {
            row.push_back(Pt(static_cast<int>(i), 0, 0));
        }
        AddRow(*made, row);
        for (size_t i = 0; i < degrees.size(); ++i) {
            CVertex& v = made->m_grid[0]->ElementAt(static_cast<INT_PTR>(i));
            // Degrees become radians, e.g. 90 becomes pi / 2.
            v.m_vWorld = place(degrees[i] * std::numbers::pi / 180.0);
            // Each vertex gets a display vertex; a test below removes one to see that it is passed
            // over.
            views.Show(v, POINT{0, 0});
        }
        // The pointer is taken before release hands ownership to the container through Add.
        object = made.get();
        objects.Add(made.release());
    }
    CVertex& At(INT_PTR i) { return object->m_grid[0]->ElementAt(i); }
    // Row order, each read through Selected so the display vertices are checked as well.
    std::vector<bool> Selection() {
        std::vector<bool> out;
        for (INT_PTR i = 0; i < object->m_grid[0]->GetSize(); ++i) {
            out.push_back(Selected(At(i)));
        }
        return out;
    }
};

// World position at the angle about Z as the Z sector measures it (180 minus
// the angle of (x, y) from +y), at height z.
VECTORF AboutZ(double radians, float z = 0.0f) {
    // Worked values: 90 degrees gives phi = pi / 2 and the point (1, 0, z), which lies 90 from +y;
    // 0 degrees gives phi = pi and (0, -1, z), which lies 180 from +y, so 180 - 180 = 0.
    const double phi = std::numbers::pi - radians;
    return VECTORF(static_cast<float>(std::sin(phi)), static_cast<float>(std::cos(phi)), z);
}

// World position at the angle about X (the angle of (y, z) from +z), at x.
VECTORF AboutX(double radians, float x = 0.0f) {
    // 0 radians gives (x, 0, 1) on +z; pi / 2 gives (x, 1, 0).
    return VECTORF(x, static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians)));
}

// The sector from 350 to 10 crosses 360, so a plain start-to-end range test would pick the wrong
// side.
TEST(SectorSelection, ASectorPassingThreeSixtyAndItsComplement) {
    struct Case {
        const char* axis;
        std::function<VECTORF(double)> place;
        // Wraps the sector call of one axis so the same angles and expectations run for both Z and
        // X.
        std::function<void(C3DObjComplex&, const VECTORF&, const VECTORF&, BOOL)> select;
    };
    const Case cases[] = {
        {"Z", [](double r) { return AboutZ(r); },
         [](C3DObjComplex& c, const VECTORF& a, const VECTORF& b, BOOL rep) {
             c.SelectInZSector(a, b, rep);
         }},
        {"X", [](double r) { return AboutX(r); },
         [](C3DObjComplex& c, const VECTORF& a, const VECTORF& b, BOOL rep) {
             c.SelectInXSector(a, b, rep);
         }},
    };
    // 355 and 5 lie inside the 350..10 sector, 180 and 90 outside it, and 350 and 10 sit exactly
    // on its bounds.
    const std::vector<double> degrees = {355, 5, 180, 90, 350, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // A fresh ring for each axis, so no selection carries over from the previous case.
        AngleRow ring(degrees, c.place);
        const VECTORF at350 = c.place(350 * std::numbers::pi / 180),
                      at10 = c.place(10 * std::numbers::pi / 180);

        // From 350 to 10 with replace: 355, 5 and both bounds are picked, so the bounds are
        // inclusive.
        c.select(ring.objects, at350, at10, TRUE);
        EXPECT_EQ(ring.Selection(), (std::vector<bool>{true, true, false, false, true, true}));

        // Swapping the ends gives the long way round, 10 through 180 to 350: 180 and 90 are
        // picked, and the bounds again belong to the sector.
        c.select(ring.objects, at10, at350, TRUE);
        EXPECT_EQ(ring.Selection(), (std::vector<bool>{false, false, true, true, true, true}));

        // Without replace the selection only grows.
        c.select(ring.objects, at350, at10, FALSE);
        // The earlier set {350, 10, 180, 90} grows by 355 and 5 to cover every vertex.
        EXPECT_EQ(ring.Selection(), (std::vector<bool>{true, true, true, true, true, true}));

        // Mesh mode leaves the scans alone.
        ring.objects.m_bPolyMeshMode = TRUE;
        // Replace is TRUE, yet the expected selection is unchanged, so nothing is cleared either.
        c.select(ring.objects, at10, at10, TRUE);
        EXPECT_EQ(ring.Selection(), (std::vector<bool>{true, true, true, true, true, true}));
    }
}

TEST(SectorSelection, TheAxisRangeLimitsAndVerticesWithoutDisplayStayUnselected) {
    // All four vertices stand at 5 degrees, inside the 0..10 sector picked below, so only the
    // other conditions can exclude them.
    AngleRow ring({5, 5, 5, 5}, [](double r) { return AboutZ(r); });
    // The picked heights run from -1 to 2, taken from the z of the two corners; 2.5 is outside.
    ring.At(1).m_vWorld.z = 2.5f; // above the picked range
    ring.At(2).m_pViewVertex = nullptr;
    // Pre-selected although replace is FALSE below, yet it is expected to end unselected.
    ring.At(2).SetFlag(VERTEX_SELECTED, TRUE);
    // A masked vertex is expected to stay out of the sector selection.
    ring.At(3).SetFlag(VERTEX_MASKED, TRUE);

    // Corners at 0 degrees, height -1 and at pi / 18 (10 degrees), height 2.
    ring.objects.SelectInZSector(AboutZ(0.0, -1.0f), AboutZ(std::numbers::pi / 18, 2.0f), FALSE);

    // Only vertex 0 passes every condition: in the angle and height range, shown, and not masked.
    EXPECT_TRUE(Selected(ring.At(0)));
    EXPECT_FALSE(Selected(ring.At(1)));
    EXPECT_FALSE(Selected(ring.At(2)));
    EXPECT_FALSE(Selected(ring.At(3)));
}

// A 5 x 5 plane (raw x and y 0 .. 40) shown at its raw x, y as pixels, with
// facets only over its lower-left 3 x 3 points.
struct ShownPlane {
    C3DObjComplex objects;
    CTestRect* plane = nullptr;
    CViews views;

    ShownPlane() {
        auto made = GridSurface(0, 0, 5, 5, 10);
        // Two by two facets span the three by three points with raw x and y 0, 10 and 20; points
        // at raw 30 or 40 belong to no facet.
        for (int r = 0; r < 2; ++r) {
            for (int i = 0; i < 2; ++i) {
                CFacet f;
                // Numbered by position in m_facets, so the four facets are 0..3.
                f.m_nNumber = static_cast<int32_t>(made->m_facets.GetSize());
                f.m_nCount = 4;
                // Corners go round the cell: (i, r), (i + 1, r), (i + 1, r + 1), (i, r + 1).
                f.m_pVertex[0] = &made->m_grid[r]->ElementAt(i);
                f.m_pVertex[1] = &made->m_grid[r]->ElementAt(i + 1);
                f.m_pVertex[2] = &made->m_grid[r + 1]->ElementAt(i + 1);
                f.m_pVertex[3] = &made->m_grid[r + 1]->ElementAt(i);
                for (CVertex* v : f.m_pVertex) {
                    // Each corner records the facet number; the shared point at raw (10, 10) ends
                    // up with all four numbers.
                    v->AddFacet(static_cast<DWORD>(f.m_nNumber));
                }
                made->m_facets.Add(f);
            }
        }
        views.ShowGrid(*made);
        plane = made.get();
        objects.Add(made.release());
    }
    // Raw coordinates map to indices by dividing by 10: At(30, 20) is row 2, element 3. Only
    // multiples of 10 from 0 to 40 are meaningful.
    CVertex& At(int x, int y) { return plane->m_grid[y / 10]->ElementAt(x / 10); }
    // Counts over all 25 grid points.
    int CountSelected() {
        int n = 0;
        for (int y = 0; y <= 40; y += 10) {
            for (int x = 0; x <= 40; x += 10) {
                n += Selected(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST(ShapeSelection, SurfacesSelectOnlyFacetCornersButRawRectanglesAnyGridVertex) {
    ShownPlane shown;
    // The rectangle spans -5 to 45 on both axes and so covers every pixel of the plane.
    shown.objects.SelectInScreenRect(CLRect(-5, 45, -5, 45), TRUE, 0);
    // Only the 9 facet corners are selected; (40, 40) is covered but has no facet.
    EXPECT_EQ(shown.CountSelected(), 9);
    EXPECT_FALSE(Selected(shown.At(40, 40)));

    shown.objects.ClearSelection();
    EXPECT_EQ(shown.CountSelected(), 0);

    // Points given in any order; bounds included.
    shown.objects.SelectByRawRect(POINT{40, 10}, POINT{20, 0}, FALSE);
    // The box from (20, 0) to (40, 10) holds x 20, 30, 40 times y 0, 10, which is 6 points. Some
    // have no facet, so the raw rectangle ignores facets.
    EXPECT_EQ(shown.CountSelected(), 6);
    EXPECT_TRUE(Selected(shown.At(40, 10)));
    // With replace, the 4 points from (30, 30) to (40, 40) take the place of the earlier 6.
    shown.objects.SelectByRawRect(POINT{30, 30}, POINT{40, 40}, TRUE);
    EXPECT_EQ(shown.CountSelected(), 4);
    EXPECT_FALSE(Selected(shown.At(20, 0)));
    shown.objects.m_bPolyMeshMode = TRUE;
    // In mesh mode, the raw rectangle over the whole plane leaves the scan's count at 4 despite
    // replace.
    shown.objects.SelectByRawRect(POINT{0, 0}, POINT{40, 40}, TRUE);
    EXPECT_EQ(shown.CountSelected(), 4);
}

TEST(ShapeSelection, ASurfaceWithoutFacetsSelectsItsShownPoints) {
    // One line, meshed: no facet, its measured points kept and shown.
    C3DObjComplex objects;
    auto made = NewSurface();
    SetArea(*made, 0, 0, 30, 0, 10);
    // The third point has a last argument of 0, and the test expects it never to be selected.
    AddRow(*made, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(20, 0, 5, 0), Pt(30, 0, 5)});
    // Meshing a single row yields no facets, which the assert pins, so no point is a facet corner.
    made->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(made->m_facets.GetSize(), 0);
    // The reference is taken before release passes ownership to the container.
    C3DRectObject& line = *made;
    objects.Add(made.release());
    CViews views;
    views.ShowGrid(line);
    // x from 5 to 35 and y from -1 to 1 cover pixels 10, 20 and 30 on y = 0 but not pixel 0.
    objects.SelectInScreenRect(CLRect(5, 35, -1, 1), TRUE, 0);
    const CVertexArray& row = *line.m_grid[0];
    EXPECT_FALSE(Selected(row.GetAt(0)));
    EXPECT_TRUE(Selected(row.GetAt(1)));
    EXPECT_FALSE(Selected(row.GetAt(2))) << "not measured";
    EXPECT_TRUE(Selected(row.GetAt(3)));
    objects.ClearSelection();
    EXPECT_FALSE(Selected(row.GetAt(1)));
}

TEST(ShapeSelection, EllipseInItsRectangleAndNothingForAFlatOne) {
    ShownPlane shown;
    // Pre-selects the single point (0, 0) so the replace below can be seen to clear it.
    shown.objects.SelectByRawRect(POINT{0, 0}, POINT{0, 0}, FALSE);
    // The region test looks at the pixel one up and left: (20, 20) is inside,
    // the corner (0, 0) of the box is not.
    shown.objects.SelectInEllipse(CLRect(30, 0, 30, 0), TRUE, 0);
    // (20, 20) and (10, 10) lie well inside the ellipse inscribed in the 0..30 box, centred on
    // (15, 15) with radius 15.
    EXPECT_TRUE(Selected(shown.At(20, 20)));
    EXPECT_TRUE(Selected(shown.At(10, 10)));
    EXPECT_FALSE(Selected(shown.At(0, 0)));

    // Adds (0, 0) back without clearing the points the ellipse picked.
    shown.objects.SelectByRawRect(POINT{0, 0}, POINT{0, 0}, FALSE);
    // The box is 10 to 10 on one axis and so has no width. Even with replace, (0, 0) and (20, 20)
    // are expected to stay selected, so a flat ellipse changes nothing.
    shown.objects.SelectInEllipse(CLRect(10, 10, 0, 40), TRUE, 0);
    EXPECT_TRUE(Selected(shown.At(0, 0)));
    EXPECT_TRUE(Selected(shown.At(20, 20)));
}

TEST(ShapeSelection, MeshModeSelectsTheMeshAlone) {
    ShownPlane shown;
    auto mesh = std::make_unique<CTestMesh>();
    mesh->MakeQuads(1);
    for (INT_PTR i = 0; i < mesh->m_vertices.GetSize(); ++i) {
        // Mesh vertex i is shown at pixel (10 i, 0).
        shown.views.Show(mesh->m_vertices[i], POINT{static_cast<LONG>(i * 10), 0});
    }
    CTestMesh* pMesh = mesh.get();
    // The container takes the mesh; pMesh is kept only for the checks.
    shown.objects.m_pPolyMesh = mesh.release();
    shown.objects.m_bPolyMeshMode = TRUE;

    // The square spans x -5..15 and y -5..5, covering pixels 0 and 10, which are mesh vertices 0
    // and 1.
    const POINT square[] = {{-5, -5}, {15, -5}, {15, 5}, {-5, 5}};
    shown.objects.SelectInPolygon(square, 4, TRUE, 0);
    EXPECT_TRUE(Selected(pMesh->m_vertices[0]));
    EXPECT_TRUE(Selected(pMesh->m_vertices[1]));
    EXPECT_FALSE(Selected(pMesh->m_vertices[2]));
    // The plane's points at pixels 0 and 10 are inside the square too, but mesh mode leaves them
    // alone.
    EXPECT_EQ(shown.CountSelected(), 0);
    // Without replace, vertex 3 at pixel 30 is added and vertices 0 and 1 stay selected.
    shown.objects.SelectInScreenRect(CLRect(25, 35, -1, 1), FALSE, 0);
    EXPECT_TRUE(Selected(pMesh->m_vertices[3]));
    EXPECT_TRUE(shown.objects.HasSelection());

    shown.objects.ClearSelection();
    // Clearing reaches the mesh as well as the scans.
    EXPECT_FALSE(pMesh->HasSelection());
    EXPECT_EQ(shown.CountSelected(), 0);
}

TEST(ShapeSelection, BorderRowsAndSubScansTakePartAndAreCleared) {
    ShownPlane shown;
    auto child = GridSurface(100, 100, 2, 2, 10);
    CTestRect* pChild = child.get();
    CFacet f;
    // A triangle made of the first two points of row 0 and one border vertex.
    f.m_nCount = 3;
    f.m_pVertex[0] = &pChild->m_grid[0]->ElementAt(0);
    f.m_pVertex[1] = &pChild->m_grid[0]->ElementAt(1);
    CVertexArray& border = pChild->m_borderRows[BORDER_Y1];
    border.SetSize(1);
    // Shown later through ShowRow at pixel (105, 95).
    border[0].m_ptRaw = tagPOINT3D{105, 95, 0};
    f.m_pVertex[2] = &border[0];
    pChild->m_facets.Add(f);
    for (CVertex* v : {f.m_pVertex[0], f.m_pVertex[1], f.m_pVertex[2]}) {
        // Facet number 0 goes on each corner, so all three count as facet corners.
        v->AddFacet(0);
    }
    shown.views.ShowGrid(*pChild);
    shown.views.ShowRow(border);
    // The child is reached only through the plane's sub-scan list, with the plane set as its
    // parent.
    pChild->m_pParent = shown.plane;
    shown.plane->m_subScans.push_back(child.release());

    // x and y from 90 to 200 cover the child and the border vertex but none of the plane, whose
    // pixels stop at 40.
    shown.objects.SelectInScreenRect(CLRect(90, 200, 90, 200), TRUE, 0);
    EXPECT_TRUE(Selected(pChild->m_grid[0]->GetAt(0)));
    EXPECT_TRUE(Selected(pChild->m_grid[0]->GetAt(1)));
    // Shown and inside the rectangle but in no facet, so the facet-corner rule applies to
    // sub-scans as it does to the plane.
    EXPECT_FALSE(Selected(pChild->m_grid[1]->GetAt(0))) << "no facet";
    EXPECT_TRUE(Selected(border[0]));

    shown.objects.ClearSelection();
    EXPECT_FALSE(Selected(pChild->m_grid[0]->GetAt(0)));
    // Clearing reaches border rows of sub-scans as well.
    EXPECT_FALSE(Selected(border[0]));
}

TEST(ShapeSelection, AddingByScreenRectangleNeverUnselects) {
    ShownPlane shown;
    // Pre-selects (40, 40), which lies outside the rectangle added below.
    shown.objects.SelectByRawRect(POINT{40, 40}, POINT{40, 40}, FALSE);
    // Without a display vertex, (30, 0) cannot be matched to a pixel.
    shown.At(30, 0).m_pViewVertex = nullptr;
    // The corners are given in reverse order and cover x 20..40 and y 0..10 on screen 0.
    shown.objects.AddSelectionInScreenRect(0, POINT{40, 10}, POINT{20, 0});
    EXPECT_TRUE(Selected(shown.At(40, 40)));
    EXPECT_TRUE(Selected(shown.At(20, 0)));
    EXPECT_TRUE(Selected(shown.At(40, 10)));
    EXPECT_FALSE(Selected(shown.At(30, 0)));
    // The 6 covered points minus (30, 0) give 5, plus the kept (40, 40). (40, 10) has no facet yet
    // is picked, so this path takes any shown grid vertex.
    EXPECT_EQ(shown.CountSelected(), 6);
}

// Records the dots and the lines the marks draw.
class CRecordingEngine2D : public CRecordingDrawer {
public:
    // Pixels of every dot, in drawing order; lines are recorded by the base class.
    std::vector<POINT> dots;

    // Every dot must use colour value 255 and size 3; anything else fails the test at once.
    void DotAt(const POINT* pt, COLORREF colour, int size) override {
        EXPECT_EQ(colour, COLORREF{255});
        EXPECT_EQ(size, 3);
        dots.push_back(*pt);
    }
};

TEST(AreaMarks, RawRectangleMarksCornersAndTheEdgesBetweenThem) {
    ShownPlane shown;
    // Both coordinate systems and the scan kind are set to 0; the sector test below shows that
    // other coordinate systems change which marks are drawn.
    shown.plane->m_header.nCoordSys[0] = shown.plane->m_header.nCoordSys[1] = 0;
    shown.plane->m_header.nScanKind = 0;
    CRecordingEngine2D engine;
    // Only the corner (0, 0) and its neighbour (10, 0): one edge of the first
    // facet (two corners, the edge's end dotted again) and one corner of the
    // facet beside it.
    shown.objects.DrawAreaMarks(&engine, &shown.At(10, 0), &shown.At(0, 0), 0);
    EXPECT_EQ(engine.dots.size(), 3u + 1u);
    ASSERT_EQ(engine.lines.size(), 1u);
    const auto& [from, to] = engine.lines[0];
    // The single line joins the pixels of (0, 0) and (10, 0), 10 apart along one axis.
    EXPECT_EQ(std::abs(from.x - to.x) + std::abs(from.y - to.y), 10);

    // The whole lower-left facet and the edges of its three neighbours.
    engine = CRecordingEngine2D();
    // These two corners span the whole lower-left facet, raw (0, 0) to (10, 10).
    shown.objects.DrawAreaMarks(&engine, &shown.At(0, 0), &shown.At(10, 10), 0);
    EXPECT_EQ(engine.lines.size(), 4u + 2u);
    // Its 4 corners and 4 edge ends give 8 dots; each of the two side neighbours shares an edge (3
    // dots), and the diagonal neighbour shares one corner (1 dot).
    EXPECT_EQ(engine.dots.size(), 8u + 3u + 3u + 1u);
}

// A picked box is marked by its raw corners as the raw-rectangle preview
// marks it, whichever corner comes first.
TEST(AreaMarks, APickedBoxIsMarkedOnTheDataInsideItsRawRectangle) {
    ShownPlane shown;
    shown.plane->m_header.nCoordSys[0] = shown.plane->m_header.nCoordSys[1] = 0;
    shown.plane->m_header.nScanKind = 0;
    // The z values -50 and 900 differ from the plane's points, yet the counts match the
    // raw-rectangle case, so only x and y bound the box.
    const int corners[2][3] = {{0, 0, -50}, {10, 10, 900}};
    // Both orders must give the same counts.
    for (const bool reversed : {false, true}) {
        CRecordingEngine2D engine;
        shown.objects.DrawRectAreaMarks(&engine, corners[reversed ? 1 : 0],
                                        corners[reversed ? 0 : 1], 0);
        EXPECT_EQ(engine.lines.size(), 4u + 2u) << reversed;
        EXPECT_EQ(engine.dots.size(), 8u + 3u + 3u + 1u) << reversed;
    }
}

TEST(AreaMarks, SectorMarksForScansAboutYAndNoneAboutX) {
    ShownPlane shown;
    for (int y = 0; y <= 40; y += 10) {
        for (int x = 0; x <= 40; x += 10) {
            // Column x stands at 5 + x / 10 degrees about Z, at height y: At(20, 30) is at 7
            // degrees, z 30. x / 10 is integer division before the addition.
            shown.At(x, y).m_vWorld =
                AboutZ((5.0 + x / 10) * std::numbers::pi / 180, static_cast<float>(y));
        }
    }
    shown.plane->m_header.nScanKind = 0;
    // With a circumferential first axis, the marks are drawn as lines only.
    shown.plane->m_header.nCoordSys[0] = COORDSYS_CIRCUMFERENTIAL;
    CRecordingEngine2D engine;
    // The facet over angles 5 .. 6 and heights 0 .. 10, all four corners.
    shown.objects.DrawAreaMarks(&engine, &shown.At(0, 0), &shown.At(10, 10), 0);
    EXPECT_TRUE(engine.dots.empty());
    // 21 lines: the 6 edges of the rectangular case plus one line for each of the 15 places the
    // rectangular case dotted.
    EXPECT_EQ(engine.lines.size(), 12u + 4u + 4u + 1u);
    int diagonals = 0;
    for (const auto& [from, to] : engine.lines) {
        // A one-pixel diagonal, to = from + (1, 1), takes the place of each dot.
        diagonals += (to.x == from.x + 1 && to.y == from.y + 1) ? 1 : 0;
    }
    EXPECT_EQ(diagonals, 8 + 3 + 3 + 1);

    shown.plane->m_header.nCoordSys[0] = COORDSYS_RECTANGULAR;
    // Circumferential about the second axis only: the test expects no marks at all.
    shown.plane->m_header.nCoordSys[1] = COORDSYS_CIRCUMFERENTIAL;
    engine = CRecordingEngine2D();
    shown.objects.DrawAreaMarks(&engine, &shown.At(0, 0), &shown.At(10, 10), 0);
    EXPECT_TRUE(engine.lines.empty());
    EXPECT_TRUE(engine.dots.empty());
}

} // namespace
