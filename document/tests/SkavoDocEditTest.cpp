// The document's edit operations and undo steps: each records its step first,
// a failed or cancelled change is taken back, a step that cannot be recorded
// changes nothing, and deleted objects come back in place with one Undo.
#include "UndoDocumentFixture.h"
#include "document/undo/UndoParam.h"
#include "model/Progress.h"
#include "model/ProgressDisplay.h"
#include "model/edit/AbnormalFaces.h"
#include "model/files/PolyMeshHandOver.h"
#include "model/tests/CancellingProgress.h"
#include "viewengine/buffers/GLViewVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Makes displays that ask to cancel after a number of checks.
class CCancellingFactory : public IProgressDisplayFactory {
public:
    // Registers this object as the global progress display factory until it is destroyed. The
    // tests therefore scope it to the call under test.
    explicit CCancellingFactory(int checksBeforeCancel) : m_nChecks(checksBeforeCancel) {
        SetProgressDisplayFactory(this);
    }
    ~CCancellingFactory() override { SetProgressDisplayFactory(nullptr); }
    IProgressDisplay* CreateDisplay() override {
        // Every display shares the one public counter through a pointer, so checks totals the
        // checks across all displays this factory made.
        return new CCancellingDisplay(m_nChecks, &checks);
    }
    int checks = 0;

private:
    int m_nChecks;
};

class SkavoDocEditTest : public UndoDocumentFixture {
protected:
    // A surface with a spike whose edges are 10 mm long (254 steps per inch).
    C3DRectObject* AddSpikedSurface(const char* name, int x0) {
        // Raises the centre point of the 5 x 5 grid to z = 100. World coordinates are recomputed
        // after the raw change and the resolution, so the mesh sees the spike.
        C3DRectObject* surface = NewMeshedSurface(name, x0, 0, 5, 5);
        surface->m_grid[2]->ElementAt(2).m_ptRaw.z = 100;
        surface->m_header.Resolution[0] = surface->m_header.Resolution[1] = 254;
        surface->UpdateWorldCoords(Objects().m_objRot);
        Objects().Add(surface);
        return surface;
    }
};

TEST_F(SkavoDocEditTest, ACancelledDeleteAbnormalFacesIsTakenBackAndRedoGivesThePartialResult) {
    C3DRectObject* first = AddSpikedSurface("A", 0);
    AddSpikedSurface("B", 100);
    const INT_PTR facets = first->m_facets.GetSize();
    ASSERT_GT(facets, 0);
    const tagDEL_ABNORMAL_OPT options{0, 0, 1, 1, 0};
    {
        // Cancelling after the first check lets the first surface be processed before the edit
        // stops.
        CCancellingFactory cancelAfterTheFirstSurface(1);
        EXPECT_TRUE(doc.DeleteAbnormalFaces(&options));
    }
    ASSERT_EQ(Objects().GetSize(), 2);
    // Both surfaces keep their facets: the partial change is taken back. The document still counts
    // as modified, and the view went not-ready, then ready.
    EXPECT_EQ(Surface(0)->m_facets.GetSize(), facets);
    EXPECT_EQ(Surface(1)->m_facets.GetSize(), facets);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.ready, (std::vector<BOOL>{FALSE, TRUE}));
    // The recorded step is not current (-1) but is kept as the redo step (0), so Redo applies the
    // part done before cancelling.
    EXPECT_EQ(doc.m_undo.GetCur(), -1);
    ASSERT_EQ(doc.m_undo.GetRedo(), 0);

    doc.Redo();
    // Redo repeats only the partial result: the first surface loses its facets, the second keeps
    // them.
    EXPECT_EQ(Surface(0)->m_facets.GetSize(), 0);
    EXPECT_EQ(Surface(1)->m_facets.GetSize(), facets);
}

// Every raw step of the scans' grids and every world position of the mesh.
std::vector<float> Positions(C3DObjComplex& objects) {
    // Flattens every raw grid point, then the mesh's world vertices, into one list, so comparing
    // two snapshots catches any moved point.
    std::vector<float> all;
    for (INT_PTR o = 0; o < objects.GetSize(); ++o) {
        const C3DObject* object = objects[o];
        for (INT_PTR r = 0; r < object->m_grid.GetSize(); ++r) {
            for (INT_PTR i = 0; i < object->m_grid.GetAt(r)->GetSize(); ++i) {
                const tagPOINT3D p = object->m_grid.GetAt(r)->GetAt(i).m_ptRaw;
                all.insert(all.end(), {float(p.x), float(p.y), float(p.z)});
            }
        }
    }
    if (objects.m_pPolyMesh != nullptr) {
        for (INT_PTR i = 0; i < objects.m_pPolyMesh->m_vertices.GetSize(); ++i) {
            const VECTORF v = objects.m_pPolyMesh->m_vertices[i].m_vWorld;
            all.insert(all.end(), {v.x, v.y, v.z});
        }
    }
    return all;
}

TEST_F(SkavoDocEditTest, ACancelledInvertOrMirrorLeavesTheDataAndTheUndoHistoryAsTheyWere) {
    struct Case {
        const char* name;
        // Invert and Mirror share this signature, so one loop tests both through a pointer to
        // member.
        BOOL (CSkavoDoc::*edit)();
        bool mesh;
    };
    for (const Case& c :
         {Case{"invert", &CSkavoDoc::Invert, false}, Case{"mirror", &CSkavoDoc::Mirror, false},
          Case{"invert mesh", &CSkavoDoc::Invert, true},
          Case{"mirror mesh", &CSkavoDoc::Mirror, true}}) {
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        AddSpikedSurface("A", 0);
        AddSpikedSurface("B", 100);
        if (c.mesh) {
            // More vertices than one progress report covers.
            C3DPolyMeshObject* mesh = AddMesh(10000);
            for (INT_PTR i = 0; i < mesh->m_vertices.GetSize(); ++i) {
                // The vertices lie on a 100 x 100 grid in x and z. For i = 250 the position is
                // (50, 0, 2).
                mesh->m_vertices[i].m_vWorld = VECTORF(float(i % 100), 0.0f, float(i / 100));
                mesh->m_vertices[i].SetFlag(VERTEX_VALID, TRUE);
            }
            doc.SetPolyMeshMode(TRUE);
        }
        // One finished edit before: the history to keep.
        ASSERT_TRUE((doc.*c.edit)());
        // Clearing the flag lets the test check that the cancelled edit does not mark the document
        // modified.
        doc.SetModifiedFlag(FALSE);
        const std::vector<float> before = Positions(Objects());
        {
            CCancellingFactory cancelAtTheSecondReport(1);
            EXPECT_TRUE((doc.*c.edit)());
            // The second check cancels. Reaching 2 shows the edit asked the display at each
            // report.
            EXPECT_EQ(cancelAtTheSecondReport.checks, 2) << "the progress was asked at each report";
        }
        EXPECT_EQ(Positions(Objects()), before);
        // The cancelled edit leaves exactly the earlier step: count 1, current 0, and no redo
        // step.
        EXPECT_EQ(doc.m_undo.GetCount(), 1);
        EXPECT_EQ(doc.m_undo.GetCur(), 0);
        EXPECT_EQ(doc.m_undo.GetRedo(), -1) << "no half-reflected step to redo";
        EXPECT_FALSE(doc.IsModified());
        // The earlier step still undoes.
        doc.Undo();
        // Undoing the earlier, finished step must still change the data.
        EXPECT_NE(Positions(Objects()), before);
    }
}

TEST_F(SkavoDocEditTest, AFinishedEditIsOneUndoStep) {
    AddSpikedSurface("A", 0);
    const tagDEL_ABNORMAL_OPT options{0, 0, 1, 1, 0};
    // The finished edit becomes step 0, and one Undo brings the facets back.
    EXPECT_TRUE(doc.DeleteAbnormalFaces(&options));
    EXPECT_EQ(Surface(0)->m_facets.GetSize(), 0);
    EXPECT_EQ(doc.m_undo.GetCur(), 0);
    doc.Undo();
    EXPECT_GT(Surface(0)->m_facets.GetSize(), 0);
}

TEST_F(SkavoDocEditTest, AnEditWhoseStepCannotBeRecordedChangesNothing) {
    C3DRectObject* parent = NewMeshedSurface("P", 0, 0, 11, 11);
    Objects().Add(parent);
    AttachSubScan(Objects(), parent, NewMeshedSurface("C", 30, 30, 4, 4));
    const std::vector<int32_t> before = {parent->m_grid[0]->GetAt(0).m_ptRaw.z};
    // With this TMPDIR the undo step cannot be recorded. The edit must fail before changing
    // anything.
    ScopedEnv unusable({{"TMPDIR", "/proc/self"}});
    EXPECT_FALSE(doc.Invert());
    // "C<P" means C is listed as a sub-scan of P. The tree and the raw point are unchanged.
    EXPECT_EQ(TreeText(Objects()), "P C<P");
    EXPECT_EQ(parent->m_grid[0]->GetAt(0).m_ptRaw.z, before[0]);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_undo.GetCount(), 0);
    // The failure is reported through a message box, and the view is never made not-ready.
    EXPECT_FALSE(boxes.Calls().empty());
    EXPECT_TRUE(view.ready.empty());
}

TEST_F(SkavoDocEditTest, InvertInMeshModeRecordsOnlyTheMesh) {
    Objects().Add(NewMeshedSurface("A", 0, 0, 3, 3));
    auto* mesh = static_cast<C3DPolyMeshObject*>(MakeTestScanObject(ScanObjectClass::PolyMesh));
    mesh->Reset();
    mesh->m_vertices.SetSize(2);
    mesh->m_vertices[0].m_vWorld = VECTORF(0.0f, 0.0f, 1.0f);
    mesh->m_vertices[1].m_vWorld = VECTORF(0.0f, 0.0f, 3.0f);
    mesh->m_vertices[0].SetFlag(VERTEX_VALID, TRUE);
    mesh->m_vertices[1].SetFlag(VERTEX_VALID, TRUE);
    // The mesh is put straight into the container, without an undo step of its own.
    Objects().m_pPolyMesh = mesh;
    doc.SetPolyMeshMode(TRUE);
    ASSERT_TRUE(doc.Invert());
    // Vertex 0 moves from z = 1 to z = 3. The only step recorded replaces the mesh, not the
    // surface A.
    EXPECT_FLOAT_EQ(Objects().m_pPolyMesh->m_vertices[0].m_vWorld.z, 3.0f);
    ASSERT_EQ(doc.m_undo.GetCount(), 1);
    EXPECT_EQ(doc.m_undo.GetCell(0)->m_nType, UNDO_REPLACE_POLYMESH);
    doc.Undo();
    EXPECT_FLOAT_EQ(Objects().m_pPolyMesh->m_vertices[0].m_vWorld.z, 1.0f);
}

TEST_F(SkavoDocEditTest, AFailedPolyMeshLeavesNoStepButMarksTheDocumentModified) {
    Objects().Add(NewMeshedSurface("A", 0, 0, 3, 3));
    // No exchange file can be made.
    ScopedEnv unusable({{"TMPDIR", "/proc/self"}});
    EXPECT_FALSE(doc.CreatePolyMesh(&DEFAULT_PT2MESH_PARAM));
    EXPECT_EQ(doc.m_undo.GetCount(), 0);
    // Unlike a failed step recording, a failed meshing marks the document modified and toggles the
    // view, though it leaves no step and no mesh.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Objects().m_pPolyMesh, nullptr);
    EXPECT_EQ(view.ready, (std::vector<BOOL>{FALSE, TRUE}));
}

TEST_F(SkavoDocEditTest, DeletePolyMeshIsUndone) {
    auto* mesh = static_cast<C3DPolyMeshObject*>(MakeTestScanObject(ScanObjectClass::PolyMesh));
    mesh->Reset();
    mesh->m_vertices.SetSize(4);
    Objects().m_pPolyMesh = mesh;
    doc.SetPolyMeshMode(TRUE);
    doc.DeletePolyMesh();
    EXPECT_FALSE(doc.HasPolyMesh());
    // Deleting the mesh also leaves mesh mode. Undo must restore both the mesh with its four
    // vertices and the mode.
    EXPECT_FALSE(doc.IsPolyMeshMode());
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    ASSERT_TRUE(doc.HasPolyMesh());
    EXPECT_EQ(Objects().m_pPolyMesh->m_vertices.GetSize(), 4);
    EXPECT_TRUE(doc.IsPolyMeshMode());
}

TEST_F(SkavoDocEditTest, DeletingASurfaceDeletesItsSubScansAndOneUndoRestoresAllInPlace) {
    Objects().Add(NewMeshedSurface("A", 300, 0, 3, 3));
    C3DRectObject* parent = NewMeshedSurface("P", 0, 0, 11, 11);
    Objects().Add(parent);
    AttachSubScan(Objects(), parent, NewMeshedSurface("C", 30, 30, 4, 4));
    AttachSubScan(Objects(), parent, NewMeshedSurface("D", 70, 70, 3, 3));
    Objects().Add(NewMeshedSurface("Q", 200, 0, 3, 3));
    // The parent's facet count with its two sub-scans cut out, to compare after Undo.
    const INT_PTR cutFacets = parent->m_facets.GetSize();
    const std::string groupOfD = Surface(1)->m_subScans[1]->GetGroupName();

    // Deleting the parent takes its sub-scans with it. All three return with one UNDO_INS_SCAN
    // step.
    doc.DeleteObjects({parent});
    EXPECT_EQ(TreeText(Objects()), "A Q");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.m_undo.GetCount(), 1);
    EXPECT_EQ(doc.m_undo.GetCell(0)->m_nType, UNDO_INS_SCAN);

    doc.Undo();
    ASSERT_EQ(TreeText(Objects()), "A P C<P D<P Q");
    // The parent comes back with the cut facets, and D keeps its group name.
    EXPECT_EQ(Surface(1)->m_facets.GetSize(), cutFacets);
    EXPECT_EQ(std::string(Surface(1)->m_subScans[1]->GetGroupName()), groupOfD);

    doc.Redo();
    EXPECT_EQ(TreeText(Objects()), "A Q");
}

TEST_F(SkavoDocEditTest, DeletingOnlyASubScanKeepsItsParent) {
    C3DRectObject* parent = NewMeshedSurface("P", 0, 0, 11, 11);
    Objects().Add(parent);
    C3DRectObject* child = NewMeshedSurface("C", 30, 30, 4, 4);
    AttachSubScan(Objects(), parent, child);
    const INT_PTR cutFacets = parent->m_facets.GetSize();
    doc.DeleteObjects({child});
    EXPECT_EQ(TreeText(Objects()), "P");
    // With the child gone, the parent is meshed again over that area and gains facets.
    EXPECT_GT(parent->m_facets.GetSize(), cutFacets);
    doc.Undo();
    EXPECT_EQ(TreeText(Objects()), "P C<P");
    // The parent comes back from the step as it was saved.
    EXPECT_EQ(Surface(0)->m_facets.GetSize(), cutFacets);
}

// A surface that counts the strips of its grid it meshes.
class CStripCountingSurface : public C3DRectObject {
public:
    void TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB, CFacetArray& facets,
                          int* pCounter, BOOL bWrap, BOOL bTriangles) override {
        // Counts each strip, then meshes it as the base class does, so the result is unchanged.
        ++m_nStrips;
        C3DRectObject::TriangulateStrip(rowA, rowB, facets, pCounter, bWrap, bTriangles);
    }
    int m_nStrips = 0;
};

// The raw corners of every facet of the surface and its sub-scans, in order.
std::vector<std::vector<int32_t>> FacetCornersOfTree(const C3DRectObject& surface) {
    // Depth first: the surface's own facets, then each sub-scan's in list order.
    std::vector<std::vector<int32_t>> corners;
    for (INT_PTR i = 0; i < surface.m_facets.GetSize(); ++i) {
        std::vector<int32_t>& facet = corners.emplace_back();
        for (int k = 0; k < surface.m_facets[i].GetCornerCount(); ++k) {
            const tagPOINT3D& p = surface.m_facets[i].m_pVertex[k]->m_ptRaw;
            facet.insert(facet.end(), {p.x, p.y, p.z});
        }
    }
    for (const C3DRectObject* child : surface.m_subScans) {
        const std::vector<std::vector<int32_t>> below = FacetCornersOfTree(*child);
        corners.insert(corners.end(), below.begin(), below.end());
    }
    return corners;
}

// A surface of 11 x 11 points with four sub-scans, one in each quarter.
C3DRectObject* AddSurfaceWithFourSubScans(C3DObjComplex& objects) {
    // An 11 x 11 grid with spacing 10 spans 0 to 100. The sub-scans sit at 10 and 60 in each axis,
    // one per quarter. Add hands the parent to the container, and the caller keeps a raw pointer.
    C3DRectObject* parent = GridSurface<CStripCountingSurface>(0, 0, 11, 11, 10).release();
    parent->SetName("P");
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);
    objects.Add(parent);
    for (const int y : {10, 60}) {
        for (const int x : {10, 60}) {
            AttachSubScan(objects, parent, NewMeshedSurface("C", x, y, 3, 3, 8));
        }
    }
    return parent;
}

// Deleting several sub-scans of one surface meshes the surface once, not
// once for each (which grew with the square of the rescans), and leaves
// what deleting them one after the other leaves.
TEST_F(SkavoDocEditTest, DeletingSubScansMeshesTheirSurfaceOnceAsOneAtATimeWould) {
    auto* parent = static_cast<CStripCountingSurface*>(AddSurfaceWithFourSubScans(Objects()));
    // The first three sub-scans. The twin below deletes its front sub-scan three times to remove
    // the same three one at a time.
    const std::vector<C3DObject*> doomed(parent->m_subScans.begin(),
                                         parent->m_subScans.begin() + 3);
    C3DObjComplex oneAtATime;
    C3DRectObject* twin = AddSurfaceWithFourSubScans(oneAtATime);
    for (int k = 0; k < 3; ++k) {
        oneAtATime.DeleteObject(twin->m_subScans.front());
    }
    // Reset after building, so only meshing done by the deletion is counted.
    parent->m_nStrips = 0;

    doc.DeleteObjects(doomed);

    // 11 rows give 10 strips between neighbouring rows. Exactly 10 means the parent was meshed
    // once.
    EXPECT_EQ(parent->m_nStrips, 10) << "the 10 strips of 11 rows, once";
    EXPECT_EQ(TreeText(Objects()), TreeText(oneAtATime));
    EXPECT_EQ(FacetCornersOfTree(*parent), FacetCornersOfTree(*twin));
    // The literal is split so that "\x01" and "0" stay two characters. Written together, the hex
    // escape would take the '0' too.
    EXPECT_EQ(parent->m_subScans.back()->GetGroupName(), std::string("\x01"
                                                                     "0"));
}

// The objects of the tree by name with their parents, and the facets of
// every surface.
std::pair<std::string, std::vector<std::vector<int32_t>>> WholeTree(const C3DObjComplex& objects) {
    std::vector<std::vector<int32_t>> facets;
    // Facets of each listed surface, its sub-scans included through FacetCornersOfTree.
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (const auto* surface = dynamic_cast<const C3DRectObject*>(objects[i])) {
            const std::vector<std::vector<int32_t>> own = FacetCornersOfTree(*surface);
            facets.insert(facets.end(), own.begin(), own.end());
        }
    }
    return {TreeText(objects), facets};
}

// Scans deleted together, a surface with its sub-scans among them (one of
// which is listed too, twice): Undo gives back the document as it was, Redo
// as the deletion left it.
TEST_F(SkavoDocEditTest, DeletingManyScansIsUndoneAndRedoneExactly) {
    Objects().Add(NewMeshedSurface("A", 300, 0, 3, 3));
    C3DRectObject* parent = AddSurfaceWithFourSubScans(Objects());
    Objects().Add(NewMeshedSurface("B", 400, 0, 3, 3));
    Objects().Add(NewMeshedSurface("Q", 500, 0, 3, 3));
    Objects().Add(NewMeshedSurface("R", 600, 0, 3, 3));
    const auto before = WholeTree(Objects());
    doc.DeleteObjects(
        {Objects()[0], parent->m_subScans[1], parent, Objects()[4], parent->m_subScans[1]});
    const auto deleted = WholeTree(Objects());
    ASSERT_EQ(deleted.first, "B Q");
    // Two rounds show Undo and Redo can be repeated and still give exactly the same tree and
    // facets.
    for (int round = 0; round < 2; ++round) {
        doc.Undo();
        EXPECT_EQ(WholeTree(Objects()), before) << round;
        doc.Redo();
        EXPECT_EQ(WholeTree(Objects()), deleted) << round;
    }
}

TEST_F(SkavoDocEditTest, RemoveNoiseIsTakenBackByUndo) {
    C3DRectObject* surface = AddSpikedSurface("A", 0);
    ASSERT_TRUE(doc.RemoveNoise(TRUE, 1));
    // RemoveNoise pulls the spike down in place. The same object stays in the list, and Undo gives
    // back z = 100.
    EXPECT_LT(Surface(0)->m_grid[2]->GetAt(2).m_ptRaw.z, 100);
    EXPECT_EQ(surface, Surface(0)); // a finished edit keeps the objects
    doc.Undo();
    EXPECT_EQ(Surface(0)->m_grid[2]->GetAt(2).m_ptRaw.z, 100);
}

// Gives every grid vertex of the object a display vertex: only displayed
// vertices can be selected.
void ShowGrid(C3DObject& object, std::vector<std::unique_ptr<CGLViewVertex>>& shown) {
    // The vertices keep raw pointers into shown, so shown must outlive any selection made on them.
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < object.m_grid[r]->GetSize(); ++i) {
            shown.push_back(std::make_unique<CGLViewVertex>());
            object.m_grid[r]->ElementAt(i).m_pViewVertex = shown.back().get();
        }
    }
}

std::vector<bool> SelectedFlags(const C3DObjArray& objects) {
    // Selection state of every grid point, in object, row and point order.
    std::vector<bool> flags;
    for (INT_PTR o = 0; o < objects.GetSize(); ++o) {
        for (INT_PTR r = 0; r < objects[o]->m_grid.GetSize(); ++r) {
            for (INT_PTR i = 0; i < objects[o]->m_grid[r]->GetSize(); ++i) {
                flags.push_back(objects[o]->m_grid[r]->GetAt(i).IsSelected() != FALSE);
            }
        }
    }
    return flags;
}

TEST_F(SkavoDocEditTest, SelectVerticesInAreaChoosesTheSelectionByTheRotationOfTheData) {
    enum Expected { RAW_RECT, Z_SECTOR, X_SECTOR };
    struct Case {
        const char* what;
        int coordA, coordB, rotateAxis, objects;
        Expected expected;
    };
    const Case cases[] = {
        {"plain plane", 0, 0, 0, 1, RAW_RECT},
        {"axis A circumferential", 1, 0, 0, 1, Z_SECTOR},
        {"axis B circumferential", 0, 1, 0, 1, X_SECTOR},
        {"planar axis without rotation", 2, 0, 0, 1, RAW_RECT},
        {"table about Y, two objects", 0, 0, 2, 2, Z_SECTOR},
        {"table about X, two objects", 0, 0, 1, 2, X_SECTOR},
        // One object whose axes are both rectangular: its table is not asked.
        {"table about Y, one object", 0, 0, 2, 1, RAW_RECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's objects. The twin is filled identically, so its points match
        // those of the document.
        doc.DeleteContents();
        C3DObjComplex twin;
        for (C3DObjArray* list :
             {static_cast<C3DObjArray*>(&Objects()), static_cast<C3DObjArray*>(&twin)}) {
            for (int k = 0; k < c.objects; ++k) {
                C3DRectObject* surface = NewMeshedSurface("S", 100 * k, 0, 5, 5);
                surface->m_header.nCoordSys[0] = c.coordA;
                surface->m_header.nCoordSys[1] = c.coordB;
                surface->m_header.nRotateAxis = c.rotateAxis;
                // No rotation is applied, so world positions follow from the coordinate systems
                // alone.
                surface->UpdateWorldCoords(NO_ROTATION);
                ShowGrid(*surface, shown);
                list->Add(surface);
            }
        }
        const CVertex& a = Surface(0)->m_grid[1]->GetAt(1);
        const CVertex& b = Surface(0)->m_grid[3]->GetAt(3);
        // Selects between grid points (1,1) and (3,3) of the first surface. The twin is then
        // selected with the method that case expects.
        doc.SelectVerticesInArea(&a, &b, TRUE);
        if (c.expected == RAW_RECT) {
            twin.SelectByRawRect(POINT{a.m_ptRaw.x, a.m_ptRaw.y}, POINT{b.m_ptRaw.x, b.m_ptRaw.y},
                                 TRUE);
        } else if (c.expected == Z_SECTOR) {
            twin.SelectInZSector(a.m_vWorld, b.m_vWorld, TRUE);
        } else {
            twin.SelectInXSector(a.m_vWorld, b.m_vWorld, TRUE);
        }
        const std::vector<bool> expected = SelectedFlags(twin);
        // At least one point must be selected, so matching flags cannot come from both sides
        // selecting nothing.
        EXPECT_NE(std::count(expected.begin(), expected.end(), true), 0);
        EXPECT_EQ(SelectedFlags(Objects()), expected);
    }
}

} // namespace
