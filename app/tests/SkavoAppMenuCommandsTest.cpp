// The editing commands of the running program as its menus send them, on the
// plane-scan sample opened offscreen: the three selection shapes dragged and
// clicked on the view, Remove Noise, Invert, Mirror, Delete Abnormal Faces
// and the polygon mesh, each undone and redone through the Edit menu, with
// the menu items' enabled states along the way.
#include "SkavoAppFixture.h"

#include "app/dialogs/DelAbnormalFacesOptDlg.h"
#include "app/dialogs/Pt2MeshOptDlg.h"
#include "app/shell/CommandTable.h"
#include "app/shell/EditCommandOptions.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/edit/AbnormalFaces.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QTest>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every test here starts from the same state: the plane sample is open in the one document, the
// frame has a fixed size, and the view looks from the top. At() fractions therefore land on the
// same data each run.
class SkavoAppMenuCommandsTest : public SkavoAppTest {
protected:
    void SetUp() override {
        SkavoAppTest::SetUp();
        ASSERT_TRUE(StartWithoutSplash());
        CMainFrame* frame = m_app.GetMainFrame();
        // Fixing the frame's size keeps the view's client area, and with it every point At
        // computes, from depending on the desktop's default window size.
        frame->MoveWindow(0, 0, 800, 600);
        m_pDoc = dynamic_cast<CSkavoDoc*>(m_app.GetDocTemplate()->GetDocument());
        ASSERT_NE(m_pDoc, nullptr);
        // The template keeps a single document, so opening a file must hand back the document
        // fetched just above.
        ASSERT_EQ(m_app.OpenDocumentFile(Sample("plane-scan.vkj").c_str()), m_pDoc);
        m_pView = dynamic_cast<CSkavoView*>(frame->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        // The QTest mouse events need the Qt widget behind the view, not the view object.
        m_pWidget = ui::WidgetOf(m_pView);
        ASSERT_NE(m_pWidget, nullptr);
        // Queued layout and paint events run before the sample's objects are checked.
        Pump();
        ASSERT_GT(m_pDoc->GetObjectCount(), 0);
        // Looking straight down, the plane fills the middle of the view.
        Menu(ID_VIEW_TOP);
    }

    void TearDown() override {
        // The edited sample is not saved at exit.
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag(FALSE);
        // The flag is cleared before the base TearDown, because its Exit closes the main window
        // while this document is still open.
        SkavoAppTest::TearDown();
    }

    // Whether the item is enabled when its menu is opened.
    BOOL MenuEnabled(UINT id) {
        CMainFrame* frame = m_app.GetMainFrame();
        CMenu* bar = frame->GetMenu();
        for (UINT pos = 0; pos < bar->GetMenuItemCount(); ++pos) {
            CMenu* popup = bar->GetSubMenu(static_cast<int>(pos));
            // Each popup gets the message the frame receives when a user opens that menu, so the
            // frame's update handlers set the enabled states first. The first popup that holds the
            // id decides the answer.
            frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), pos);
            const UINT state = popup->GetMenuState(id, MF_BYCOMMAND);
            if (state != MENU_ITEM_NONE)
                return (state & MF_GRAYED) == 0;
        }
        // No popup holds the id, so the test fails here rather than reporting a disabled item.
        ADD_FAILURE() << "no menu item " << id;
        return FALSE;
    }

    // Every grid vertex of the top-level scans.
    std::vector<const CVertex*> Vertices() const {
        // Vertices are collected object by object and row by row. Indices therefore pair up across
        // calls as long as the grid's shape is unchanged, which the noise test relies on.
        std::vector<const CVertex*> all;
        for (INT_PTR o = 0; o < m_pDoc->m_pObjects->GetSize(); ++o) {
            const C3DObject* object = m_pDoc->m_pObjects->GetAt(o);
            for (INT_PTR r = 0; r < object->m_grid.GetSize(); ++r) {
                for (INT_PTR i = 0; i < object->m_grid.GetAt(r)->GetSize(); ++i)
                    all.push_back(&object->m_grid.GetAt(r)->GetAt(i));
            }
        }
        return all;
    }
    int SelectedCount() const {
        int n = 0;
        for (const CVertex* v : Vertices())
            n += v->IsSelected() ? 1 : 0;
        return n;
    }
    // x, y and z of every vertex's raw steps.
    std::vector<int32_t> RawPoints() const {
        std::vector<int32_t> steps;
        // Three entries per vertex, so comparing two results compares every coordinate of every
        // vertex.
        for (const CVertex* v : Vertices())
            steps.insert(steps.end(), {v->m_ptRaw.x, v->m_ptRaw.y, v->m_ptRaw.z});
        return steps;
    }
    std::vector<int32_t> Heights() const {
        std::vector<int32_t> z;
        for (const CVertex* v : Vertices())
            z.push_back(v->m_ptRaw.z);
        return z;
    }
    INT_PTR FacetCount() const {
        INT_PTR n = 0;
        for (INT_PTR o = 0; o < m_pDoc->m_pObjects->GetSize(); ++o) {
            // Only C3DRectObject objects have facets to count; the cast skips every other object.
            if (const auto* surface =
                    dynamic_cast<const C3DRectObject*>(m_pDoc->m_pObjects->GetAt(o)))
                n += surface->m_facets.GetSize();
        }
        return n;
    }

    // A point of the view's client area by fractions of its size.
    QPoint At(double fx, double fy) const {
        // The product is truncated: on a view 700 pixels wide, 0.3 gives x 210.
        return QPoint(static_cast<int>(m_pWidget->width() * fx),
                      static_cast<int>(m_pWidget->height() * fy));
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(m_pWidget, Qt::LeftButton, {}, from);
        // The move to the midpoint gives the view motion between press and release. When from
        // equals to, no move changes the point, and the drag is a plain click.
        QTest::mouseMove(m_pWidget, (from + to) / 2);
        QTest::mouseMove(m_pWidget, to);
        QTest::mouseRelease(m_pWidget, Qt::LeftButton, {}, to);
        Pump();
    }
    // The rubber point follows the mouse to the click that fixes it.
    void Click(QPoint at) {
        // Without this move, the rubber point would still lie where the previous click left it.
        QTest::mouseMove(m_pWidget, at);
        QTest::mouseClick(m_pWidget, Qt::LeftButton, {}, at);
    }

    CSkavoDoc* m_pDoc = nullptr;
    CSkavoView* m_pView = nullptr;
    QWidget* m_pWidget = nullptr;
};

TEST_F(SkavoAppMenuCommandsTest, EachSelectionShapeSelectsWhatItEncloses) {
    // Each selection count is compared against this total, so a shape that selected everything
    // would fail.
    const int all = static_cast<int>(Vertices().size());
    Menu(ID_SELECT_RECT);
    EXPECT_EQ(m_pView->GetSelectMode(), CSkavoView::SELECT_MODE_RECT);
    Drag(At(0.3, 0.3), At(0.6, 0.6));
    const int rect = SelectedCount();
    EXPECT_GT(rect, 0);
    EXPECT_LT(rect, all);

    Menu(ID_SELECT_ELLIPSE);
    // Switching the shape drops the rectangle's selection, so the ellipse's count stands on its
    // own.
    EXPECT_EQ(SelectedCount(), 0) << "a new shape starts without a selection";
    Drag(At(0.3, 0.3), At(0.6, 0.6));
    const int ellipse = SelectedCount();
    EXPECT_GT(ellipse, 0);
    // The ellipse is inscribed in the same box as the rectangle, so it must select fewer vertices.
    EXPECT_LT(ellipse, rect) << "the ellipse leaves the corners of its box out";

    Menu(ID_SELECT_POLYGON);
    // A triangle over half of the same box.
    Click(At(0.3, 0.3));
    Click(At(0.6, 0.3));
    Click(At(0.3, 0.6));
    // The double click closes the polygon at its last corner and applies it.
    QTest::mouseDClick(m_pWidget, Qt::LeftButton, {}, At(0.3, 0.6));
    Pump();
    const int triangle = SelectedCount();
    EXPECT_GT(triangle, 0);
    EXPECT_LT(triangle, rect);

    // A click without a drag clears the selection.
    Menu(ID_SELECT_RECT);
    Drag(At(0.3, 0.3), At(0.6, 0.6));
    ASSERT_EQ(SelectedCount(), rect);
    // A press and release at one point is a click, which clears the selection.
    Drag(At(0.5, 0.5), At(0.5, 0.5));
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(SkavoAppMenuCommandsTest, RemoveNoiseOnTheSelectionIsUndoneAndRedone) {
    // The freshly opened sample has nothing to undo yet.
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_TRUE(MenuEnabled(ID_REMOVE_NOISE));
    Menu(ID_SELECT_RECT);
    Drag(At(0.3, 0.3), At(0.6, 0.6));
    ASSERT_GT(SelectedCount(), 0);
    // The selection is copied before filtering, because undo later clears it.
    std::vector<bool> selected;
    for (const CVertex* v : Vertices())
        selected.push_back(v->IsSelected() != FALSE);
    const std::vector<int32_t> before = Heights();

    Menu(ID_REMOVE_NOISE);
    const std::vector<int32_t> filtered = Heights();
    ASSERT_EQ(filtered.size(), before.size());
    int changed = 0;
    // Heights pair up by index only because the filter keeps the vertex count, as asserted just
    // above.
    for (size_t i = 0; i < before.size(); ++i) {
        if (filtered[i] != before[i]) {
            ++changed;
            EXPECT_TRUE(selected[i]) << "vertex " << i << " outside the selection changed";
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));

    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Heights(), before);
    EXPECT_EQ(SelectedCount(), 0) << "undo clears the selection";
    EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
    Menu(ID_EDIT_REDO);
    EXPECT_EQ(Heights(), filtered);
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));
}

TEST_F(SkavoAppMenuCommandsTest, InvertAndMirrorAreUndoneAndRedone) {
    // Both commands act on the same document, so the second one starts from the first one's redone
    // result, and before is taken again on each pass.
    for (const UINT id : {ID_INVERT, ID_MIRROR}) {
        SCOPED_TRACE(id);
        const std::vector<int32_t> before = RawPoints();
        Menu(id);
        const std::vector<int32_t> reflected = RawPoints();
        EXPECT_NE(reflected, before);
        // The view must not be left busy once the reflection returns.
        EXPECT_FALSE(m_pView->IsBusy());
        Menu(ID_EDIT_UNDO);
        EXPECT_EQ(RawPoints(), before);
        Menu(ID_EDIT_REDO);
        EXPECT_EQ(RawPoints(), reflected);
    }
}

TEST_F(SkavoAppMenuCommandsTest, DeleteAbnormalFacesIsUndoneAndRedone) {
    const INT_PTR before = FacetCount();
    ASSERT_GT(before, 0);
    // The strictest angle and edge length, which the sample's ridges fail.
    AbnormalFacesOptions() = tagDEL_ABNORMAL_OPT{1, 40, 1, 1, 0};
    // The answer is armed before the command. Menu blocks inside the modal dialog, and the polling
    // timer closes the dialog from within that loop.
    AnswerNextDialog<CDelAbnormalFacesOptDlg>(IDOK);
    Menu(ID_DELETE_ABNORMAL_FACES);
    // A count of one proves the dialog actually showed, and that the options did not skip it.
    ASSERT_EQ(m_nAnswered, 1);
    const INT_PTR after = FacetCount();
    EXPECT_LT(after, before);
    // The options read back after OK still hold the angle that was set before the dialog.
    EXPECT_EQ(AbnormalFacesOptions().nAngle, 40) << "the dialog gave the options back";

    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(FacetCount(), before);
    Menu(ID_EDIT_REDO);
    EXPECT_EQ(FacetCount(), after);

    // Cancel in the dialog changes nothing.
    AnswerNextDialog<CDelAbnormalFacesOptDlg>(IDCANCEL);
    // With Cancel, the facet count stays at its value after the redo.
    Menu(ID_DELETE_ABNORMAL_FACES);
    EXPECT_EQ(FacetCount(), after);
    EXPECT_EQ(m_pDoc->m_undo.GetCur(), 0);
}

TEST_F(SkavoAppMenuCommandsTest, ThePolygonMeshIsBuiltShownUndoneAndRedone) {
    EXPECT_TRUE(MenuEnabled(ID_CREATE_POLYMESH));
    EXPECT_FALSE(MenuEnabled(ID_DELETE_POLYMESH));
    AnswerNextDialog<CPt2MeshOptDlg>(IDOK);
    Menu(ID_CREATE_POLYMESH);
    ASSERT_EQ(m_nAnswered, 1);
    // The mesh comes from the meshing library, so a missing mesh stops the test here instead of
    // failing every check after it.
    ASSERT_TRUE(m_pDoc->HasPolyMesh()) << "the meshing library made no mesh";
    EXPECT_TRUE(m_pDoc->IsPolyMeshMode());
    EXPECT_GT(m_pDoc->m_pObjects->m_pPolyMesh->m_facets.GetSize(), 0);
    EXPECT_TRUE(MenuEnabled(ID_DELETE_POLYMESH));
    // While the mesh is shown, Remove Noise is disabled.
    EXPECT_FALSE(MenuEnabled(ID_REMOVE_NOISE)) << "no noise filter on the mesh";

    Menu(ID_EDIT_UNDO);
    EXPECT_FALSE(m_pDoc->HasPolyMesh());
    // With the mesh undone, there is nothing left for the mesh view to show.
    EXPECT_FALSE(MenuEnabled(ID_VIEW_POLYMESH));
    Menu(ID_EDIT_REDO);
    EXPECT_TRUE(m_pDoc->HasPolyMesh());
    EXPECT_TRUE(MenuEnabled(ID_VIEW_POLYMESH));
}

} // namespace
