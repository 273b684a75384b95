// Commands over all objects of the container: noise removal, inversion,
// mirroring, abnormal facets, rotation, colours, mesh mode and the mesh.
#include "model/Progress.h"
#include "model/ProgressDisplay.h"
#include "model/edit/AbnormalFaces.h"
#include "model/files/PolyMeshHandOver.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"
#include "model/tests/TestObject.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A meshed plane of nx by ny points at pitch 10 from (x0, 0), heights from
// the function; its world positions follow its raw steps.
std::unique_ptr<CTestRect> MeshedSurface(int x0, int nx, int ny,
                                         const std::function<int(int, int)>& height) {
    // Both axes rectangular and no rotation axis; for nx = 5 the area runs in x from x0 to x0 +
    // 40.
    auto surface = NewSurface();
    surface->m_header.nCoordSys[0] = surface->m_header.nCoordSys[1] = COORDSYS_RECTANGULAR;
    surface->m_header.nRotateAxis = 0;
    surface->m_header.nAxisRotReso = 0;
    SetArea(*surface, x0, 0, x0 + (nx - 1) * 10, (ny - 1) * 10, 10, 3, -1000);
    FillGrid(*surface, x0, 0, nx, ny, 10, height);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    // Cleared so that the tests can see a command set the rebuild flag again.
    surface->m_bRebuild = 0;
    return surface;
}

// A 5 x 5 plane at height 5 with a spike of 100 in its middle.
std::unique_ptr<CTestRect> SpikedSurface(int x0 = 0) {
    // The spike sits at raw (x0 + 20, 20), the middle grid point, row 2 and column 2.
    return MeshedSurface(x0, 5, 5,
                         [x0](int x, int y) { return (x == x0 + 20 && y == 20) ? 100 : 5; });
}

// Raw heights row by row, so one comparison covers every grid point in order.
std::vector<int32_t> Heights(const C3DObject& object) {
    std::vector<int32_t> z;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < object.m_grid[r]->GetSize(); ++i) {
            z.push_back(object.m_grid[r]->GetAt(i).m_ptRaw.z);
        }
    }
    return z;
}

// Hands ownership to the container through Add and returns the raw pointer for the test to inspect
// while the container holds it.
template <typename T> T* Keep(C3DObjComplex& objects, std::unique_ptr<T> object) {
    T* p = object.get();
    objects.Add(object.release());
    return p;
}

TEST(ContainerRemoveNoise, SmoothsActiveSurfacesOnlyAsEachWouldAlone) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        C3DObjComplex objects;
        // The inactive copy lies at x 100 to 140, beside the active one.
        CTestRect* active = Keep(objects, SpikedSurface());
        CTestRect* inactive = Keep(objects, SpikedSurface(100));
        inactive->m_bActive = 0;
        // Not in the container: smoothed directly below by the facet routine of the same type, so
        // the active surface must come out height for height like it.
        auto twin = SpikedSurface();
        const std::vector<int32_t> before = Heights(*inactive);

        // Type 1 is matched below with the median routine and type 2 with the mean routine.
        EXPECT_EQ(objects.RemoveNoise(TRUE, FALSE, type), 1);

        if (type == 1) {
            int pos = 0;
            twin->m_facets.RemoveNoiseMedian(FALSE, nullptr, &pos);
        } else {
            twin->m_facets.RemoveNoiseMean(FALSE);
        }
        EXPECT_EQ(Heights(*active), Heights(*twin));
        EXPECT_LT(active->m_grid[2]->GetAt(2).m_ptRaw.z, 100);
        EXPECT_EQ(Heights(*inactive), before);
        EXPECT_EQ(active->m_bRebuild, 1);
        // The inactive surface keeps its heights yet is still flagged for rebuilding.
        EXPECT_EQ(inactive->m_bRebuild, 1);
    }
}

TEST(ContainerRemoveNoise, ASelectionAnywhereLimitsEveryObjectToItsSelectedVertices) {
    C3DObjComplex objects;
    CTestRect* withSelection = Keep(objects, SpikedSurface());
    CTestRect* unselected = Keep(objects, SpikedSurface(100));
    // Only the spike is selected; its neighbour is raised to 7 but left unselected.
    CVertex& spike = withSelection->m_grid[2]->ElementAt(2);
    spike.SetFlag(VERTEX_SELECTED, TRUE);
    CVertex& neighbour = withSelection->m_grid[2]->ElementAt(3);
    neighbour.m_ptRaw.z = 7;

    ASSERT_EQ(objects.RemoveNoise(TRUE, FALSE, 1), 1);

    // The selected spike is brought down to the plane's height, while the unselected neighbour
    // keeps its 7 and the other object, with no selection, keeps its spike of 100.
    EXPECT_EQ(spike.m_ptRaw.z, 5);
    EXPECT_EQ(neighbour.m_ptRaw.z, 7);
    EXPECT_EQ(unselected->m_grid[2]->GetAt(2).m_ptRaw.z, 100);
}

// A surface that counts how often it is asked for a selected vertex.
class CSelectionCountingSurface : public CTestRect {
public:
    // Counts every call, then answers as the plain surface does; the counter is mutable because
    // the method is const.
    BOOL HasSelection() const override {
        ++m_nAsked;
        return CTestRect::HasSelection();
    }
    mutable int m_nAsked = 0;
};

// Smoothing changes no selection: each object is asked once at most, not
// once for every surface smoothed (which made the command grow with the
// square of the scans).
TEST(ContainerRemoveNoise, EachObjectIsAskedForASelectionOnce) {
    // Six surfaces, each of which must be asked at most once per command while each is still
    // smoothed.
    constexpr int SURFACES = 6;
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        C3DObjComplex objects;
        std::vector<CSelectionCountingSurface*> surfaces;
        for (int k = 0; k < SURFACES; ++k) {
            // A spike in the middle of a 5 x 5 plane.
            const int x0 = 100 * k;
            auto surface = NewSurface<CSelectionCountingSurface>();
            // Surfaces are 100 apart in x so that their areas do not overlap.
            SetArea(*surface, x0, 0, x0 + 40, 40, 10);
            FillGrid(*surface, x0, 0, 5, 5, 10,
                     [x0](int x, int y) { return x == x0 + 20 && y == 20 ? 100 : 5; });
            surface->CreatePolyMesh(FALSE, nullptr, nullptr);
            surfaces.push_back(Keep(objects, std::move(surface)));
        }
        ASSERT_EQ(objects.RemoveNoise(TRUE, FALSE, type), 1);
        for (const CSelectionCountingSurface* surface : surfaces) {
            EXPECT_LE(surface->m_nAsked, 1);
            EXPECT_LT(surface->m_grid[2]->GetAt(2).m_ptRaw.z, 100) << "smoothed";
        }
    }
}

TEST(ContainerRemoveNoise, DisabledUnknownTypeLinesAndForeignSurfaces) {
    C3DObjComplex objects;
    CTestRect* surface = Keep(objects, SpikedSurface());
    // A line scan with a spike of 100 between heights of 5; the command must leave its heights
    // alone.
    auto line = std::make_unique<C3DLineObject>();
    line->Reset();
    line->m_header.nScanKind = 1; // a line scan
    AddRow(*line, {Pt(0, 0, 5), Pt(10, 0, 100), Pt(20, 0, 5)});
    C3DLineObject* pLine = Keep(objects, std::move(line));
    const std::vector<int32_t> surfaceBefore = Heights(*surface);
    const std::vector<int32_t> lineBefore = Heights(*pLine);

    // A FALSE first argument changes nothing, and neither does the unknown type 3, yet both calls
    // still report 1.
    EXPECT_EQ(objects.RemoveNoise(FALSE, FALSE, 1), 1);
    EXPECT_EQ(objects.RemoveNoise(TRUE, FALSE, 3), 1);
    EXPECT_EQ(Heights(*surface), surfaceBefore);
    EXPECT_EQ(objects.RemoveNoise(TRUE, FALSE, 1), 1);
    EXPECT_NE(Heights(*surface), surfaceBefore);
    EXPECT_EQ(Heights(*pLine), lineBefore);

    // A surface scan that is not a plane or rotary scan stops the command.
    auto foreign = std::make_unique<CTestObject>();
    foreign->Reset();
    ASSERT_EQ(foreign->m_header.nScanKind, 0);
    Keep(objects, std::move(foreign));
    EXPECT_EQ(objects.RemoveNoise(TRUE, FALSE, 1), 0);
    // An empty container also reports 1.
    EXPECT_EQ(C3DObjComplex().RemoveNoise(TRUE, FALSE, 1), 1);
}

TEST(ContainerInvertMirror, TheCentreOfAllObjectsIsUsed) {
    C3DObjComplex objects;
    CTestRect* low = Keep(objects, MeshedSurface(0, 5, 3, [](int, int) { return 100; }));
    CTestRect* high = Keep(objects, MeshedSurface(100, 5, 3, [](int, int) { return 300; }));

    // Heights span 100 to 300 across both objects, so the centre is 200 and each z becomes 400 -
    // z: 100 goes to 300 and 300 to 100.
    ASSERT_EQ(objects.Invert(), 1);
    EXPECT_EQ(low->m_grid[0]->GetAt(0).m_ptRaw.z, 300);
    EXPECT_EQ(high->m_grid[1]->GetAt(4).m_ptRaw.z, 100);

    // Raw x spans 0 .. 140: the middle is 70.
    ASSERT_EQ(objects.Mirror(), 1);
    // Each x becomes 140 - x, moving the low surface to 100..140 and the high one to 0..40.
    EXPECT_EQ(RowX(*low->m_grid[0]), (std::vector<int>{140, 130, 120, 110, 100}));
    EXPECT_EQ(RowX(*high->m_grid[0]), (std::vector<int>{40, 30, 20, 10, 0}));
}

TEST(ContainerInvertMirror, OddBoundSumsRoundTowardZero) {
    C3DObjComplex objects;
    // Two points per row at x -3 and 7, with z -3 at x -3 and 0 at x 7.
    CTestRect* surface =
        Keep(objects, MeshedSurface(-3, 2, 2, [](int x, int) { return x == -3 ? -3 : 0; }));
    // x from -3 to 7 and z from -3 to 0: centres 2 and -1.
    ASSERT_EQ(objects.Invert(), 1);
    // The z centre -1.5 is taken as -1, so z becomes -2 - z: -3 goes to 1 and 0 to -2.
    EXPECT_EQ(surface->m_grid[0]->GetAt(0).m_ptRaw.z, 1);
    EXPECT_EQ(surface->m_grid[0]->GetAt(1).m_ptRaw.z, -2);
    ASSERT_EQ(objects.Mirror(), 1);
    // The x centre is 2, so x becomes 4 - x: -3 goes to 7 and 7 to -3.
    EXPECT_EQ(RowX(*surface->m_grid[0]), (std::vector<int>{7, -3}));
}

TEST(ContainerInvertMirror, MeshModeReflectsTheMeshAboutItsMiddle) {
    C3DObjComplex objects;
    CTestRect* surface = Keep(objects, SpikedSurface());
    const std::vector<int32_t> surfaceBefore = Heights(*surface);
    auto mesh = std::make_unique<CTestMesh>();
    // The mesh spans x 1 to 5 and z 2 to 10, so its middles are 3 and 6.
    mesh->Make({{1, 0, 2}, {5, 0, 2}, {5, 4, 10}}, {{0, 1, 2}});
    CTestMesh* pMesh = mesh.get();
    objects.m_pPolyMesh = mesh.release();
    objects.m_bPolyMeshMode = TRUE;

    ASSERT_EQ(objects.Invert(), 1);
    // About z 6: 2 becomes 10 and 10 becomes 2.
    EXPECT_EQ(pMesh->m_vertices[0].m_vWorld.z, 10.0f);
    EXPECT_EQ(pMesh->m_vertices[2].m_vWorld.z, 2.0f);
    ASSERT_EQ(objects.Mirror(), 1);
    // About x 3: 1 becomes 5 and 5 becomes 1, while the surface outside mesh mode keeps its
    // heights.
    EXPECT_EQ(pMesh->m_vertices[0].m_vWorld.x, 5.0f);
    EXPECT_EQ(pMesh->m_vertices[1].m_vWorld.x, 1.0f);
    EXPECT_EQ(Heights(*surface), surfaceBefore);

    pMesh->m_vertices.RemoveAll();
    pMesh->m_facets.RemoveAll();
    // An emptied mesh, a deleted mesh in mesh mode and a container with no objects all make both
    // commands report 0.
    EXPECT_EQ(objects.Invert(), 0);
    EXPECT_EQ(objects.Mirror(), 0);
    objects.DeletePolyMesh();
    objects.m_bPolyMeshMode = TRUE;
    EXPECT_EQ(objects.Invert(), 0);
    objects.m_bPolyMeshMode = FALSE;
    objects.DeleteAll(TRUE);
    EXPECT_EQ(objects.Invert(), 0);
    EXPECT_EQ(objects.Mirror(), 0);
}

// Installed for its life: progress displays that record the positions they
// show and ask to cancel at a given cancel check (never with -1).
class CRecordingDisplays : public IProgressDisplayFactory {
public:
    // Installs itself as the factory for its lifetime; every display the commands create writes
    // into this one object's fields.
    explicit CRecordingDisplays(int cancelAtCheck) : m_nCancelAt(cancelAtCheck) {
        SetProgressDisplayFactory(this);
    }
    ~CRecordingDisplays() override { SetProgressDisplayFactory(nullptr); }
    IProgressDisplay* CreateDisplay() override { return new CDisplay(*this); }

    std::vector<int> shown;
    int checks = 0;

private:
    class CDisplay : public IProgressDisplay {
    public:
        explicit CDisplay(CRecordingDisplays& owner) : m_owner(owner) {}
        BOOL Begin(const char*, int, int, int, BOOL cancelable) override { return cancelable; }
        void SetPos(int pos) override { m_owner.shown.push_back(pos); }
        // Counts checks across all displays and asks to cancel exactly at the m_nCancelAt-th one;
        // the count starts at 1, so -1 is never reached.
        BOOL CheckCancel() override { return ++m_owner.checks == m_owner.m_nCancelAt; }
        void End() override {}

    private:
        CRecordingDisplays& m_owner;
    };
    int m_nCancelAt;
};

TEST(ContainerInvertMirror, EveryRowIsReportedAndACancelStopsPartWay) {
    C3DObjComplex objects;
    CTestRect* first = Keep(objects, MeshedSurface(0, 5, 3, [](int, int) { return 100; }));
    CTestRect* second = Keep(objects, MeshedSurface(100, 5, 3, [](int, int) { return 300; }));
    {
        CRecordingDisplays displays(-1);
        ASSERT_EQ(objects.Invert(), 1);
        // Two surfaces of three rows each give six checks.
        EXPECT_EQ(displays.checks, 6) << "one cancel check per row";
        ASSERT_FALSE(displays.shown.empty());
        EXPECT_EQ(displays.shown.back(), 100) << "the end of the range is shown";
    }
    {
        // Cancelled at the second row of the first surface.
        CRecordingDisplays displays(2);
        // A cancel makes Mirror report 0, and rows after the cancel point keep their x: the last
        // row of the first surface and all of the second.
        EXPECT_EQ(objects.Mirror(), 0);
        EXPECT_EQ(displays.checks, 2);
        EXPECT_EQ(RowX(*first->m_grid[2]), (std::vector<int>{0, 10, 20, 30, 40}));
        EXPECT_EQ(RowX(*second->m_grid[0]), (std::vector<int>{100, 110, 120, 130, 140}));
    }
}

TEST(ContainerDeleteAbnormalFaces, EveryVisibleSurfaceAndNothingInMeshMode) {
    // Edge test with factor 1 at a pitch of 10 steps at 254 steps per inch
    // (1 mm): world edges of 10 mm fail.
    auto make = [] {
        auto surface = SpikedSurface();
        surface->m_header.Resolution[0] = surface->m_header.Resolution[1] = 254;
        return surface;
    };
    // The last seven words of this test name what it checks; only the fields set here drive the
    // edge test.
    const tagDEL_ABNORMAL_OPT options{0, 0, 1, 1, 0};
    C3DObjComplex objects;
    CTestRect* first = Keep(objects, make());
    CTestRect* second = Keep(objects, make());
    CTestRect* hidden = Keep(objects, make());
    hidden->m_bVisible = 0;
    const INT_PTR facets = first->m_facets.GetSize();
    ASSERT_GT(facets, 0);

    objects.m_bPolyMeshMode = TRUE;
    // In mesh mode the command reports 1 but deletes no surface facet.
    EXPECT_EQ(objects.DeleteAbnormalFaces(&options), 1);
    EXPECT_EQ(first->m_facets.GetSize(), facets);

    objects.m_bPolyMeshMode = FALSE;
    EXPECT_EQ(objects.DeleteAbnormalFaces(&options), 1);
    EXPECT_EQ(first->m_facets.GetSize(), 0);
    EXPECT_EQ(second->m_facets.GetSize(), 0);
    // The hidden surface keeps all its facets, while both visible ones lose every facet.
    EXPECT_EQ(hidden->m_facets.GetSize(), facets);
}

TEST(ContainerUpdates, ApplyRotationTurnsEveryObjectButNotTheMesh) {
    C3DObjComplex objects;
    CTestRect* surface = Keep(objects, SpikedSurface());
    auto twin = SpikedSurface();
    auto mesh = std::make_unique<CTestMesh>();
    mesh->MakeQuads(1);
    CTestMesh* pMesh = mesh.get();
    objects.m_pPolyMesh = mesh.release();
    // Angles on the first and third axes.
    objects.m_objRot[0] = 90.0f;
    objects.m_objRot[2] = 30.0f;

    objects.ApplyRotation();

    // The same angles given directly to a separate copy must place the vertex exactly where the
    // container's rotation did.
    twin->UpdateWorldCoords(objects.m_objRot);
    const VECTORF& turned = surface->m_grid[1]->GetAt(3).m_vWorld;
    const VECTORF& expected = twin->m_grid[1]->GetAt(3).m_vWorld;
    EXPECT_EQ(turned.x, expected.x);
    EXPECT_EQ(turned.y, expected.y);
    EXPECT_EQ(turned.z, expected.z);
    auto unturned = SpikedSurface();
    // The y really moved, so the equality above is not that of two unrotated copies.
    EXPECT_NE(turned.y, unturned->m_grid[1]->GetAt(3).m_vWorld.y);
    // The mesh vertex keeps its world position.
    EXPECT_EQ(pMesh->m_vertices[2].m_vWorld.x, 1.0f);
    EXPECT_EQ(pMesh->m_vertices[2].m_vWorld.y, 1.0f);
}

TEST(ContainerUpdates, ColoursGoToEveryObjectOrToTheMeshAlone) {
    C3DObjComplex objects;
    CTestRect* a = Keep(objects, SpikedSurface());
    CTestRect* b = Keep(objects, SpikedSurface(100));
    auto mesh = std::make_unique<CTestMesh>();
    CTestMesh* pMesh = mesh.get();
    objects.m_pPolyMesh = mesh.release();
    // COLORREF holds red in its low byte, so 0x0000FF is red; channels become floats, red in index
    // 0 and green in index 1.
    const COLORREF red = 0x0000FF, green = 0x00FF00;

    // With FALSE the line colour goes to each object's colour and the face colour to its diffuse,
    // leaving the mesh untouched.
    objects.SetLineColor(red, FALSE);
    objects.SetFaceColor(green, FALSE);
    for (C3DObject* object : {static_cast<C3DObject*>(a), static_cast<C3DObject*>(b)}) {
        EXPECT_EQ(object->m_material.colour[0], 1.0f);
        EXPECT_EQ(object->m_material.colour[1], 0.0f);
        EXPECT_EQ(object->m_material.diffuse[1], 1.0f);
        EXPECT_EQ(object->m_material.diffuse[0], 0.0f);
    }
    EXPECT_NE(pMesh->m_material.colour[0], 1.0f);

    // With TRUE only the mesh is coloured; the surfaces keep red lines and green faces.
    objects.SetLineColor(green, TRUE);
    objects.SetFaceColor(red, TRUE);
    EXPECT_EQ(pMesh->m_material.colour[1], 1.0f);
    EXPECT_EQ(pMesh->m_material.diffuse[0], 1.0f);
    EXPECT_EQ(a->m_material.colour[0], 1.0f);
    EXPECT_EQ(a->m_material.diffuse[1], 1.0f);

    objects.DeletePolyMesh();
    objects.SetLineColor(red, TRUE); // no mesh: nothing to colour
    // Without a mesh the surfaces still keep the red line colour set before.
    EXPECT_EQ(a->m_material.colour[1], 0.0f);
}

TEST(ContainerMesh, MeshModeMakesTheOtherSideForgetItsDisplay) {
    C3DObjComplex objects;
    CTestRect* surface = Keep(objects, SpikedSurface());
    auto mesh = std::make_unique<CTestMesh>();
    mesh->MakeQuads(1);
    CTestMesh* pMesh = mesh.get();
    objects.m_pPolyMesh = mesh.release();
    // Any non-null addresses serve as markers; the test only compares these pointers and never
    // uses them.
    auto* marker = reinterpret_cast<IGLViewVertexBuffer*>(&objects);
    auto* view = reinterpret_cast<CGLViewVertex*>(&objects);
    auto show = [&](C3DObject& object, CVertex& v) {
        object.m_pBuffer = marker;
        object.m_bRebuild = 0;
        v.m_pViewVertex = view;
    };
    show(*surface, surface->m_grid[0]->ElementAt(0));
    show(*pMesh, pMesh->m_vertices[0]);

    // Entering mesh mode drops each surface's buffer and view vertices and flags it for
    // rebuilding, while the mesh keeps its display.
    objects.SetPolyMeshMode(TRUE);
    EXPECT_TRUE(objects.m_bPolyMeshMode);
    EXPECT_EQ(surface->m_pBuffer, nullptr);
    EXPECT_EQ(surface->m_bRebuild, 1);
    EXPECT_EQ(surface->m_grid[0]->GetAt(0).m_pViewVertex, nullptr);
    EXPECT_EQ(pMesh->m_pBuffer, marker);
    EXPECT_EQ(pMesh->m_vertices[0].m_pViewVertex, view);

    show(*surface, surface->m_grid[0]->ElementAt(0));
    // Leaving mesh mode drops the mesh's display instead, and the surface keeps the one just
    // given.
    objects.SetPolyMeshMode(FALSE);
    EXPECT_FALSE(objects.m_bPolyMeshMode);
    EXPECT_EQ(pMesh->m_pBuffer, nullptr);
    EXPECT_EQ(pMesh->m_vertices[0].m_pViewVertex, nullptr);
    EXPECT_EQ(surface->m_pBuffer, marker);

    objects.SetPolyMeshMode(TRUE);
    // Deleting the mesh also leaves mesh mode.
    objects.DeletePolyMesh();
    EXPECT_FALSE(objects.m_bPolyMeshMode);
    EXPECT_EQ(objects.m_pPolyMesh, nullptr);
    objects.SetPolyMeshMode(FALSE); // without a mesh
    EXPECT_EQ(objects.m_pPolyMesh, nullptr);
}

std::string FakeLibraryFolder(const char* name) {
    // MODEL_FAKES_DIR is defined at build time.
    return std::string(MODEL_FAKES_DIR) + "/" + name;
}

TEST(ContainerMesh, CreatePolyMeshFromPointsReplacesTheMeshOnlyOnSuccess) {
    // Records the message boxes shown, so the test can require none on success and one on failure.
    ScriptedMessageBox box;
    C3DObjComplex objects;
    Keep(objects, SpikedSurface());
    auto old = std::make_unique<CTestMesh>();
    old->MakeQuads(2);
    objects.m_pPolyMesh = old.release();

    // The stand-in library answers every hand-over with one triangle.
    ASSERT_EQ(objects.CreatePolyMeshFromPoints(&DEFAULT_PT2MESH_PARAM,
                                               FakeLibraryFolder("valid-mesh").c_str()),
              1)
        << (box.Calls().empty() ? "" : box.LastText().GetString());
    // The new mesh has replaced the two-quad mesh and has not switched the container into mesh
    // mode.
    C3DPolyMeshObject* pMesh = objects.m_pPolyMesh;
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->m_vertices.GetSize(), 3);
    EXPECT_EQ(pMesh->m_facets.GetSize(), 1);
    EXPECT_FALSE(objects.m_bPolyMeshMode);
    EXPECT_TRUE(box.Calls().empty());

    EXPECT_EQ(objects.CreatePolyMeshFromPoints(&DEFAULT_PT2MESH_PARAM,
                                               FakeLibraryFolder("bad-mesh").c_str()),
              0);
    // On failure the mesh from the successful call stays in place and unchanged, and one message
    // is shown.
    EXPECT_EQ(objects.m_pPolyMesh, pMesh);
    EXPECT_EQ(pMesh->m_vertices.GetSize(), 3);
    EXPECT_EQ(box.Calls().size(), 1u);
}

} // namespace
