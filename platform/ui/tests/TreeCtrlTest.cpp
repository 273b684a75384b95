// The tree control as the program's lists use it: items where they are
// inserted, state images and images drawn and hit, the user's selection,
// expansion, drag and label edits told to the parent, and notifications the
// parent leaves coming back to the tree.
#include "UiTestSupport.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

// The same id as the tree control in TreeDialog's template; SubclassDlgItem finds the tree by it.
constexpr int IDC_TREE = 40;

// A strip of solid images, one colour each.
void FillStrip(CImageList& list, int cx, int cy, const std::vector<COLORREF>& colours) {
    ASSERT_TRUE(list.Create(cx, cy));
    CBitmap strip;
    // One bitmap holds all the images side by side, and Add cuts it into colours.size() images,
    // each cx wide; e.g. three colours at 13 pixels make a 39 by 13 strip.
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, cx * static_cast<int>(colours.size()), cy));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&strip);
    for (size_t i = 0; i < colours.size(); ++i) {
        dc.FillSolidRect(static_cast<int>(i) * cx, 0, cx, cy, colours[i]);
    }
    // Magenta is the mask colour, so pixels of that colour are transparent. Add returns the index
    // of the first image it added, which is 0 in the new list. A failed ASSERT here returns from
    // FillStrip only, not from the test.
    ASSERT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
}

// One notification as heard, appended to the dialog's log in the order it arrives.
struct Notice {
    UINT code;
    HTREEITEM item;
    UINT action;
    std::string text; // label edits: the typed text, "<null>" when cancelled
    bool reflected;   // heard by the tree, not the dialog
};

// The tree's own notifications: a subclass as the program's trees are.
class ListeningTree : public CTreeCtrl {
public:
    // Points at the dialog's log (set in SetUp), so the tree's and the dialog's notices share one
    // ordered sequence; OnChildNotify dereferences it.
    std::vector<Notice>* log = nullptr;
    // When set, a left click on a state image flips it between images 1 and 2 instead of doing the
    // default click.
    bool toggleOnStateClick = false;

protected:
    // Only notifications the dialog passes on through its default case reach here. Only
    // TVN_BEGINDRAG is taken, recorded as reflected, and answered 0; anything else returns FALSE
    // and stays unhandled.
    BOOL OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (message != WM_NOTIFY || header->code != TVN_BEGINDRAG) {
            return FALSE;
        }
        const auto* tv = reinterpret_cast<const NMTREEVIEW*>(lParam);
        log->push_back({header->code, tv->itemNew.hItem, tv->action, "", true});
        *result = 0;
        return TRUE;
    }
    // The toggle bypasses the default handler, so the click neither selects nor sends
    // TVN_SELCHANGED; every other click gets the default.
    void OnLButtonDown(UINT flags, CPoint point) override {
        UINT where = 0;
        HTREEITEM item = HitTest(point, &where);
        if (toggleOnStateClick && item != nullptr && where == TVHT_ONITEMSTATEICON) {
            // The state image index sits in bits 12 to 15 of the state, e.g.
            // INDEXTOSTATEIMAGEMASK(2) is 0x2000, and 0x2000 >> 12 is 2.
            const UINT state = GetItemState(item, TVIS_STATEIMAGEMASK) >> 12;
            // Index 2 becomes 1; anything else, including 0 for no state image, becomes 2.
            SetItemState(item, INDEXTOSTATEIMAGEMASK(state == 2 ? 1 : 2), TVIS_STATEIMAGEMASK);
            return; // no default: the selection stays
        }
        CTreeCtrl::OnLButtonDown(flags, point);
    }
};

// A dialog holding only the tree (id 40, label editing on); it answers and logs the tree's
// notifications as the parent.
class TreeDialog : public CDialog {
public:
    TreeDialog() {
        SetTemplate(
            ParsedTemplate("dialog 0 0 200 160\n"
                           "style WS_POPUP|WS_CAPTION\n"
                           "control tree 40 5 5 190 150 "
                           "WS_CHILD|WS_VISIBLE|TVS_HASBUTTONS|TVS_LINESATROOT|TVS_EDITLABELS\n"));
    }

    std::vector<Notice> log;
    // Makes TVN_ITEMEXPANDING answer 1, which stops the expansion.
    bool refuseExpanding = false;
    // The answer to TVN_ENDLABELEDIT: nonzero keeps the typed text, zero keeps the old label.
    bool acceptLabels = true;
    // The item whose label edit is refused at TVN_BEGINLABELEDIT.
    HTREEITEM noEditItem = nullptr;

protected:
    // All three views of lParam are cast up front, but each case reads only the one that matches
    // its code.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const auto* tv = reinterpret_cast<const NMTREEVIEW*>(lParam);
        const auto* disp = reinterpret_cast<const NMTVDISPINFO*>(lParam);
        switch (header->code) {
        case TVN_SELCHANGED:
            // action records how the selection changed: TVC_BYMOUSE for a click, TVC_UNKNOWN for
            // SelectItem from code.
            log.push_back({header->code, tv->itemNew.hItem, tv->action, "", false});
            *result = 0;
            return TRUE;
        case TVN_ITEMEXPANDING:
            log.push_back({header->code, tv->itemNew.hItem, tv->action, "", false});
            *result = refuseExpanding ? 1 : 0;
            return TRUE;
        case TVN_ITEMEXPANDED:
            // Logged only; no result is set for this code.
            log.push_back({header->code, tv->itemNew.hItem, tv->action, "", false});
            return TRUE;
        case TVN_BEGINLABELEDIT:
            log.push_back({header->code, disp->item.hItem, 0, disp->item.pszText, false});
            *result = disp->item.hItem == noEditItem ? 1 : 0;
            return TRUE;
        case TVN_ENDLABELEDIT:
            log.push_back({header->code, disp->item.hItem, 0,
                           disp->item.pszText != nullptr ? disp->item.pszText : "<null>", false});
            *result = acceptLabels ? 1 : 0;
            return TRUE;
        default:
            return CDialog::OnNotify(wParam, lParam, result); // reflected to the tree
        }
    }
};

// Each test gets a fresh shown dialog, the tree subclassed from its control, and the tree's
// QTreeWidget for direct events and pixel grabs.
class TreeCtrlTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(dialog.Create(0));
        // Must follow Create: it attaches ListeningTree to the existing control 40 so that its
        // overrides see the control's messages.
        ASSERT_TRUE(tree.SubclassDlgItem(IDC_TREE, &dialog));
        tree.log = &dialog.log;
        dialog.ShowWindow(SW_SHOW);
        // Fails the setup if the tree is not backed by a QTreeWidget, since Mouse and the pixel
        // checks need its viewport.
        widget = qobject_cast<QTreeWidget*>(ui::WidgetOf(&tree));
        ASSERT_NE(widget, nullptr);
    }

    // Labels of the children of parent, in order.
    std::vector<std::string> Children(HTREEITEM parent) {
        std::vector<std::string> labels;
        // Walks first child then next siblings, so the order is the tree's own, not insertion
        // order.
        for (HTREEITEM it = tree.GetChildItem(parent); it != nullptr;
             it = tree.GetNextSiblingItem(it)) {
            labels.emplace_back(static_cast<LPCTSTR>(tree.GetItemText(it)));
        }
        return labels;
    }

    // textOnly true gives the label's rectangle, false the whole row. EXPECT is used instead of
    // ASSERT because a fatal gtest assertion needs a void function.
    CRect Rect(HTREEITEM item, bool textOnly) {
        CRect rect;
        EXPECT_TRUE(tree.GetItemRect(item, &rect, textOnly));
        return rect;
    }

    // Events go to the viewport, where the item view takes mouse input. Positions are used as the
    // same coordinates GetItemRect and HitTest give. Press and release name the left button as the
    // one changing; a move names none, and buttons is what is held.
    void Mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
        QWidget* viewport = widget->viewport();
        QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // A press only, with no release; this is enough for the tree's arrow keys and the edit's Enter
    // and Escape.
    void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    TreeDialog dialog;
    ListeningTree tree;
    QTreeWidget* widget = nullptr;
};

TEST_F(TreeCtrlTest, ItemsGoWhereTheyAreInserted) {
    HTREEITEM root = tree.InsertItem("root");
    HTREEITEM b = tree.InsertItem("b", root);
    tree.InsertItem("d", root);            // last
    tree.InsertItem("a", root, TVI_FIRST); // first
    tree.InsertItem("c", root, b);         // after b
    // TVI_SORT places the item by label among its siblings: "bb" sorts after "b" and before "c".
    tree.InsertItem("bb", root, TVI_SORT); // between b and c
    tree.InsertItem("e", root, TVI_LAST);
    EXPECT_EQ(Children(root), (std::vector<std::string>{"a", "b", "bb", "c", "d", "e"}));
    // Seven items: the root plus its six children.
    EXPECT_EQ(tree.GetCount(), 7u);
    EXPECT_EQ(tree.GetParentItem(b), root);
    EXPECT_EQ(tree.GetPrevSiblingItem(tree.GetNextSiblingItem(b)), b);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_TRUE(dialog.log.empty()); // inserting tells the parent nothing
}

// A walk through siblings stays right while items come and go between its
// steps, at the top level and below an item.
TEST_F(TreeCtrlTest, SiblingStepsFollowItemsInsertedAndDeletedBetweenThem) {
    HTREEITEM top = tree.InsertItem("top");
    // The same steps run at the top level (whose siblings also include "top") and below "top";
    // only the latter is checked in full at the end.
    for (HTREEITEM parent : {TVI_ROOT, top}) {
        HTREEITEM a = tree.InsertItem("a", parent);
        HTREEITEM b = tree.InsertItem("b", parent);
        HTREEITEM c = tree.InsertItem("c", parent);
        HTREEITEM d = tree.InsertItem("d", parent);
        ASSERT_EQ(tree.GetNextSiblingItem(a), b);
        // Handles taken before the insert still name the same items, so the next sibling of b is
        // still c.
        tree.InsertItem("first", parent, TVI_FIRST); // b moves one down
        EXPECT_EQ(tree.GetNextSiblingItem(b), c);
        EXPECT_TRUE(tree.DeleteItem(c));
        EXPECT_EQ(tree.GetNextSiblingItem(b), d);
        EXPECT_EQ(tree.GetPrevSiblingItem(d), b);
        EXPECT_EQ(tree.GetPrevSiblingItem(b), a);
        EXPECT_EQ(tree.GetNextSiblingItem(d), nullptr);
    }
    EXPECT_EQ(Children(top), (std::vector<std::string>{"first", "a", "b", "d"}));
}

TEST_F(TreeCtrlTest, StateImagesAndImagesAreDrawnAndHit) {
    CImageList states;
    CImageList images;
    // State image 0 is black, 1 is blue, 2 is red.
    const std::vector<COLORREF> stateColours{RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
    FillStrip(states, 13, 13, stateColours);
    // Image 0 is green; image 1 is all magenta, the mask colour.
    FillStrip(images, 16, 16, {RGB(0, 160, 0), RGB(255, 0, 255)});
    tree.SetImageList(&states, TVSIL_STATE);
    // Returns the previous normal list, and there is none yet.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_STATE), &states);

    HTREEITEM root = tree.InsertItem("root", 0, 0);
    // The item gets state image 2 (red) and item data 42.
    HTREEITEM on =
        tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, "visible", 0, 0,
                        INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK, 42, root, TVI_LAST);
    HTREEITEM off = tree.InsertItem("hidden", 0, 0, root);
    tree.SetItemState(off, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    // Image 1 is all mask colour: nothing of it shows.
    tree.SetItemImage(off, 1, 1);
    // Expanding the root gives the children rows, which the rectangles and hit tests below need.
    tree.Expand(root, TVE_EXPAND);
    EXPECT_EQ(tree.GetItemData(on), 42u);
    EXPECT_EQ(tree.GetItemState(on, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), TVIS_EXPANDED);

    const CRect row = Rect(on, false);
    const CRect label = Rect(on, true);
    const int offRowBottom = Rect(off, false).bottom;
    const int y = (row.top + row.bottom) / 2;
    struct Case {
        int x;
        UINT flags;
    };
    // The state image comes first, then the image, then the label.
    const int stateX = label.left - 2 - 16 - 2 - 13 + 6;
    // Back over the gap and the image, then 8 to its middle; label.left 60 gives 50.
    const int imageX = label.left - 2 - 16 + 8;
    for (const Case& c :
         {Case{stateX, TVHT_ONITEMSTATEICON}, Case{imageX, TVHT_ONITEMICON},
          Case{label.left + 3, TVHT_ONITEMLABEL}, Case{label.right + 5, TVHT_ONITEMRIGHT}}) {
        UINT flags = 0;
        EXPECT_EQ(tree.HitTest(CPoint(c.x, y), &flags), on) << c.x;
        EXPECT_EQ(flags, c.flags) << c.x;
    }
    UINT flags = 0;
    // 5 pixels below the last row lies no item.
    EXPECT_EQ(tree.HitTest(CPoint(label.left, offRowBottom + 5), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    // A negative x is left of the client area.
    EXPECT_EQ(tree.HitTest(CPoint(-3, y), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_TOLEFT);

    // What shows: each item's state colour where the hit test says its state image is.
    const QImage shown = widget->viewport()->grab().toImage();
    auto colourAt = [&](int x, int yy) {
        const QColor c = shown.pixelColor(x, yy);
        return RGB(c.red(), c.green(), c.blue());
    };
    const CRect offRow = Rect(off, false);
    EXPECT_EQ(colourAt(stateX, y), RGB(255, 0, 0));
    // The hidden item uses state image 1, which is blue.
    EXPECT_EQ(colourAt(stateX, (offRow.top + offRow.bottom) / 2), RGB(0, 0, 255));
    EXPECT_EQ(colourAt(imageX, y), RGB(0, 160, 0));
    // The hidden item's image is all mask colour, so the pixel shows what lies behind it, not
    // magenta.
    EXPECT_NE(colourAt(imageX, (offRow.top + offRow.bottom) / 2), RGB(255, 0, 255));
}

TEST_F(TreeCtrlTest, AClickOnAStateImageReachesTheTreeAsAMouseMessage) {
    tree.toggleOnStateClick = true;
    HTREEITEM root = tree.InsertItem("root");
    HTREEITEM item = tree.InsertItem("item", root);
    tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(root);
    dialog.log.clear();
    const CRect label = Rect(item, true);
    // With no normal image list, the state image sits right before the label: back over the 2
    // pixel gap, then 6 more into the image.
    const QPoint state(label.left - 2 - 6, (label.top + label.bottom) / 2);
    Mouse(QEvent::MouseButtonPress, state, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, state, Qt::NoButton);
    // The click toggled state image 1 to 2 while the root stayed selected and nothing was logged.
    EXPECT_EQ(tree.GetItemState(item, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_TRUE(dialog.log.empty());

    // A click on the label selects, told as done by the mouse.
    const QPoint text(label.left + 4, (label.top + label.bottom) / 2);
    Mouse(QEvent::MouseButtonPress, text, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, text, Qt::NoButton);
    EXPECT_EQ(tree.GetSelectedItem(), item);
    ASSERT_EQ(dialog.log.size(), 1u);
    EXPECT_EQ(dialog.log[0].code, TVN_SELCHANGED);
    EXPECT_EQ(dialog.log[0].item, item);
    // The selection change caused by the mouse is reported with TVC_BYMOUSE.
    EXPECT_EQ(dialog.log[0].action, TVC_BYMOUSE);
}

TEST_F(TreeCtrlTest, TheUsersExpansionIsAskedForAndCodesIsNot) {
    HTREEITEM root = tree.InsertItem("root");
    tree.InsertItem("child", root);
    tree.SelectItem(root);
    ASSERT_EQ(dialog.log.size(), 1u);
    EXPECT_EQ(dialog.log[0].action, TVC_UNKNOWN); // selected by code
    dialog.log.clear();

    // Expanding or collapsing from code sends neither TVN_ITEMEXPANDING nor TVN_ITEMEXPANDED.
    tree.Expand(root, TVE_EXPAND);
    tree.Expand(root, TVE_COLLAPSE);
    EXPECT_TRUE(dialog.log.empty());

    widget->setFocus();
    dialog.refuseExpanding = true;
    // The right arrow asks to expand the root, which is selected; refused, the root stays
    // collapsed and only the request is logged.
    Key(widget, Qt::Key_Right);
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), 0u);
    ASSERT_EQ(dialog.log.size(), 1u);
    EXPECT_EQ(dialog.log[0].code, TVN_ITEMEXPANDING);
    EXPECT_EQ(dialog.log[0].action, TVE_EXPAND);

    dialog.refuseExpanding = false;
    dialog.log.clear();
    Key(widget, Qt::Key_Right);
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), TVIS_EXPANDED);
    // Once accepted, the request comes first and the completion second.
    ASSERT_EQ(dialog.log.size(), 2u);
    EXPECT_EQ(dialog.log[0].code, TVN_ITEMEXPANDING);
    EXPECT_EQ(dialog.log[1].code, TVN_ITEMEXPANDED);
    EXPECT_EQ(dialog.log[1].item, root);
}

TEST_F(TreeCtrlTest, ADragFromAnItemIsToldToTheTreeItself) {
    HTREEITEM first = tree.InsertItem("first");
    HTREEITEM second = tree.InsertItem("second");
    tree.SelectItem(first);
    dialog.log.clear();
    const CRect label = Rect(second, true);
    const QPoint start(label.left + 4, (label.top + label.bottom) / 2);
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The press selected "second"; that notice is cleared so only the drag remains.
    dialog.log.clear(); // the press selects
    // The first move passes the drag distance and starts the drag; the second checks that the same
    // press does not start another.
    Mouse(QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 5, 0),
          Qt::LeftButton);
    Mouse(QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 15, 0),
          Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
    ASSERT_EQ(dialog.log.size(), 1u); // once per press
    EXPECT_EQ(dialog.log[0].code, TVN_BEGINDRAG);
    EXPECT_EQ(dialog.log[0].item, second);
    // Only ListeningTree::OnChildNotify sets reflected, so the drag reached the tree and not the
    // dialog's own cases.
    EXPECT_TRUE(dialog.log[0].reflected);
}

TEST_F(TreeCtrlTest, LabelEditsAskTheParentAndKeepOnlyAcceptedText) {
    HTREEITEM root = tree.InsertItem("root");
    HTREEITEM item = tree.InsertItem("old", root);
    tree.Expand(root, TVE_EXPAND);
    dialog.noEditItem = root;
    // noEditItem refuses the root at TVN_BEGINLABELEDIT, so no edit control is made.
    EXPECT_EQ(tree.EditLabel(root), nullptr); // refused
    EXPECT_EQ(tree.GetEditControl(), nullptr);

    struct Case {
        const char* typed;
        bool cancel;
        bool accept;
        const char* heard;
        const char* label;
    };
    // Accepted text replaces the label. Refused text keeps the previous label. A cancelled edit is
    // heard with a null text and also keeps it.
    for (const Case& c : {Case{"new name", false, true, "new name", "new name"},
                          Case{"refused", false, false, "refused", "new name"},
                          Case{"dropped", true, true, "<null>", "new name"}}) {
        dialog.log.clear();
        dialog.acceptLabels = c.accept;
        CEdit* edit = tree.EditLabel(item);
        ASSERT_NE(edit, nullptr) << c.typed;
        EXPECT_EQ(tree.GetEditControl(), edit);
        edit->SetWindowText(c.typed);
        EXPECT_TRUE(tree.EndEditLabelNow(c.cancel));
        EXPECT_EQ(tree.GetEditControl(), nullptr);
        ASSERT_EQ(dialog.log.size(), 2u) << c.typed;
        EXPECT_EQ(dialog.log[0].code, TVN_BEGINLABELEDIT);
        EXPECT_EQ(dialog.log[1].code, TVN_ENDLABELEDIT);
        EXPECT_EQ(dialog.log[1].text, c.heard);
        EXPECT_EQ(std::string(tree.GetItemText(item)), c.label);
    }

    // The keys of the edit: Enter keeps the text, Escape drops it.
    for (const auto& [key, label] :
         {std::pair{Qt::Key_Return, "typed"}, std::pair{Qt::Key_Escape, "typed"}}) {
        CEdit* edit = tree.EditLabel(item);
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(key == Qt::Key_Return ? "typed" : "escaped");
        Key(ui::WidgetOf(edit), key);
        // The edit ends only after the key event has been handled, so pending events are processed
        // before checking.
        QApplication::processEvents(); // the edit ends once the key is handled
        EXPECT_EQ(tree.GetEditControl(), nullptr);
        EXPECT_EQ(std::string(tree.GetItemText(item)), label);
    }
}

} // namespace
