// The Scan List on an off-screen GUI: the tree made from the document's
// objects, check boxes and group states, renames with their undo step,
// deletion, enable states, the stored placement and the shipped sample scans.
#include "app/scanlist/ObjListDlg.h"
#include "app/scanlist/PropertyDlg.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/KeyState.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/WinApp.h"
#include "platform/ui/windows/WindowExStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The application object AfxGetApp returns during the tests, with a registry key set so the
// profile calls of the placement tests have somewhere to read and write.
class ScanListTestApp : public CWinApp {
public:
    ScanListTestApp() : CWinApp("Skavo3") { SetRegistryKey("Scan List Test Corporation"); }
};

// The main frame's stand-in: it counts the commands the list posts.
class OwnerWnd : public CWnd {
public:
    OwnerWnd() {
        // Records the command id of each WM_COMMAND; the visibility test reads them after pumping
        // events.
        SetMessageHandler(WM_COMMAND, [this](WPARAM wParam, LPARAM) {
            commands.push_back(LOWORD(wParam));
            return LRESULT(0);
        });
    }
    std::vector<UINT> commands;
};

// A list whose Property dialog only notes the text.
class CTestObjListDlg : public CObjListDlg {
public:
    using CObjListDlg::CObjListDlg;
    std::vector<std::string> shownTexts;

protected:
    // Overridden so OnProperty records the text instead of opening a dialog.
    void ShowPropertyText(const CString& text) override { shownTexts.emplace_back(text); }
};

class ScanListTest : public ::testing::Test {
protected:
    // The order matters: the Qt application and the language come before any window, and the owner
    // comes before the list it parents. The document's path gives the root label "scan".
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        ASSERT_TRUE(m_owner.Create("owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr));
        m_doc.OnNewDocument();
        m_doc.SetPathName("/scans/scan.vkj", FALSE);
        m_list = std::make_unique<CTestObjListDlg>(&m_owner);
        // GetTemplateError explains a failed creation.
        ASSERT_TRUE(m_list->Create()) << m_list->GetTemplateError();
    }
    void TearDown() override {
        // The list goes before its owner window.
        m_list.reset();
        m_owner.DestroyWindow();
    }

    // Adds a visible line object by default. Tests call SetDocument afterwards so the tree is made
    // with it.
    C3DObject* AddObject(const char* name, const char* group, BOOL visible = TRUE) {
        auto* object = new C3DLineObject;
        object->Reset();
        object->SetName(name);
        object->SetGroupName(group);
        object->m_bVisible = visible;
        m_doc.m_pObjects->Add(object);
        return object;
    }
    CObjTreeCtrl& Tree() { return m_list->GetTree(); }
    // Finds the first item in preorder with that label.
    HTREEITEM Item(const char* label) {
        for (HTREEITEM it = Tree().GetRootItem(); it != nullptr; it = Tree().NextInPreorder(it)) {
            if (Tree().GetItemText(it) == label)
                return it;
        }
        ADD_FAILURE() << "no item " << label;
        return nullptr;
    }
    int State(const char* label) { return Tree().GetStateImage(Item(label)); }
    // A press on the item's check box, as the mouse gives it.
    void ClickStateImage(HTREEITEM item) {
        CRect row;
        ASSERT_TRUE(Tree().GetItemRect(item, &row, FALSE));
        // Scans the row left to right for the first x whose hit test lands on the state icon,
        // since where the icon sits depends on indentation.
        for (int x = row.left; x < row.right; ++x) {
            UINT where = 0;
            const CPoint point(x, (row.top + row.bottom) / 2);
            if (Tree().HitTest(point, &where) == item && (where & TVHT_ONITEMSTATEICON) != 0) {
                // The button-up follows the button-down, as in a real click.
                Tree().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
                Tree().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
                return;
            }
        }
        FAIL() << "no check box on the row";
    }
    // Runs the posted messages, such as the list's command to its owner.
    void Pump() { QApplication::processEvents(); }

    // Members are made in declaration order: the temporary directory before the environment that
    // names it, the app before the document host and document, and the owner before the list.
    QTemporaryDir m_config;
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_config.path().toUtf8().constData()}};
    ScanListTestApp m_app;
    CTestDocumentHost m_host;
    CSkavoDoc m_doc;
    OwnerWnd m_owner;
    std::unique_ptr<CTestObjListDlg> m_list;
};

TEST_F(ScanListTest, TreeShowsRootGroupsObjectsAndSubScans) {
    AddObject("Rotary-1", "");
    AddObject("Surface-1", "Plane-1", FALSE);
    AddObject("Surface-2", "Plane-1");
    auto* surface = new C3DRectObject;
    surface->Reset();
    surface->SetName("Surface-3");
    auto* sub = new C3DRectObject;
    sub->Reset();
    sub->SetName("Rescan-1");
    sub->m_bVisible = 0;
    surface->m_subScans.push_back(sub);
    m_doc.m_pObjects->Add(surface);
    m_list->SetDocument(&m_doc);

    HTREEITEM root = Tree().GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Tree().GetItemText(root), "scan");
    EXPECT_EQ(Tree().GetStateImage(root), OBJ_STATE_ROOT);
    // The expected preorder is the root, ungrouped Rotary-1, group Plane-1 (made by Surface-1)
    // with both members, then Surface-3 and its sub-scan.
    const char* preorder[] = {"scan",      "Rotary-1",  "Plane-1", "Surface-1",
                              "Surface-2", "Surface-3", "Rescan-1"};
    int i = 0;
    for (HTREEITEM it = root; it != nullptr; it = Tree().NextInPreorder(it), ++i) {
        ASSERT_LT(i, 7);
        EXPECT_EQ(Tree().GetItemText(it), preorder[i]);
        EXPECT_EQ(Tree().ItemIndex(it), i);
    }
    EXPECT_EQ(i, 7);
    // Plane-1 has one hidden and one visible member, so it shows 3 (mixed).
    EXPECT_EQ(State("Plane-1"), OBJ_STATE_MIXED);
    EXPECT_EQ(State("Surface-1"), OBJ_STATE_UNCHECKED);
    EXPECT_EQ(State("Rescan-1"), OBJ_STATE_UNCHECKED);
    EXPECT_EQ(Tree().GetParentItem(Item("Rescan-1")), Item("Surface-3"));
    EXPECT_EQ(m_list->GetModel().ObjectOf(Item("Rescan-1")), sub);
    EXPECT_EQ(m_list->GetModel().ObjectOf(Item("Plane-1")), nullptr);
}

TEST_F(ScanListTest, RootShowsTheWholeTitleWhileScanningOnAPortPath) {
    const struct {
        const char* language;
        const char* scanning;
    } cases[] = {{"en", "Scanning(/dev/pts/2)"},
                 {"de", "Scannen (/dev/pts/2)"},
                 {"it", "Scansione (/dev/pts/2)"},
                 {"ja", "スキャン中(/dev/pts/2)"}};
    // The port path appears inside the scanning title, which each language must show whole.
    m_host.m_pref.m_strPort = "/dev/pts/2";
    for (const auto& c : cases) {
        SetResourceLanguage(c.language);
        m_doc.SetPathName("/scans/part.v2.vkj", FALSE);
        m_list->SetDocument(&m_doc);
        // Only the directory and the last extension are dropped: part.v2.vkj gives part.v2.
        EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()), "part.v2") << c.language;
        // With the title showing the scan, the root takes the title as it stands.
        m_doc.ShowScanInTitle();
        m_list->SetDocument(&m_doc);
        EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()), c.scanning);
    }
    // An empty path makes the root take the title.
    m_doc.SetPathName("", FALSE);
    m_doc.SetTitle("Unbenannt");
    m_list->SetDocument(&m_doc);
    EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()), "Unbenannt") << "a document never saved";
}

TEST_F(ScanListTest, GroupByPositionMarkGoesUnderThatItem) {
    AddObject("Surface-1", "Plane-1");
    AddObject("Surface-2", "Plane-2");
    // Byte 1 followed by digit 1 asks for the item at position 1 below the root, which is Plane-2.
    AddObject("Surface-3", "\x01"
                           "1");
    m_list->SetDocument(&m_doc);
    EXPECT_EQ(Tree().GetParentItem(Item("Surface-3")), Item("Plane-2"));
}

TEST_F(ScanListTest, UncheckingAGroupHidesAllMembersAndCheckingOneMakesItMixed) {
    C3DObject* a = AddObject("Surface-1", "Plane-1");
    C3DObject* b = AddObject("Surface-2", "Plane-1");
    m_list->SetDocument(&m_doc);
    ASSERT_EQ(State("Plane-1"), OBJ_STATE_CHECKED);

    // The click toggles the group to 1, and the write-back passes that state to both members
    // before the reload.
    ClickStateImage(Item("Plane-1"));
    EXPECT_EQ(a->m_bVisible, 0);
    EXPECT_EQ(b->m_bVisible, 0);
    EXPECT_EQ(State("Plane-1"), OBJ_STATE_UNCHECKED);
    EXPECT_EQ(Tree().GetSelectedItem(), Item("Plane-1")); // the same position again

    // One member checked and one hidden: GroupState gives 3 on the reload.
    ClickStateImage(Item("Surface-2"));
    EXPECT_EQ(a->m_bVisible, 0);
    EXPECT_EQ(b->m_bVisible, 1);
    EXPECT_EQ(State("Plane-1"), OBJ_STATE_MIXED);

    // The main view is told by a posted command, once the list is done.
    Pump();
    // At least one command arrives, and every one is the visibility command.
    EXPECT_FALSE(m_owner.commands.empty());
    for (UINT command : m_owner.commands)
        EXPECT_EQ(command, ID_APPLY_VISIBILITY);
}

TEST_F(ScanListTest, SpaceTogglesTheSelectedObjectButNotTheRoot) {
    C3DObject* a = AddObject("Surface-1", "");
    m_list->SetDocument(&m_doc);
    Tree().SelectItem(Item("Surface-1"));
    // Surface-1 is selected and no label is being edited, so Space toggles it.
    Tree().SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(a->m_bVisible, 0);
    EXPECT_EQ(State("Surface-1"), OBJ_STATE_UNCHECKED);

    // With the root selected, Space goes to the tree's own handling.
    Tree().SelectItem(Tree().GetRootItem());
    Tree().SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(a->m_bVisible, 0);
    EXPECT_EQ(Tree().GetStateImage(Tree().GetRootItem()), OBJ_STATE_ROOT);
}

TEST_F(ScanListTest, ClickingTheRootCheckBoxDoesNothing) {
    C3DObject* a = AddObject("Surface-1", "");
    m_list->SetDocument(&m_doc);
    ClickStateImage(Tree().GetRootItem());
    EXPECT_EQ(a->m_bVisible, 1);
    EXPECT_EQ(Tree().GetStateImage(Tree().GetRootItem()), OBJ_STATE_ROOT);
    // The press on the root goes to the base handler before ToggleState runs, so no item is
    // recorded as toggled.
    EXPECT_EQ(Tree().GetLastToggled(), nullptr);
}

TEST_F(ScanListTest, EnterAndEscapeKeepTheListOpenAndTheCloseBoxHidesIt) {
    // The list is a tool window.
    EXPECT_NE(GetWindowStyleEx(m_list.get()) & WS_EX_TOOLWINDOW, 0u);
    m_list->ShowWindow(SW_SHOW);
    // OK and Cancel, which Enter and Escape give a dialog, must not close the list.
    for (int id : {IDOK, IDCANCEL}) {
        m_list->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        EXPECT_TRUE(m_list->IsWindowVisible()) << id;
    }
    // Closing hides the window but keeps it created.
    m_list->SendMessage(WM_CLOSE);
    EXPECT_NE(m_list->m_hWnd, nullptr);
    EXPECT_FALSE(m_list->IsWindowVisible());
}

TEST_F(ScanListTest, ToggleStateFollowsTheStateTable) {
    AddObject("Surface-1", "");
    m_list->SetDocument(&m_doc);
    HTREEITEM item = Item("Surface-1");
    // State before, state after and result: even states 4 and 0, which stay as they are, must
    // record the item as last toggled.
    const struct {
        int before, after;
        BOOL result;
    } cases[] = {{1, 2, TRUE}, {2, 1, TRUE}, {3, 1, TRUE}, {4, 4, TRUE}, {0, 0, FALSE}};
    for (const auto& c : cases) {
        Tree().SetStateImage(item, c.before);
        EXPECT_EQ(Tree().ToggleState(item), c.result) << c.before;
        EXPECT_EQ(Tree().GetStateImage(item), c.after) << c.before;
        EXPECT_EQ(Tree().GetLastToggled(), item);
    }
}

TEST_F(ScanListTest, RenameToTheSameTextMakesNoUndoStep) {
    C3DObject* a = AddObject("Surface-1", "");
    m_list->SetDocument(&m_doc);
    // Cleared so the unchanged rename can be shown to leave the document unmodified.
    m_doc.SetModifiedFlag(FALSE);
    const INT_PTR steps = m_doc.m_undo.GetCount();
    Tree().SetItemText(Item("Surface-1"), "Surface-1");
    // UpdateData(TRUE) runs the write-back through the dialog.
    m_list->UpdateData(TRUE);
    EXPECT_EQ(m_doc.m_undo.GetCount(), steps);
    EXPECT_FALSE(m_doc.IsModified());

    Tree().SetItemText(Item("Surface-1"), "Front");
    m_list->UpdateData(TRUE);
    EXPECT_STREQ(a->GetName(), "Front");
    EXPECT_EQ(m_doc.m_undo.GetCount(), steps + 1);
    EXPECT_TRUE(m_doc.IsModified());
    // One undo gives the old name back.
    m_doc.Undo();
    EXPECT_STREQ(a->GetName(), "Surface-1");
}

TEST_F(ScanListTest, RenamingAGroupMakesOneUndoStepWithARecordPerMember) {
    C3DObject* a = AddObject("Surface-1", "Plane-1");
    C3DObject* b = AddObject("Surface-2", "Plane-1");
    m_list->SetDocument(&m_doc);
    const INT_PTR steps = m_doc.m_undo.GetCount();
    Tree().SetItemText(Item("Plane-1"), "Top");
    m_list->UpdateData(TRUE);
    EXPECT_STREQ(a->GetGroupName(), "Top");
    EXPECT_STREQ(b->GetGroupName(), "Top");
    ASSERT_EQ(m_doc.m_undo.GetCount(), steps + 1);
    const CUndoStackCell* cell = m_doc.m_undo.GetCell(m_doc.m_undo.GetCount() - 1);
    // The single undo step holds one record for each of the two members.
    EXPECT_EQ(cell->GetParam<CUndoParam_ChangeObjName>().GetSize(), 2);
    m_doc.Undo();
    EXPECT_STREQ(a->GetGroupName(), "Plane-1");
    EXPECT_STREQ(b->GetGroupName(), "Plane-1");
}

TEST_F(ScanListTest, LongLabelIsCutToTheNameFieldAtACharacterBoundary) {
    C3DObject* a = AddObject("Surface-1", "");
    m_list->SetDocument(&m_doc);
    // 30 ASCII bytes and a two-byte character: 32 bytes, one too many.
    const std::string label = std::string(30, 'x') + "\xc3\xa9";
    Tree().SetItemText(Item("Surface-1"), label.c_str());
    m_list->UpdateData(TRUE);
    // The two-byte character is dropped whole, not split.
    EXPECT_EQ(std::string(a->GetName()), std::string(30, 'x'));
    const INT_PTR steps = m_doc.m_undo.GetCount();
    m_list->UpdateData(TRUE); // the cut name is taken as unchanged
    EXPECT_EQ(m_doc.m_undo.GetCount(), steps);
}

TEST_F(ScanListTest, DeletingAGroupDeletesItsMembersAndTheGroup) {
    AddObject("Rotary-1", "");
    AddObject("Surface-1", "Plane-1");
    AddObject("Surface-2", "Plane-1");
    // The fake view records the hints the document sends.
    CFakeDocumentView view;
    m_doc.AddView(&view);
    m_list->SetDocument(&m_doc);
    Tree().SelectItem(Item("Plane-1"));
    // Plane-1 and both its members go; only Rotary-1 stays in the document.
    m_list->OnDelete();
    ASSERT_EQ(m_doc.GetObjectCount(), 1);
    EXPECT_STREQ(m_doc.m_pObjects->GetAt(0)->GetName(), "Rotary-1");
    int items = 0;
    for (HTREEITEM it = Tree().GetRootItem(); it != nullptr; it = Tree().NextInPreorder(it))
        ++items;
    EXPECT_EQ(items, 2); // the document and Rotary-1
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), HINT_REMOVE_DELETED_ITEMS),
              view.hints.end());
    m_doc.RemoveView(&view);
}

TEST_F(ScanListTest, DeleteWithTheRootSelectedDoesNothing) {
    AddObject("Rotary-1", "");
    m_list->SetDocument(&m_doc);
    Tree().SelectItem(Tree().GetRootItem());
    // Called on the model directly to see it return FALSE for the root.
    EXPECT_FALSE(m_list->GetModel().DeleteSelected());
    EXPECT_EQ(m_doc.GetObjectCount(), 1);
}

TEST_F(ScanListTest, EnableStatesFollowTheDocumentAndTheSelection) {
    m_list->SetDocument(&m_doc);
    EXPECT_FALSE(Tree().IsWindowEnabled()); // no objects

    AddObject("Surface-1", "Plane-1");
    m_list->SetDocument(&m_doc);
    EXPECT_TRUE(Tree().IsWindowEnabled());
    CWnd* property = m_list->GetDlgItem(IDC_OBJ_PROPERTY);
    CWnd* erase = m_list->GetDlgItem(IDC_OBJ_DELETE);
    // Root selected: neither button is enabled. Group: delete only. Object: both.
    const struct {
        const char* selected;
        BOOL property, erase;
    } cases[] = {{"scan", FALSE, FALSE}, {"Plane-1", FALSE, TRUE}, {"Surface-1", TRUE, TRUE}};
    for (const auto& c : cases) {
        Tree().SelectItem(Item(c.selected));
        EXPECT_EQ(property->IsWindowEnabled(), c.property) << c.selected;
        EXPECT_EQ(erase->IsWindowEnabled(), c.erase) << c.selected;
    }

    // Poly-mesh mode disables the tree and the delete button.
    m_doc.SetPolyMeshMode(TRUE);
    m_list->SetDocument(&m_doc);
    EXPECT_FALSE(Tree().IsWindowEnabled());
    EXPECT_FALSE(erase->IsWindowEnabled());
    m_doc.SetPolyMeshMode(FALSE);

    // Scanning disables the tree.
    m_host.m_bScanning = TRUE;
    m_list->SetDocument(&m_doc);
    EXPECT_FALSE(Tree().IsWindowEnabled());
    m_host.m_bScanning = FALSE;
}

TEST_F(ScanListTest, PropertyShowsTheSelectedObjectsText) {
    C3DObject* a = AddObject("Surface-1", "");
    m_list->SetDocument(&m_doc);
    Tree().SelectItem(Item("Surface-1"));
    m_list->OnProperty();
    CString expected;
    // The expected text comes from the object itself, and it must not be empty for the comparison
    // to mean anything.
    a->GetPropertyText(expected);
    ASSERT_EQ(m_list->shownTexts.size(), 1u);
    EXPECT_EQ(m_list->shownTexts[0], std::string(expected));
    EXPECT_FALSE(expected.IsEmpty());
}

TEST_F(ScanListTest, ClipboardButtonCopiesThePropertyText) {
    CPropertyDlg dialog;
    // The text has CRLF line ends, which the copy turns into LF.
    dialog.m_strText = "Line scan\r\nPitch : 0.10 mm\r\n";
    ASSERT_TRUE(dialog.Create(IDD_PROPERTY)) << dialog.GetTemplateError();
    EXPECT_EQ(dialog.GetDlgItemText(IDC_PROPERTY_TEXT), std::string(dialog.m_strText));
    // Something else is on the clipboard first, so the check sees the button's copy.
    SetClipboardText("old");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROPERTY_CLIPBOARD, BN_CLICKED), 0);
    EXPECT_EQ(GetClipboardText(), "Line scan\nPitch : 0.10 mm\n");
    dialog.DestroyWindow();
}

TEST_F(ScanListTest, PlacementOfAnotherLengthIsIgnoredAndA44ByteOneIsFitted) {
    const RECT work = CFrameWnd::GetWorkArea();
    // Places the list hidden, with the given normal rectangle.
    auto place = [this](const RECT& rect) {
        WINDOWPLACEMENT p;
        p.showCmd = SW_HIDE;
        p.rcNormalPosition = rect;
        m_list->SetWindowPlacement(&p);
    };
    auto normalRect = [this] {
        WINDOWPLACEMENT p;
        EXPECT_TRUE(m_list->GetWindowPlacement(&p));
        return p.rcNormalPosition;
    };
    const RECT start{work.left + 100, work.top + 100, work.left + 300, work.top + 400};
    place(start);
    const RECT placed = normalRect();
    // A 40-byte value, four bytes short of the layout, must leave the placement as it is.
    const BYTE shortValue[40] = {};
    m_app.WriteProfileBinary("ObjList", "Placement", shortValue, sizeof shortValue);
    m_list->RestorePlacement("ObjList");
    EXPECT_EQ(normalRect().left, placed.left);
    EXPECT_EQ(normalRect().top, placed.top);

    // Saved starting left of the work area: restored moved right, same size.
    place(RECT{work.left - 50, work.top + 10, work.left + 150, work.top + 310});
    const RECT saved = normalRect();
    m_list->SavePlacement("ObjList");
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(m_app.GetProfileBinary("ObjList", "Placement", &data, &size));
    EXPECT_EQ(size, 44u);
    // Field 0 is little-endian, so its low byte holds the length 44.
    EXPECT_EQ(data[0], 44);
    // The caller frees the buffer the profile returned.
    delete[] data;

    place(start);
    m_list->RestorePlacement("ObjList");
    const RECT restored = normalRect();
    // The left edge is pulled into the work area, while the width and top are kept.
    EXPECT_EQ(restored.left, std::max(saved.left, work.left));
    EXPECT_EQ(restored.right - restored.left, saved.right - saved.left);
    EXPECT_EQ(restored.top, saved.top);
    // The saved show command was SW_HIDE, so the list stays hidden.
    EXPECT_FALSE(m_list->IsWindowVisible());
}

// A stored placement of 44 bytes: eleven little-endian 32-bit fields, the
// normal rectangle last.
std::vector<BYTE> StoredPlacement(UINT showCmd, const RECT& normal) {
    // Fields in the order the placement code reads them: length, flags, show command, four point
    // coordinates, then the rectangle. Each is written little-endian byte by byte.
    const int32_t fields[11] = {44,
                                0,
                                static_cast<int32_t>(showCmd),
                                0,
                                0,
                                0,
                                0,
                                normal.left,
                                normal.top,
                                normal.right,
                                normal.bottom};
    std::vector<BYTE> bytes;
    for (const int32_t field : fields) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<BYTE>(static_cast<uint32_t>(field) >> (8 * b)));
    }
    return bytes;
}

TEST_F(ScanListTest, APlacementWhoseRectangleCannotBeAWindowsIsIgnored) {
    const RECT work = CFrameWnd::GetWorkArea();
    auto normalRect = [this] {
        WINDOWPLACEMENT p;
        EXPECT_TRUE(m_list->GetWindowPlacement(&p));
        return CRect(p.rcNormalPosition);
    };
    WINDOWPLACEMENT start;
    start.showCmd = SW_HIDE;
    start.rcNormalPosition = RECT{work.left + 100, work.top + 100, work.left + 300, work.top + 400};
    ASSERT_TRUE(m_list->SetWindowPlacement(&start));
    const CRect placed = normalRect(); // at least the list's smallest size
    auto restoredFrom = [&](const RECT& stored) {
        const std::vector<BYTE> value = StoredPlacement(SW_HIDE, stored);
        m_app.WriteProfileBinary("ObjList", "Placement", value.data(),
                                 static_cast<UINT>(value.size()));
        m_list->RestorePlacement("ObjList");
        return normalRect();
    };
    // Each damaged rectangle must leave the placement as it was placed.
    const RECT damaged[] = {
        {INT_MIN, 0, INT_MAX, 300},           // the width overflows an int
        {0, INT_MAX, 200, INT_MIN},           // the height too, inverted
        {300, 100, 100, 400},                 // inverted
        {100, 100, 300, 100},                 // no height
        {100, -2000000000, 300, -1999999700}, // far beyond any screen
    };
    for (const RECT& stored : damaged) {
        EXPECT_EQ(restoredFrom(stored), placed)
            << stored.left << "," << stored.top << "," << stored.right << "," << stored.bottom;
    }
    // The size equals the placed one, so only the position is tested. The rectangle lies inside
    // the work area, so fitting it changes nothing.
    const RECT intact{work.left + 20, work.top + 30, work.left + 20 + placed.Width(),
                      work.top + 30 + placed.Height()};
    EXPECT_EQ(restoredFrom(intact), CRect(intact)) << "a rectangle a window can have is used";
    EXPECT_FALSE(m_list->IsWindowVisible());
}

// The list made in each language, and placed from a value saved narrower
// (by a program that made it so), is as wide as its title bar needs to
// show the caption whole: "Liste des numérisations" is not cut.
TEST_F(ScanListTest, TheWindowFitsItsCaptionInEveryLanguage) {
    const std::string english = m_list->GetWindowText();
    const RECT work = CFrameWnd::GetWorkArea();
    // A rectangle 100 wide, stored as a narrow saved value.
    const RECT narrow{work.left + 20, work.top + 30, work.left + 120, work.top + 330};
    const std::vector<BYTE> value = StoredPlacement(SW_HIDE, narrow);
    m_app.WriteProfileBinary("ObjList", "Placement", value.data(), static_cast<UINT>(value.size()));
    for (const char* language : {"en", "ja", "fr", "it", "de", "es"}) {
        SCOPED_TRACE(language);
        SetResourceLanguage(language);
        CTestObjListDlg list(&m_owner);
        ASSERT_TRUE(list.Create()) << list.GetTemplateError();
        const std::string caption = list.GetWindowText();
        // Only English shows the English caption, which shows each language's resources were
        // loaded.
        EXPECT_EQ(caption == english, std::string(language) == "en") << caption;
        // The least width the caption needs; the new window, and the same window placed from the
        // narrow value, must both reach it.
        const int least = GetCaptionFitWidth(caption.c_str());
        ASSERT_GT(least, 0);
        auto width = [&list] {
            WINDOWPLACEMENT placement;
            EXPECT_TRUE(list.GetWindowPlacement(&placement));
            return static_cast<int>(placement.rcNormalPosition.right -
                                    placement.rcNormalPosition.left);
        };
        EXPECT_GE(width(), least) << caption << ", as made";
        list.RestorePlacement("ObjList");
        EXPECT_GE(width(), least) << caption << ", as placed";
        list.DestroyWindow();
    }
    // English is set again for the tests that follow.
    SetResourceLanguage("en");
}

// The sample scans shipped in samples/ as the list shows them once opened:
// the plane sample's rescan under its surface, the rotary sample's rescan as
// a scan of its own beside the first.
class SampleScansList : public ScanListTest {
protected:
    // The environment variable gives the source tree holding samples/. The sample is opened and
    // the list is made from it.
    void Open(const char* name) {
        const std::string path = std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/samples/" + name;
        ASSERT_TRUE(m_doc.OnOpenDocument(path.c_str())) << path;
        m_list->SetDocument(&m_doc);
    }
    // The list's item of the object.
    HTREEITEM ItemOf(const C3DObject* object) {
        // Items are matched by object pointer, since the samples' labels are not known here.
        for (HTREEITEM it = Tree().GetRootItem(); it != nullptr; it = Tree().NextInPreorder(it)) {
            if (m_list->GetModel().ObjectOf(it) == object)
                return it;
        }
        ADD_FAILURE() << "the object has no item";
        return nullptr;
    }
};

TEST_F(SampleScansList, ThePlaneSampleShowsItsRescanUnderTheSurface) {
    ASSERT_NO_FATAL_FAILURE(Open("plane-scan.vkj"));
    ASSERT_EQ(m_doc.GetObjectCount(), 1);
    auto* surface = dynamic_cast<C3DRectObject*>(m_doc.m_pObjects->GetAt(0));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->m_subScans.size(), 1u);
    const C3DRectObject* rescan = surface->m_subScans[0];
    // At least four grid points, so the rescan was loaded with data.
    EXPECT_GE(rescan->m_grid.GetSize(), 4);
    // The rescan's item hangs under the surface's item.
    EXPECT_EQ(Tree().GetParentItem(ItemOf(rescan)), ItemOf(surface));
}

TEST_F(SampleScansList, TheRotarySampleShowsItsRescanBesideTheFirstScan) {
    ASSERT_NO_FATAL_FAILURE(Open("rotary-scan.vkj"));
    ASSERT_EQ(m_doc.GetObjectCount(), 2);
    const C3DObject* first = m_doc.m_pObjects->GetAt(0);
    const C3DObject* rescan = m_doc.m_pObjects->GetAt(1);
    EXPECT_LT(rescan->m_grid.GetSize(), first->m_grid.GetSize()) << "a part of it";
    // Both items sit directly under the root; the rescan is not nested under the first scan.
    EXPECT_EQ(Tree().GetParentItem(ItemOf(first)), Tree().GetRootItem());
    EXPECT_EQ(Tree().GetParentItem(ItemOf(rescan)), Tree().GetRootItem());
}

} // namespace
