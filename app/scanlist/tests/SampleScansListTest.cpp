// The sample scans shipped in samples/ as the Scan List shows them once
// opened: the plane sample's rescan under its surface, the rotary sample's
// rescan as a scan of its own beside the first.
#include "app/scanlist/ObjListDlg.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "model/ObjComplex.h"
#include "model/RectObject.h"
#include "platform/core/Language.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Test application object; the fixture's member order constructs it after SKAVO_CONFIG_HOME points
// at the temporary directory, so the application starts with that config home.
class SampleListTestApp : public CWinApp {
public:
    SampleListTestApp() : CWinApp("Skavo3") { SetRegistryKey("Sample List Test Corporation"); }
};

class SampleScansList : public ::testing::Test {
protected:
    // The Qt application must exist before any window is made, and the language is set before the
    // list is created. An ASSERT failing here ends the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        ASSERT_TRUE(m_owner.Create("owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr));
        m_list = std::make_unique<CObjListDlg>(&m_owner);
        // On failure the message carries the list's template error.
        ASSERT_TRUE(m_list->Create()) << m_list->GetTemplateError();
    }
    void TearDown() override {
        // The list goes before its owner window, the reverse of their creation.
        m_list.reset();
        m_owner.DestroyWindow();
    }
    // The sample opened and shown in the list.
    void Open(const char* name) {
        // The path is SKAVO_SOURCE_DIR plus "/samples/" plus the name, so "plane-scan.vkj" opens
        // <source>/samples/plane-scan.vkj.
        const std::string path = std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/samples/" + name;
        // ASSERT here only leaves Open, so callers wrap Open in ASSERT_NO_FATAL_FAILURE to stop
        // the test too.
        ASSERT_TRUE(m_doc.OnOpenDocument(path.c_str())) << path;
        m_list->SetDocument(&m_doc);
    }
    // The list's item of the object.
    HTREEITEM ItemOf(const C3DObject* object) {
        CObjTreeCtrl& tree = m_list->GetTree();
        // A preorder walk from the root item; the first item whose model object is the given
        // pointer is returned.
        for (HTREEITEM it = tree.GetRootItem(); it != nullptr; it = tree.NextInPreorder(it)) {
            if (m_list->GetModel().ObjectOf(it) == object)
                return it;
        }
        // A non-fatal failure; the null item then makes the caller's comparison fail as well.
        ADD_FAILURE() << "the object has no item";
        return nullptr;
    }

    QTemporaryDir m_config;
    // Members are built in declaration order, so this variable is set before the application,
    // document and windows exist, and it is restored after they are gone.
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_config.path().toUtf8().constData()}};
    SampleListTestApp m_app;
    // Declared before the document, so the host outlives it.
    CFakeDocumentHost m_host;
    CSkavoDoc m_doc;
    CWnd m_owner;
    std::unique_ptr<CObjListDlg> m_list;
};

TEST_F(SampleScansList, ThePlaneSampleShowsItsRescanUnderTheSurface) {
    ASSERT_NO_FATAL_FAILURE(Open("plane-scan.vkj"));
    ASSERT_EQ(m_doc.GetObjectCount(), 1);
    // Null when the sample's only object is not a rect object.
    auto* surface = dynamic_cast<C3DRectObject*>(m_doc.m_pObjects->GetAt(0));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->m_subScans.size(), 1u);
    const C3DRectObject* rescan = surface->m_subScans[0];
    EXPECT_GE(rescan->m_grid.GetSize(), 4);
    // The rescan's item is a child of the surface's item, not a top-level item.
    EXPECT_EQ(m_list->GetTree().GetParentItem(ItemOf(rescan)), ItemOf(surface));
}

TEST_F(SampleScansList, TheRotarySampleShowsItsRescanBesideTheFirstScan) {
    ASSERT_NO_FATAL_FAILURE(Open("rotary-scan.vkj"));
    ASSERT_EQ(m_doc.GetObjectCount(), 2);
    const C3DObject* first = m_doc.m_pObjects->GetAt(0);
    const C3DObject* rescan = m_doc.m_pObjects->GetAt(1);
    // The rescan covers a smaller grid than the first scan.
    EXPECT_LT(rescan->m_grid.GetSize(), first->m_grid.GetSize()) << "a part of it";
    CObjTreeCtrl& tree = m_list->GetTree();
    // Both scans hang directly under the root item, as siblings.
    EXPECT_EQ(tree.GetParentItem(ItemOf(first)), tree.GetRootItem());
    EXPECT_EQ(tree.GetParentItem(ItemOf(rescan)), tree.GetRootItem());
}

} // namespace
