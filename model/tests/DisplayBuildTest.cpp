// Scan objects handing themselves to the view engine: which buffers they make,
// what each buffer receives and how the vertices and facets are linked back.
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PointObject.h"
#include "model/objects/RectObject.h"
#include "model/tests/FakeViewEngine.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"

#include <gtest/gtest.h>

namespace {

// Gives the surface an area and one row, and computes world coordinates before any display is
// built.
std::unique_ptr<C3DRectObject> SurfaceWithRow(const std::vector<tagSCAN_POINT>& row) {
    auto surface = NewSurface<C3DRectObject>();
    SetArea(*surface, 0, 0, 40, 0, 10);
    AddRow(*surface, row);
    surface->UpdateWorldCoords(NO_ROTATION);
    return surface;
}

// Rows 0 and 1 lie on z 400, row 2 on z 410; meshed while z1 is 0, then z1
// becomes 400 so that the strip between rows 0 and 1 lies flat on it.
std::unique_ptr<C3DRectObject> SurfaceWithBottomStrip() {
    auto surface = NewSurface<C3DRectObject>();
    SetArea(*surface, 0, 0, 20, 20, 10);
    // A 3 × 3 grid with spacing 10: rows at y 0 and 10 get z 400, and the row at y 20 gets z 410.
    FillGrid(*surface, 0, 0, 3, 3, 10, [](int, int y) { return y < 20 ? 400 : 410; });
    int pos = 0;
    surface->CreatePolyMesh(FALSE, nullptr, &pos);
    // z1 is raised only after meshing, so the mesh is made as if no bottom plane existed.
    surface->GetAreaParam()->z1 = 400;
    return surface;
}

} // namespace

TEST(DisplayBuildTest, RowsAsLinesShowRunsOfAtLeastTwoValidPoints) {
    // The third point's fourth value 0 makes it invalid, which splits the row into the runs 0-1
    // and 3-4.
    auto surface =
        SurfaceWithRow({Pt(0, 0, 5), Pt(10, 0, 5), Pt(20, 0, 5, 0), Pt(30, 0, 5), Pt(40, 0, 5)});
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(surface->BuildDisplay(&ctrl, TRUE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 2);
    const CVertexArray& row = *surface->m_grid.GetAt(0);
    for (int b = 0; b < 2; ++b) {
        CRecordingVertexBuffer* buffer = ctrl.At(b);
        EXPECT_EQ(buffer->type, 2);
        ASSERT_EQ(buffer->vertices.size(), 2u);
        // The runs start at row positions 0 and 3, hence b * 3.
        EXPECT_EQ(buffer->vertexUsers[0], &row.GetAt(b * 3));
        EXPECT_EQ(buffer->vertexUsers[1], &row.GetAt(b * 3 + 1));
        EXPECT_EQ(buffer->visibleCalls.size(), 1u);
    }
    EXPECT_EQ(row.GetAt(3).m_pViewVertex, ctrl.At(1)->vertices[0].get());
    // Vertex 4 is the second vertex of the second run's buffer, and its number is 1.
    EXPECT_EQ(row.GetAt(4).m_nNumber, 1);
    EXPECT_EQ(surface->m_pBuffer, nullptr); // lines are not the object's display buffer

    // A single valid point between two invalid ones forms no run of two, so no buffer is made, and
    // the build still reports success.
    auto lone = SurfaceWithRow({Pt(0, 0, 5, 0), Pt(10, 0, 5), Pt(20, 0, 5, 0)});
    CRecordingVertexBufferCtrl ctrl2;
    EXPECT_TRUE(lone->BuildDisplay(&ctrl2, TRUE, FALSE));
    EXPECT_EQ(ctrl2.GetCount(), 0);
}

TEST(DisplayBuildTest, ASurfaceWithoutFacetsShowsItsValidPointsAsPoints) {
    auto surface =
        SurfaceWithRow({Pt(0, 0, 5), Pt(10, 0, 6), Pt(20, 0, 7, 0), Pt(30, 0, 8), Pt(40, 0, 9)});
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(surface->m_facets.GetSize(), 0);
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(surface->BuildDisplay(&ctrl, FALSE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 1);
    CRecordingVertexBuffer* buffer = ctrl.At(0);
    EXPECT_EQ(surface->m_pBuffer, buffer);
    EXPECT_EQ(buffer->type, 0);
    EXPECT_TRUE(buffer->indices.empty());
    CVertexArray& row = *surface->m_grid.GetAt(0);
    const std::vector<void*> shown{&row.ElementAt(0), &row.ElementAt(1), &row.ElementAt(3),
                                   &row.ElementAt(4)};
    EXPECT_EQ(buffer->vertexUsers, shown);
    EXPECT_EQ(row.GetAt(3).m_pViewVertex, buffer->vertices[2].get());
    EXPECT_EQ(row.GetAt(2).m_pViewVertex, nullptr);
    EXPECT_EQ(buffer->visibleCalls.size(), 1u);

    // The next line of a running scan brings facets: the buffer of points is
    // not extended with them, the surface's own display is made again, as
    // one polygon buffer in its place.
    AddRow(*surface, {Pt(0, 10, 5), Pt(10, 10, 6), Pt(20, 10, 7), Pt(30, 10, 8), Pt(40, 10, 9)});
    surface->UpdateWorldCoords(NO_ROTATION);
    int counter = 0;
    surface->UpdateLastRows(FALSE, surface->m_facets, &counter);
    ASSERT_GT(surface->m_facets.GetSize(), 0);
    EXPECT_TRUE(surface->ExtendFacetDisplay(&ctrl, FALSE));
    EXPECT_EQ(ctrl.removed, 1);
    ASSERT_EQ(ctrl.GetCount(), 1);
    CRecordingVertexBuffer* polygons = ctrl.At(0);
    EXPECT_EQ(surface->m_pBuffer, polygons);
    EXPECT_EQ(polygons->type, 3);
    EXPECT_EQ(polygons->indices.size(), static_cast<size_t>(surface->m_facets.GetSize()));
    // Two rows of five, less the invalid point in the first row: 9 vertices.
    EXPECT_EQ(polygons->vertexUsers.size(), 9u);
}

TEST(DisplayBuildTest, FacetsBecomeOnePolygonBufferLinkedBothWays) {
    auto surface = GridSurface<C3DRectObject>(0, 0, 3, 3, 10);
    int pos = 0;
    surface->CreatePolyMesh(FALSE, nullptr, &pos);
    surface->SetActive(FALSE, FALSE);
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(surface->BuildDisplay(&ctrl, FALSE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 1);
    CRecordingVertexBuffer* buffer = ctrl.At(0);
    EXPECT_EQ(surface->m_pBuffer, buffer);
    EXPECT_EQ(buffer->type, 3);
    EXPECT_EQ(buffer->vertices.size(), 9u);
    ASSERT_EQ(buffer->indices.size(), static_cast<size_t>(surface->m_facets.GetSize()));
    // For each facet, corner k maps to buffer position j, and the link must hold both ways: the
    // buffer's user is the facet's vertex, and that vertex's view vertex is the buffer's vertex j.
    for (size_t i = 0; i < buffer->indices.size(); ++i) {
        const CFacet& facet = surface->m_facets[static_cast<INT_PTR>(i)];
        EXPECT_EQ(buffer->indices[i].user, &facet);
        EXPECT_TRUE(buffer->indices[i].closed);
        ASSERT_EQ(buffer->indices[i].vertices.size(), static_cast<size_t>(facet.GetCornerCount()));
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            const int j = buffer->indices[i].vertices[k];
            EXPECT_EQ(buffer->vertexUsers[j], facet.m_pVertex[k]);
            EXPECT_EQ(facet.m_pVertex[k]->m_pViewVertex, buffer->vertices[j].get());
        }
    }
    // The SetActive(FALSE) call above reaches the buffer as a single active call with FALSE. One
    // matrix and one material are set on it.
    EXPECT_EQ(buffer->activeCalls, std::vector<BOOL>{FALSE});
    EXPECT_EQ(buffer->matrices.size(), 1u);
    EXPECT_EQ(buffer->materials.size(), 1u);
}

TEST(DisplayBuildTest, BottomFacetsAreLeftOutUnlessKept) {
    auto surface = SurfaceWithBottomStrip();
    const INT_PTR total = surface->m_facets.GetSize();
    ASSERT_GT(total, 0);
    std::vector<int> bottom;
    for (INT_PTR i = 0; i < total; ++i) {
        // Facets with every corner on z1 (400) form the strip between the first two rows.
        if (surface->m_facets[i].AllCornersAtZ(400)) {
            bottom.push_back(static_cast<int>(i));
        }
    }
    ASSERT_FALSE(bottom.empty());

    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(surface->BuildDisplay(&ctrl, FALSE, FALSE));
    // With the last argument FALSE, the polygon buffer gets one index per facet, less the bottom
    // ones.
    EXPECT_EQ(ctrl.At(0)->indices.size(), static_cast<size_t>(total) - bottom.size());
    for (int i : bottom) {
        EXPECT_EQ(surface->m_facets[i].m_nNumber, i); // keeps its old number
    }

    // Needed before building again; without it a second build adds nothing, as the next test
    // shows.
    surface->ForgetDisplay();
    CRecordingVertexBufferCtrl kept;
    ASSERT_TRUE(surface->BuildDisplay(&kept, FALSE, TRUE));
    EXPECT_EQ(kept.At(0)->indices.size(), static_cast<size_t>(total));
}

TEST(DisplayBuildTest, SecondBuildWithoutForgetDoesNothing) {
    auto surface = GridSurface<C3DRectObject>(0, 0, 3, 3, 10);
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(surface->BuildDisplay(&ctrl, TRUE, FALSE));
    const int count = ctrl.GetCount();
    EXPECT_TRUE(surface->BuildDisplay(&ctrl, TRUE, FALSE));
    EXPECT_EQ(ctrl.GetCount(), count);
    surface->ForgetDisplay();
    EXPECT_TRUE(surface->BuildDisplay(&ctrl, TRUE, FALSE));
    // The control keeps the first buffers, so forgetting and building again doubles the count.
    EXPECT_EQ(ctrl.GetCount(), 2 * count);
}

TEST(DisplayBuildTest, NewestRowIsAddedAsLinesAndAsksForRebuild) {
    // Three columns, two rows; built with lines, the surface does not yet ask for a rebuild.
    auto surface = GridSurface<C3DRectObject>(0, 0, 3, 2, 10);
    CRecordingVertexBufferCtrl ctrl;
    surface->BuildDisplay(&ctrl, TRUE, FALSE);
    ASSERT_EQ(surface->m_bRebuild, 0);
    const int before = ctrl.GetCount();
    // Appends one line buffer for the last row, with no visibility call, and sets m_bRebuild to 1.
    EXPECT_TRUE(surface->AddLastRowToDisplay(&ctrl));
    ASSERT_EQ(ctrl.GetCount(), before + 1);
    CRecordingVertexBuffer* added = ctrl.At(before);
    EXPECT_TRUE(added->visibleCalls.empty());
    EXPECT_EQ(added->vertexUsers[0], &surface->m_grid.GetLastRow()->GetAt(0));
    EXPECT_EQ(surface->m_bRebuild, 1);
}

TEST(DisplayBuildTest, FailedBufferCreationIsReported) {
    auto surface = GridSurface<C3DRectObject>(0, 0, 3, 3, 10);
    int pos = 0;
    surface->CreatePolyMesh(FALSE, nullptr, &pos);
    CRecordingVertexBufferCtrl ctrl;
    ctrl.failCreate = true;
    // The control refuses to create buffers, so the surface's build reports FALSE.
    EXPECT_FALSE(surface->BuildDisplay(&ctrl, FALSE, FALSE));

    C3DPolyMeshObject mesh;
    // An empty mesh with the same refusing control also reports FALSE.
    EXPECT_FALSE(mesh.BuildDisplay(&ctrl, FALSE, FALSE));
}

TEST(DisplayBuildTest, PolygonMeshShowsAllVerticesAndFacetsActive) {
    CTestMesh mesh;
    // Two quads over 6 vertices; the second has corners 1, 4, 5, 2.
    mesh.MakeQuads(2);
    mesh.SetActive(FALSE, FALSE);
    CRecordingVertexBufferCtrl ctrl;
    // The qualified call runs C3DPolyMeshObject's BuildDisplay even if CTestMesh overrides it. The
    // buffer is made active although the mesh was set inactive.
    ASSERT_TRUE(mesh.C3DPolyMeshObject::BuildDisplay(&ctrl, TRUE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 1);
    CRecordingVertexBuffer* buffer = ctrl.At(0);
    EXPECT_EQ(buffer->type, 3);
    EXPECT_EQ(buffer->vertices.size(), 6u);
    ASSERT_EQ(buffer->indices.size(), 2u);
    EXPECT_EQ(buffer->indices[1].vertices, (std::vector<int>{1, 4, 5, 2}));
    EXPECT_EQ(buffer->indices[1].user, &mesh.m_facets[1]);
    EXPECT_EQ(buffer->activeCalls, std::vector<BOOL>{TRUE});
    EXPECT_TRUE(buffer->visibleCalls.empty());
    EXPECT_EQ(mesh.m_vertices[4].m_pViewVertex, buffer->vertices[4].get());
}

TEST(DisplayBuildTest, LineBridgesInvalidPointsButItsNewestRowDoesNot) {
    C3DLineObject line;
    line.Reset();
    AddRow(line, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(20, 0, 5, 0), Pt(30, 0, 5), Pt(40, 0, 5)});
    line.UpdateWorldCoords(NO_ROTATION);

    CRecordingVertexBufferCtrl built;
    // The line keeps its four valid points in one buffer, joining across the invalid one rather
    // than splitting there.
    ASSERT_TRUE(line.BuildDisplay(&built, FALSE, FALSE));
    ASSERT_EQ(built.GetCount(), 1);
    EXPECT_EQ(built.At(0)->type, 2);
    EXPECT_EQ(built.At(0)->vertices.size(), 4u);
    EXPECT_EQ(line.m_pBuffer, built.At(0));
    EXPECT_TRUE(built.At(0)->visibleCalls.empty());

    CRecordingVertexBufferCtrl added;
    EXPECT_TRUE(line.AddLastRowToDisplay(&added));
    // Added as the newest row, the same points split at the invalid one into two buffers of two.
    ASSERT_EQ(added.GetCount(), 2);
    EXPECT_EQ(added.At(0)->vertices.size(), 2u);
    EXPECT_EQ(added.At(1)->vertices.size(), 2u);
}

TEST(DisplayBuildTest, PointScanShowsItsValidPointsAsPoints) {
    C3DPointObject points;
    points.Reset();
    AddRow(points, {Pt(0, 0, 5), Pt(10, 0, 5, 0), Pt(20, 0, 5)});
    points.UpdateWorldCoords(NO_ROTATION);
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(points.BuildDisplay(&ctrl, FALSE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 1);
    EXPECT_EQ(ctrl.At(0)->type, 0);
    ASSERT_EQ(ctrl.At(0)->vertices.size(), 2u);
    // Buffer vertex 1 shows row position 2, because the invalid point at 1 is left out.
    EXPECT_EQ(ctrl.At(0)->vertexUsers[1], &points.m_grid.GetAt(0)->GetAt(2));

    C3DPointObject empty;
    empty.Reset();
    CRecordingVertexBufferCtrl none;
    // A point scan without points makes no buffer and still succeeds.
    EXPECT_TRUE(empty.BuildDisplay(&none, FALSE, FALSE));
    EXPECT_EQ(none.GetCount(), 0);
}

namespace {

// Two meshed 3 x 3 plane scans in a container.
void AddMeshedSurfaces(C3DObjComplex& objects) {
    for (int k = 0; k < 2; ++k) {
        // The second surface is offset by 100 so the two do not overlap.
        auto surface = GridSurface<C3DRectObject>(0, 100 * k, 3, 3, 10);
        int pos = 0;
        surface->CreatePolyMesh(FALSE, nullptr, &pos);
        // release() leaves the unique_ptr empty, so it does not delete the surface now held in the
        // container.
        objects.Add(surface.release());
    }
}

} // namespace

TEST(DisplayBuildTest, ContainerRebuildShowsEveryObjectAgainWithoutStalePointers) {
    C3DObjComplex objects;
    AddMeshedSurfaces(objects);
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(objects.BuildDisplay(&ctrl, FALSE, FALSE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 2);
    // A second build without forgetting first: the control drops every buffer,
    // and each object is shown again by a buffer the control holds.
    ASSERT_TRUE(objects.BuildDisplay(&ctrl, FALSE, FALSE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 2);
    EXPECT_EQ(objects[0]->m_pBuffer, ctrl.At(0));
    EXPECT_EQ(objects[1]->m_pBuffer, ctrl.At(1));
}

TEST(DisplayBuildTest, WhileScanningOnlyTheCurrentObjectShowsFacets) {
    C3DObjComplex objects;
    AddMeshedSurfaces(objects);
    objects.SetCurrentObject(objects[1]);
    CRecordingVertexBufferCtrl ctrl;
    // Third argument TRUE: while scanning, the first object shows its three rows as line buffers,
    // and only the current object shows a polygon buffer.
    ASSERT_TRUE(objects.BuildDisplay(&ctrl, FALSE, TRUE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 4); // three rows of the first as lines, then the facets
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ctrl.At(i)->type, 2);
    }
    EXPECT_EQ(ctrl.At(3)->type, 3);
    EXPECT_EQ(objects[1]->m_pBuffer, ctrl.At(3));
}

TEST(DisplayBuildTest, MeshModeShowsOnlyTheMeshAndScanVerticesForgetTheirViews) {
    C3DObjComplex objects;
    AddMeshedSurfaces(objects);
    CRecordingVertexBufferCtrl ctrl;
    ASSERT_TRUE(objects.BuildDisplay(&ctrl, FALSE, FALSE, FALSE));
    ASSERT_NE(objects[0]->m_grid.GetAt(0)->GetAt(0).m_pViewVertex, nullptr);

    objects.m_bPolyMeshMode = TRUE;
    // Mesh mode with no mesh yet: no buffer is made, and the scans' vertices and objects drop
    // their view links.
    EXPECT_TRUE(objects.BuildDisplay(&ctrl, FALSE, FALSE, FALSE));
    EXPECT_EQ(ctrl.GetCount(), 0); // no mesh yet
    EXPECT_EQ(objects[0]->m_grid.GetAt(0)->GetAt(0).m_pViewVertex, nullptr);
    EXPECT_EQ(objects[0]->m_pBuffer, nullptr);

    // An empty mesh still gets one buffer, since this control creates buffers normally.
    auto* mesh = new C3DPolyMeshObject;
    objects.m_pPolyMesh = mesh;
    EXPECT_TRUE(objects.BuildDisplay(&ctrl, FALSE, FALSE, FALSE));
    ASSERT_EQ(ctrl.GetCount(), 1);
    EXPECT_EQ(mesh->m_pBuffer, ctrl.At(0));
}
