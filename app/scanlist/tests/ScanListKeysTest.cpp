// Keys typed in the Scan List: the main window's accelerators work while the
// list has the focus (Ctrl+Z undoes, Ctrl+S saves, E switches the edges),
// Delete and Enter give no command, and keys typed into a label being edited
// stay with the label.
#include "app/scanlist/ObjListDlg.h"
#include "app/shell/CommandTable.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/WinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// The main frame's stand-in: the program's menu and accelerators (128); it
// notes every command they give.
class KeysMainFrame : public CFrameWnd {
public:
    KeysMainFrame() { MapCommandRange(32768, 59999, &KeysMainFrame::OnAnyCommand); }
    void OnAnyCommand(UINT nID) { commands.push_back(nID); }
    std::vector<UINT> commands;
};

class ScanListKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        m_frame = new KeysMainFrame();
        ASSERT_TRUE(m_frame->LoadFrame(128));
        m_app.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
        m_doc.OnNewDocument();
        m_doc.SetTitle("scan.vkj");
        auto* object = new C3DLineObject;
        object->Reset();
        object->SetName("Surface-1");
        m_doc.m_pObjects->Add(object);
        m_list = std::make_unique<CObjListDlg>(m_frame);
        ASSERT_TRUE(m_list->Create()) << m_list->GetTemplateError();
        m_list->SetDocument(&m_doc);
        m_list->ShowWindow(SW_SHOW);
        ActivateWindowTitled("Scan List");
        CObjTreeCtrl& tree = m_list->GetTree();
        tree.SetFocus();
        tree.SelectItem(tree.NextInPreorder(tree.GetRootItem()));
        Pump();
        m_tree = QApplication::focusWidget();
        ASSERT_NE(m_tree, nullptr);
        ASSERT_EQ(CWnd::GetFocus(), &tree);
        m_frame->commands.clear(); // what the list posted while it was set up
    }
    void TearDown() override {
        m_list.reset();
        if (IsWindow(m_frame->m_hWnd)) {
            m_frame->DestroyWindow();
        }
    }
    // Typed as a user types: what the list posted runs while the keys are held.
    // The key is released where the focus is then (a key that ends a label
    // edit takes its edit away).
    void Type(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(target, key, modifiers);
        Pump();
        QWidget* now = QApplication::focusWidget();
        QTest::keyRelease(now != nullptr ? now : m_tree, key, modifiers);
        Pump();
    }
    // The top-level window becomes the active one, as a user's click makes it.
    static void ActivateWindowTitled(const QString& title) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == title) {
                window->activateWindow();
            }
        }
        Pump();
    }
    // The window takes the focus; its widget (null when it did not).
    static QWidget* FocusOn(CWnd* wnd) {
        wnd->SetFocus();
        Pump();
        return CWnd::GetFocus() == wnd ? QApplication::focusWidget() : nullptr;
    }
    static void Pump() {
        QApplication::processEvents();
        PumpPendingMessages();
    }

    QTemporaryDir m_config;
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_config.path().toUtf8().constData()}};
    CWinApp m_app{"Skavo3"};
    CTestDocumentHost m_host;
    CSkavoDoc m_doc;
    KeysMainFrame* m_frame = nullptr;
    std::unique_ptr<CObjListDlg> m_list;
    QWidget* m_tree = nullptr;
};

TEST_F(ScanListKeysTest, KeysInTheTreeGiveTheMainWindowsCommands) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<UINT> commands;
    } cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, {ID_EDIT_UNDO}},
        {Qt::Key_S, Qt::ControlModifier, {ID_FILE_SAVE}},
        {Qt::Key_Y, Qt::ControlModifier, {ID_EDIT_REDO}},
        {Qt::Key_E, Qt::NoModifier, {ID_VIEW_EDGES}},
        {Qt::Key_Delete, Qt::NoModifier, {}}, // no command: the Delete button deletes
        {Qt::Key_Return, Qt::NoModifier, {}},
        {Qt::Key_Escape, Qt::NoModifier, {}},
    };
    for (const auto& c : cases) {
        m_frame->commands.clear();
        Type(m_tree, c.key, c.modifiers);
        EXPECT_EQ(m_frame->commands, c.commands) << QTest::toString(c.key);
    }
    EXPECT_EQ(m_doc.GetObjectCount(), 1);
    EXPECT_TRUE(m_list->IsWindowVisible()) << "Enter and Escape never close the list";
}

TEST_F(ScanListKeysTest, KeysTypedIntoALabelStayWithIt) {
    CObjTreeCtrl& tree = m_list->GetTree();
    HTREEITEM item = tree.GetSelectedItem();
    CEdit* edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    QWidget* editor = FocusOn(edit);
    ASSERT_NE(editor, nullptr);
    Type(editor, Qt::Key_Z, Qt::ControlModifier); // the edit's own undo: nothing typed yet
    // "Surface-1" becomes "Surface-e", then Delete takes the "e" after the caret.
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Backspace, Qt::Key_E, Qt::Key_Left, Qt::Key_Delete}) {
        Type(editor, key);
    }
    EXPECT_TRUE(m_frame->commands.empty()) << m_frame->commands.front();
    EXPECT_TRUE(tree.IsEditingLabel());

    Type(editor, Qt::Key_Return); // ends the edit with the typed text
    EXPECT_FALSE(tree.IsEditingLabel());
    EXPECT_STREQ(m_doc.m_pObjects->GetAt(0)->GetName(), "Surface-");
    EXPECT_TRUE(m_frame->commands.empty() ||
                m_frame->commands == std::vector<UINT>{ID_APPLY_VISIBILITY})
        << "only the list's own write-back";

    // Escape drops the typing.
    edit = tree.EditLabel(tree.GetSelectedItem());
    ASSERT_NE(edit, nullptr);
    editor = FocusOn(edit);
    ASSERT_NE(editor, nullptr);
    Type(editor, Qt::Key_X);
    Type(editor, Qt::Key_Escape);
    EXPECT_FALSE(tree.IsEditingLabel());
    EXPECT_STREQ(m_doc.m_pObjects->GetAt(0)->GetName(), "Surface-");
    EXPECT_TRUE(m_list->IsWindowVisible());
}

} // namespace
