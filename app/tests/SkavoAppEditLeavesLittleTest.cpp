// An edit that leaves a small piece of what the view was fitted to: on an
// old-format stream whose long rows lie beside rows of one point (a fan of
// long triangles around each one-point row), Delete Abnormal Faces keeps
// only the few short triangles at one end. The view shows them at once,
// filling it, and Fit to Screen keeps them so.
#include "SkavoAppFixture.h"

#include "app/dialogs/DelAbnormalFacesOptDlg.h"
#include "app/shell/CommandTable.h"
#include "app/shell/EditCommandOptions.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/edit/AbnormalFaces.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/geometry/3DTransform.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// The old-format stream of pairs of rows: a row given by its two ends n - 1
// pitches apart (filled to n points), then a row of one point at its start.
std::string FanStream(int n, int pairs) {
    constexpr int PITCH = 10;
    std::string text = "VERSION=1\r\nX\r\n10\r\nY\r\n10\r\nT\r\n0\r\n-\r\nL\r\n0\r\n";
    for (int p = 0; p < pairs; ++p) {
        const std::string y = std::to_string(2 * p * PITCH);
        text += "0," + y + ",5\r\n" + std::to_string((n - 1) * PITCH) + "," + y + ",6\r\n0," +
                std::to_string((2 * p + 1) * PITCH) + ",7\r\n";
    }
    return text + "E\r\n";
}

class SkavoAppEditLeavesLittle : public SkavoAppTest {
protected:
    void SetUp() override {
        SkavoAppTest::SetUp();
        ASSERT_TRUE(StartWithoutSplash());
        m_app.GetMainFrame()->MoveWindow(0, 0, 800, 600);
        m_pDoc = dynamic_cast<CSkavoDoc*>(m_app.GetDocTemplate()->GetDocument());
        ASSERT_NE(m_pDoc, nullptr);
        const std::string path = m_folder.Path("fan.vek");
        std::ofstream(path, std::ios::binary) << FanStream(4096, 2);
        ASSERT_EQ(m_app.OpenDocumentFile(path.c_str()), m_pDoc); // the old format's notice answered
        m_pView = dynamic_cast<CSkavoView*>(m_app.GetMainFrame()->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        Pump();
    }
    void TearDown() override {
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag(FALSE);
        SkavoAppTest::TearDown();
    }

    // The share of the view's width or height (the larger) that the data's
    // pixel bounds take, and whether they lie within the view.
    struct Shown {
        double share = 0.0;
        bool inside = false;
    };
    Shown DataShown() {
        IGLViewScreen* screen = m_pView->GetDevice()->GetScreenCtrl()->GetScreen(0);
        C3DTransform* t = screen->GetTransform();
        POINT lo{}, hi{};
        Shown shown;
        if (!m_pView->GetDevice()->GetVertexBufferCtrl()->GetPixelBounds(t, 0, &lo, &hi))
            return shown;
        const RECT& r = *t->GetViewport();
        shown.share = std::max(double(hi.x - lo.x) / (r.right - r.left),
                               double(hi.y - lo.y) / (r.bottom - r.top));
        shown.inside = lo.x >= r.left && hi.x <= r.right && lo.y >= r.top && hi.y <= r.bottom;
        return shown;
    }

    ScriptedMessageBox m_boxes;
    CSkavoDoc* m_pDoc = nullptr;
    CSkavoView* m_pView = nullptr;
};

TEST_F(SkavoAppEditLeavesLittle, TheViewShowsWhatDeleteAbnormalFacesLeaves) {
    ASSERT_GT(DataShown().share, 0.8) << "the opened fan fills the view";
    const INT_PTR before =
        dynamic_cast<C3DRectObject*>(m_pDoc->m_pObjects->GetAt(0))->m_facets.GetSize();

    AbnormalFacesOptions() = tagDEL_ABNORMAL_OPT{1, 65, 1, 6, 1};
    AnswerNextDialog<CDelAbnormalFacesOptDlg>(IDOK);
    Menu(ID_DELETE_ABNORMAL_FACES);
    ASSERT_EQ(m_nAnswered, 1);
    const INT_PTR after =
        dynamic_cast<C3DRectObject*>(m_pDoc->m_pObjects->GetAt(0))->m_facets.GetSize();
    ASSERT_GT(after, 0);
    ASSERT_LT(after * 100, before) << "only a few short triangles are left";

    EXPECT_FALSE(m_pView->IsDataOutOfSight());
    Shown shown = DataShown();
    EXPECT_GT(shown.share, 0.8) << "what is left fills the view at once";
    EXPECT_TRUE(shown.inside);

    Menu(ID_FIT_TO_SCREEN);
    shown = DataShown();
    EXPECT_GT(shown.share, 0.8);
    EXPECT_TRUE(shown.inside);
}

} // namespace
