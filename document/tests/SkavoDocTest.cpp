/*
 * Exercises the CSkavoDoc document against recording fakes: a framework that logs recent-file
 * paths, a test host that counts scanner rechecks and scan-list binds and holds the scanning flag
 * and preferences, scripted message boxes, and two views that log update hints, busy changes and
 * ready changes. The fixture attaches the framework and both views, then starts a new document, so
 * each test begins with a container. It then clears the hints so tests see only what they cause.
 * The tests cover defaults, clearing, path naming, the save prompt, view notices, display
 * rebuilding, colours and selection.
 */
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/TestMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CRecentFiles : public IDocumentFramework {
public:
    // Keeps every path in call order, so a test can compare the whole list with the paths it
    // expects.
    void AddToRecentFileList(LPCTSTR path) override { paths.emplace_back(path); }
    // Always answers FALSE and leaves the path untouched.
    BOOL PromptSaveAsPath(CString&) override { return FALSE; }
    std::vector<std::string> paths;
};

class SkavoDocTest : public ::testing::Test {
protected:
    SkavoDocTest() {
        doc.SetFramework(&recent);
        doc.AddView(&view);
        doc.AddView(&listView);
        // Runs only after the framework and both views are attached, so any notices it sends reach
        // them.
        doc.OnNewDocument();
        // Drops the hints OnNewDocument produced, so each test's expectations count only its own
        // calls.
        view.hints.clear();
        listView.hints.clear();
    }
    void AddMesh() {
        // A one-quad test mesh, set straight into the container's mesh pointer rather than through
        // a document method.
        auto* mesh = new CTestMesh;
        mesh->MakeQuads(1);
        doc.m_pObjects->m_pPolyMesh = mesh;
    }

    // Members are built in declaration order and destroyed in reverse, so the scripted boxes and
    // the host exist before doc is constructed and are still alive while it is destroyed.
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CRecentFiles recent;
    CFakeDocumentView view;
    CFakeDocumentView listView;
    CSkavoDoc doc;
};

TEST_F(SkavoDocTest, ConstructionStartsWithoutContainerAndScanStartsANewDocument) {
    // A document built without OnNewDocument, unlike the fixture's, so it has no object container
    // yet.
    CSkavoDoc fresh;
    EXPECT_EQ(fresh.m_pObjects, nullptr);
    EXPECT_TRUE(fresh.m_bNewDocOnScan);
    EXPECT_EQ(fresh.m_pScanLog, nullptr);
    EXPECT_TRUE(fresh.m_strScanLogPath.IsEmpty());
    EXPECT_FALSE(fresh.HasData());
    EXPECT_EQ(fresh.GetObjectCount(), 0);
    // Rebuilding with no container still reports success.
    EXPECT_TRUE(fresh.RebuildDisplayData(TRUE));
    EXPECT_EQ(fresh.GetDefaultExtension(), ".vkj");
}

TEST_F(SkavoDocTest, NewDocumentRechecksTheScannerAndIsUntitled) {
    // One recheck, from the single OnNewDocument call in the fixture.
    EXPECT_EQ(host.m_nRechecks, 1);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    ASSERT_NE(doc.m_pObjects, nullptr);
    EXPECT_EQ(doc.GetObjectCount(), 0);
}

TEST_F(SkavoDocTest, DeleteContentsEmptiesTheContainerAndTellsEveryView) {
    doc.m_pObjects->Add(SamplePlane().release());
    AddMesh();
    // Non-zero, so the check below shows that DeleteContents resets it.
    doc.m_nScanFirst = 4;
    doc.DeleteContents();
    ASSERT_NE(doc.m_pObjects, nullptr);
    EXPECT_EQ(doc.GetObjectCount(), 0);
    EXPECT_FALSE(doc.HasPolyMesh());
    EXPECT_EQ(doc.m_nScanFirst, 0);
    // Each view gets exactly one hint: clearing keeps the container but asks every view to
    // recreate everything.
    EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_RECREATE_ALL});
    EXPECT_EQ(listView.hints, std::vector<LPARAM>{HINT_RECREATE_ALL});
}

TEST_F(SkavoDocTest, HasDataCountsObjectsOrAMeshAlone) {
    EXPECT_FALSE(doc.HasData());
    AddMesh();
    // A mesh with no objects counts as data, but the mesh is not included in the object count.
    EXPECT_TRUE(doc.HasData());
    EXPECT_TRUE(doc.HasPolyMesh());
    EXPECT_EQ(doc.GetObjectCount(), 0);
    doc.m_pObjects->Add(SamplePlane().release());
    EXPECT_EQ(doc.GetObjectCount(), 1);
}

TEST_F(SkavoDocTest, SetPathNameNamesScanFilesAsProjectsReplacingOnlyTheSuffix) {
    struct Case {
        const char* path;
        const char* named;
        std::vector<std::string> recent;
    };
    // The suffix test ignores case (".VeK"), also matches ".vkl", and looks only at the last path
    // component. A folder named ".vek" with an extensionless file, and a longer suffix like
    // ".vekx", are left alone. The recent list always gets the path as passed, not the renamed
    // one.
    const Case cases[] = {
        {"/d/a.VeK", "/d/a.vkj", {"/d/a.VeK"}},
        {"/d/log.vkl", "/d/log.vkj", {"/d/log.vkl"}},
        {"/d/x.vek/scan.vek", "/d/x.vek/scan.vkj", {"/d/x.vek/scan.vek"}},
        {"/d/x.vek/plain", "/d/x.vek/plain", {"/d/x.vek/plain"}},
        {"/d/noext", "/d/noext", {"/d/noext"}},
        {"/d/p.vkj", "/d/p.vkj", {"/d/p.vkj"}},
        {"/d/p.vekx", "/d/p.vekx", {"/d/p.vekx"}},
    };
    for (const Case& c : cases) {
        recent.paths.clear();
        host.m_scanListBinds.clear();
        doc.SetPathName(c.path, TRUE);
        EXPECT_EQ(doc.GetPathName(), c.named) << c.path;
        EXPECT_EQ(recent.paths, c.recent) << c.path;
        // Every call, renamed or not, binds the scan list to this document once.
        EXPECT_EQ(host.m_scanListBinds, std::vector<CSkavoDoc*>{&doc}) << c.path;
    }
    EXPECT_EQ(doc.GetTitle(), "p.vekx");
    // With bAddToMRU FALSE the renaming still happens; only the recent list is skipped.
    doc.SetPathName("/d/a.vek", FALSE);
    EXPECT_EQ(doc.GetTitle(), "a.vkj");
    EXPECT_EQ(recent.paths.size(), 1u); // not added without bAddToMRU
}

TEST_F(SkavoDocTest, SaveModifiedIsRefusedWhileScanning) {
    doc.SetModifiedFlag(TRUE);
    host.m_bScanning = TRUE;
    // While scanning, the user only gets an OK box and the close is refused, even with unsaved
    // changes.
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "You cannot quit the program while scanning is in progress. "
                                "Before quitting, stop scanning.");
    EXPECT_EQ(boxes.Calls()[0].type & MB_TYPEMASK, MB_OK);

    host.m_bScanning = FALSE;
    boxes.Clear();
    // Answering No lets the close proceed without saving.
    boxes.QueueAnswer(IDNO);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(boxes.LastText(), "Save changes to Untitled?");
}

TEST_F(SkavoDocTest, ViewDrawingAndBusyStateReachTheRightViews) {
    doc.EnableViewDrawing(FALSE);
    doc.EnableViewDrawing(TRUE);
    EXPECT_EQ(view.ready, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(listView.ready, (std::vector<BOOL>{FALSE, TRUE}));
    // Drawing switches reach both views, but busy state reaches only the first view.
    EXPECT_EQ(doc.GetFirstView(), &view);

    doc.m_pObjects->Add(SamplePlane().release());
    EXPECT_TRUE(doc.RebuildDisplayData(TRUE));
    // Busy is set on and then off around one rebuild.
    EXPECT_EQ(view.busyChanges, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_TRUE(listView.busyChanges.empty());
}

TEST_F(SkavoDocTest, RebuildDisplayDataAppliesTheRotationAndMeshesWithTheTrianglePreference) {
    auto plane = AddedPlane(3, 3);
    // With the plane's facets removed, each rebuild meshes the grid from scratch.
    plane->m_facets.RemoveAll();
    C3DRectObject* surface = plane.get();
    doc.m_pObjects->Add(plane.release());
    doc.m_pObjects->m_objRot[2] = 90.0f;

    host.m_pref.m_bTriangle = FALSE;
    ASSERT_TRUE(doc.RebuildDisplayData(TRUE));
    const INT_PTR quads = surface->m_facets.GetSize();
    host.m_pref.m_bTriangle = TRUE;
    ASSERT_TRUE(doc.RebuildDisplayData(TRUE));
    // A 3 by 3 grid has 2 by 2 cells, so 4 quads; with the triangle preference each cell splits
    // into 2, giving 8.
    EXPECT_EQ(quads, 4);
    EXPECT_EQ(surface->m_facets.GetSize(), 2 * quads);
    // Raw (10, 0) turned by 90 degrees about z no longer lies on the x axis.
    const CVertex& v = surface->m_grid[0]->ElementAt(1);
    EXPECT_NEAR(v.m_vWorld.x, 0.0f, 1e-3f);
    EXPECT_GT(std::abs(v.m_vWorld.y), 0.1f);
}

TEST_F(SkavoDocTest, ColourSettersReachObjectsOrOnlyTheMeshAndThePreferences) {
    doc.m_pObjects->Add(SamplePlane().release());
    AddMesh();
    C3DObject* plane = doc.m_pObjects->GetAt(0);
    C3DObject* mesh = doc.m_pObjects->m_pPolyMesh;

    // With FALSE the fore colour reaches the objects but not the mesh; the red byte of the
    // COLORREF becomes colour component 1.0.
    doc.SetForeColor(0x0000FF, FALSE); // red
    EXPECT_EQ(host.m_pref.m_crForeColor, 0x0000FFu);
    EXPECT_EQ(doc.GetForeColor(), 0x0000FFu);
    EXPECT_FLOAT_EQ(plane->m_material.colour[0], 1.0f);
    EXPECT_FLOAT_EQ(mesh->m_material.colour[0], 0.0f);

    const float planeGreen = plane->m_material.diffuse[1];
    // With TRUE only the mesh's face colour changes; the plane keeps its earlier diffuse green.
    doc.SetFaceColor(0x00FF00, TRUE); // green, mesh only
    EXPECT_EQ(host.m_pref.m_crFaceColor, 0x00FF00u);
    EXPECT_FLOAT_EQ(mesh->m_material.diffuse[1], 1.0f);
    EXPECT_FLOAT_EQ(plane->m_material.diffuse[1], planeGreen);
    EXPECT_LT(planeGreen, 1.0f);

    doc.SetBackColor(1);
    doc.SetBackColor1(2);
    EXPECT_EQ(host.m_pref.m_crBackColor, 1u);
    EXPECT_EQ(doc.GetBackColor1(), 2u);
    COLORREF colors[16];
    for (int i = 0; i < 16; ++i)
        colors[i] = static_cast<COLORREF>(i * 3);
    doc.SetCustomColors(colors);
    COLORREF back[16] = {};
    doc.GetCustomColors(back);
    EXPECT_EQ(std::vector<COLORREF>(back, back + 16), std::vector<COLORREF>(colors, colors + 16));
    // The colours go into the preferences: entry 15 is 15 * 3 = 45.
    EXPECT_EQ(host.m_pref.m_crCustomColors[15], 45u);
}

TEST_F(SkavoDocTest, ClearSelectionClearsObjectsOrTheMeshInMeshMode) {
    auto plane = SamplePlane();
    SelectAllButFirstVertex(*plane);
    C3DRectObject* surface = plane.get();
    doc.m_pObjects->Add(plane.release());
    AddMesh();
    CVertex& meshVertex = doc.m_pObjects->m_pPolyMesh->m_vertices.ElementAt(0);
    meshVertex.m_dwFlags |= VERTEX_SELECTED;

    // In mesh mode ClearSelection clears only the mesh's vertices; the second call, outside mesh
    // mode, clears the objects.
    doc.SetPolyMeshMode(TRUE);
    EXPECT_TRUE(doc.IsPolyMeshMode());
    doc.ClearSelection();
    EXPECT_FALSE(meshVertex.IsSelected());
    EXPECT_TRUE(surface->HasSelection()); // mesh mode leaves the objects alone

    doc.SetPolyMeshMode(FALSE);
    doc.ClearSelection();
    EXPECT_FALSE(surface->HasSelection());
}

} // namespace
