// Undo gives back exactly the document it saved, and Redo the edited one, on
// surfaces with rescans: every object, vertex, facet (in order) and ridge,
// and the same bytes when saved. The rescans' border rows lie on the
// surface's points around their areas, as a plane rescan leaves them, and so
// reach past the areas the surface gives up to them.
#include "UndoDocumentFixture.h"
#include "document/undo/UndoParam.h"
#include "model/edit/AbnormalFaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Facets with an edge longer than twice the pitch: the long facets of the
// rescans' bands; and those with an edge longer than five pitches.
const tagDEL_ABNORMAL_OPT LONG_EDGES{0, 0, 1, 2, 0};
const tagDEL_ABNORMAL_OPT VERY_LONG_EDGES{0, 0, 1, 5, 0};

class UndoRescansTest : public UndoDocumentFixture {
protected:
    CDocTestFolder folder;

    // Saves the document as a project and returns the file's bytes.
    std::string SaveAs(const std::string& name) {
        const std::string path = folder.Path(name);
        EXPECT_TRUE(doc.DoSave(path.c_str()));
        return ReadBytes(path);
    }
    INT_PTR FacetCount() {
        C3DObjArray all;
        Objects().CollectAll(all);
        INT_PTR count = 0;
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            count += static_cast<C3DRectObject*>(all[i])->m_facets.GetSize();
        }
        return count;
    }
    void AddSurface(C3DRectObject* surface) {
        Objects().Add(surface);
        Objects().RebuildHierarchy();
    }
    // A surface whose own mesh is no longer what meshing its points gives:
    // a spike's long-edged facets deleted as abnormal, a step the history
    // then forgets.
    void AddEditedSurface(int blocks, int n) {
        C3DRectObject* surface = NewSurfaceWithRescans(blocks, 8, n, n);
        surface->m_grid[2]->ElementAt(2).m_ptRaw.z = 400;
        surface->UpdateWorldCoords(Objects().m_objRot);
        AddSurface(surface);
        const INT_PTR before = surface->m_facets.GetSize();
        ASSERT_TRUE(doc.DeleteAbnormalFaces(&VERY_LONG_EDGES));
        ASSERT_LT(Surface(0)->m_facets.GetSize(), before);
        doc.m_undo.Clear();
    }
};

struct DocumentCase {
    const char* name;
    std::function<void()> make;
};

struct EditCase {
    const char* name;
    std::function<BOOL(CSkavoDoc&)> edit;
};

TEST_F(UndoRescansTest, EveryEditIsUndoneAndRedoneExactly) {
    const char* data = std::getenv("SKAVO_TEST_DATA_DIR");
    const std::string sample = std::string(data != nullptr ? data : ".") + "/rescans-16.vek";
    const DocumentCase documents[] = {
        {"the sample file of 16 rescans of 5 x 5",
         [&] {
             ASSERT_TRUE(doc.OnOpenDocument(sample.c_str()));
             ASSERT_EQ(FacetCount(), 1520);
         }},
        {"a rescan of 2 x 2", [this] { AddSurface(NewSurfaceWithRescans(1, 8, 2, 2)); }},
        {"a rescan of 3 x 3", [this] { AddSurface(NewSurfaceWithRescans(1, 8, 3, 3)); }},
        {"a rescan of 5 x 5", [this] { AddSurface(NewSurfaceWithRescans(1, 8, 5, 5)); }},
        {"a rescan of 3 x 6", [this] { AddSurface(NewSurfaceWithRescans(1, 8, 3, 6)); }},
        {"nine rescans of 4 x 4 under one surface beside a plain surface",
         [this] {
             AddSurface(NewSurfaceWithRescans(3, 6, 4, 4));
             AddSurface(NewMeshedSurface("Q", 2000, 0, 4, 4));
         }},
        {"a surface whose abnormal faces were deleted, with 4 rescans",
         [this] { AddEditedSurface(2, 3); }},
    };
    const EditCase edits[] = {
        {"Invert", [](CSkavoDoc& d) { return d.Invert(); }},
        {"Mirror", [](CSkavoDoc& d) { return d.Mirror(); }},
        {"Remove Noise", [](CSkavoDoc& d) { return d.RemoveNoise(TRUE, 1); }},
        {"Delete Abnormal Faces", [](CSkavoDoc& d) { return d.DeleteAbnormalFaces(&LONG_EDGES); }},
        {"delete a rescan",
         [](CSkavoDoc& d) {
             d.DeleteObjects({static_cast<C3DRectObject*>(d.m_pObjects->GetAt(0))->m_subScans[0]});
             return TRUE;
         }},
        {"delete the surface",
         [](CSkavoDoc& d) {
             d.DeleteObjects({d.m_pObjects->GetAt(0)});
             return TRUE;
         }},
    };
    for (const DocumentCase& document : documents) {
        for (const EditCase& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " on " + document.name);
            doc.DeleteContents();
            document.make();
            if (HasFatalFailure()) {
                return;
            }
            const std::vector<std::string> before = DocumentImage(Objects());
            const std::string savedBefore = SaveAs("before.vkj");
            ASSERT_TRUE(edit.edit(doc));
            const std::vector<std::string> edited = DocumentImage(Objects());
            ASSERT_FALSE(SameImage(before, edited)) << "the edit changes the document";
            const std::string savedEdited = SaveAs("edited.vkj");

            doc.Undo();
            EXPECT_TRUE(SameImage(before, DocumentImage(Objects()))) << "after Undo";
            EXPECT_TRUE(SaveAs("undone.vkj") == savedBefore) << "saved after Undo";
            doc.Redo();
            EXPECT_TRUE(SameImage(edited, DocumentImage(Objects()))) << "after Redo";
            EXPECT_TRUE(SaveAs("redone.vkj") == savedEdited) << "saved after Redo";
            doc.Undo();
            EXPECT_TRUE(SameImage(before, DocumentImage(Objects()))) << "after Undo again";
        }
    }
}

// The undo step of a rescan deletes its sub-scans and meshes their surface
// anew; its redo reads them back and cuts their areas out of the surface
// again, with the surface's boundary edges found anew.
TEST_F(UndoRescansTest, RedoOfARescanGivesBackTheRescannedSurface) {
    struct Case {
        const char* name;
        int blocks, blockPitches, nx, ny;
    };
    const Case cases[] = {{"a rescan of 2 x 2", 1, 8, 2, 2},
                          {"four rescans of 5 x 5", 2, 8, 5, 5},
                          {"nine rescans of 3 x 6", 3, 9, 3, 6}};
    host.m_pref.m_bTriangle = FALSE; // as the surfaces were meshed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        AddSurface(NewSurfaceWithRescans(c.blocks, c.blockPitches, c.nx, c.ny));
        const std::vector<std::string> rescanned = DocumentImage(Objects());
        const std::string saved = SaveAs("rescanned.vkj");
        const INT_PTR rescans = static_cast<INT_PTR>(Surface(0)->m_subScans.size());
        auto* records = new CUndoParam_DelScan;
        for (INT_PTR i = 1; i <= rescans; ++i) {
            records->Add(tagDelData{static_cast<int>(i), TRUE,
                                    "\x01"
                                    "0"});
        }
        doc.PushUndoDelScan(records);

        doc.Undo();
        ASSERT_EQ(TreeText(Objects()), "P");
        doc.Redo();
        EXPECT_TRUE(SameImage(rescanned, DocumentImage(Objects())));
        EXPECT_TRUE(SaveAs("redone.vkj") == saved);
    }
}

} // namespace
