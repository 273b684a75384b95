/*
 * Implements the tree control on the toolkit tree widget that TreeOf finds for the control; the
 * methods that need it return FALSE, 0 or nullptr when there is none. An HTREEITEM is the item
 * pointer itself, cast back and forth by Item and Handle, and IsSpecial keeps null and the TVI_
 * markers from being dereferenced. Each item's images, item data and state-image index live in its
 * data under the ui:: roles, while expansion and selection are read from the widget. Siblings
 * treats an item's children and the top-level items as one list and keeps a one-entry hint in the
 * view so that stepping through siblings avoids an index search at each step.
 */
#include "platform/ui/controls/TreeCtrl.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/qt/TreeView.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QSignalBlocker>

using ui::TreeView;

namespace {

TreeView* TreeOf(const CTreeCtrl* tree) {
    // nullptr when the control has no widget or its widget is not a TreeView.
    return dynamic_cast<TreeView*>(ui::WidgetOf(tree));
}

QTreeWidgetItem* Item(HTREEITEM item) {
    return reinterpret_cast<QTreeWidgetItem*>(item);
}

HTREEITEM Handle(QTreeWidgetItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}

bool IsSpecial(HTREEITEM item) {
    // These handles carry no item; every accessor checks them before casting.
    return item == nullptr || item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST ||
           item == TVI_SORT;
}

QString Text(LPCTSTR text) {
    return QString::fromUtf8(text != nullptr ? text : "");
}

// The children of an item, or the top-level items, as one list.
struct Siblings {
    TreeView* tree;
    QTreeWidgetItem* parent; // nullptr: top level

    int Count() const { return parent ? parent->childCount() : tree->topLevelItemCount(); }
    QTreeWidgetItem* At(int i) const {
        // Out-of-range rows give nullptr, which ends sibling walks at either end.
        return i < 0 || i >= Count() ? nullptr : parent ? parent->child(i) : tree->topLevelItem(i);
    }
    int IndexOf(QTreeWidgetItem* item) const {
        const TreeView::SiblingHint& hint = tree->siblingHint;
        // The hint is used only while the item still sits at the remembered row, so a hint made
        // stale by inserts or deletions falls back to the toolkit's index search.
        if (hint.item == item && At(hint.row) == item) {
            return hint.row;
        }
        return parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    }
    // The sibling at row, remembered as the hint of the next search.
    QTreeWidgetItem* Hinted(int row) const {
        QTreeWidgetItem* item = At(row);
        if (item != nullptr) {
            tree->siblingHint = {item, row};
        }
        return item;
    }
    void Insert(int i, QTreeWidgetItem* item) const {
        if (parent) {
            parent->insertChild(i, item);
        } else {
            tree->insertTopLevelItem(i, item);
        }
    }
};

Siblings SiblingsOf(TreeView* tree, QTreeWidgetItem* item) {
    // A top-level item has no parent, so its siblings are the top-level list.
    return Siblings{tree, item->parent()};
}

} // namespace

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0,
                      0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr) {
        return nullptr;
    }
    // TVI_ROOT and nullptr both mean the top level.
    const Siblings siblings{tree, parent == TVI_ROOT || parent == nullptr ? nullptr : Item(parent)};
    const QString label = (mask & TVIF_TEXT) ? Text(text) : QString();
    // The end is the default: TVI_LAST, nullptr and an after item not found among the siblings all
    // append.
    int index = siblings.Count();
    if (after == TVI_FIRST) {
        index = 0;
    } else if (after == TVI_SORT) {
        // Before the first sibling whose label sorts after (case-insensitive).
        index = 0;
        // Equal labels go after the existing ones. Example: siblings "apple", "Cherry" and new
        // "banana": "apple" sorts before it, "Cherry" after, so the index is 1.
        while (index < siblings.Count() &&
               siblings.At(index)->text(0).compare(label, Qt::CaseInsensitive) <= 0) {
            ++index;
        }
    } else if (!IsSpecial(after)) {
        const int position = siblings.IndexOf(Item(after));
        if (position >= 0) {
            index = position + 1;
        }
    }
    auto* item = new QTreeWidgetItem();
    item->setText(0, label);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, ui::kTreeImageRole, (mask & TVIF_IMAGE) ? image : 0);
    item->setData(0, ui::kTreeSelectedImageRole, (mask & TVIF_SELECTEDIMAGE) ? selectedImage : 0);
    item->setData(0, ui::kTreeDataRole,
                  QVariant::fromValue<quintptr>((mask & TVIF_PARAM) ? lParam : 0));
    // State-image index 0 shows no state image until TVIF_STATE sets one.
    item->setData(0, ui::kTreeStateRole, 0);
    // The insertion, and the state change below, send no signals to the tree's handlers.
    const QSignalBlocker quiet(tree);
    siblings.Insert(index, item);
    if (mask & TVIF_STATE) {
        SetItemState(Handle(item), state, stateMask);
    }
    return Handle(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (item == TVI_ROOT) {
        // TVI_ROOT stands for the whole tree, so deleting it empties the tree.
        return DeleteAllItems();
    }
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return FALSE;
    }
    tree->ItemsRemoved();
    const QSignalBlocker quiet(tree); // code's deletions send no selection change
    // Deleting the item removes it from the tree together with its children.
    delete Item(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr) {
        return FALSE;
    }
    tree->ItemsRemoved();
    const QSignalBlocker quiet(tree);
    tree->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr) {
        return 0;
    }
    UINT count = 0;
    // The iterator visits every item, children of collapsed items included.
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        ++count;
    }
    return count;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // The label is handed back as UTF-8, the encoding Text reads.
    return IsSpecial(item) ? CString() : CString(Item(item)->text(0).toStdString().c_str());
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
    if (IsSpecial(item)) {
        return FALSE;
    }
    Item(item)->setText(0, Text(text));
    return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    if (IsSpecial(item)) {
        return FALSE;
    }
    Item(item)->setData(0, ui::kTreeDataRole, QVariant::fromValue<quintptr>(data));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    return IsSpecial(item) ? 0 : Item(item)->data(0, ui::kTreeDataRole).value<quintptr>();
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    if (IsSpecial(item)) {
        return FALSE;
    }
    Item(item)->setData(0, ui::kTreeImageRole, image);
    Item(item)->setData(0, ui::kTreeSelectedImageRole, selectedImage);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    if (IsSpecial(item)) {
        return FALSE;
    }
    image = Item(item)->data(0, ui::kTreeImageRole).toInt();
    selectedImage = Item(item)->data(0, ui::kTreeSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    if (IsSpecial(item)) {
        return FALSE;
    }
    if (mask & TVIS_STATEIMAGEMASK) {
        // The index sits in bits 12 to 15: INDEXTOSTATEIMAGEMASK(2) is 0x2000, stored as 2.
        Item(item)->setData(0, ui::kTreeStateRole, (state & TVIS_STATEIMAGEMASK) >> 12);
    }
    // TVIS_SELECTED in the mask is not applied; only the state image and the expansion are set.
    if (mask & TVIS_EXPANDED) {
        Expand(item, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
    }
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    if (IsSpecial(item)) {
        return 0;
    }
    QTreeWidgetItem* it = Item(item);
    // Rebuilds the bits from the stored index and the widget's expansion and selection, then keeps
    // those asked for in mask.
    const UINT state = INDEXTOSTATEIMAGEMASK(it->data(0, ui::kTreeStateRole).toUInt()) |
                       (it->isExpanded() ? TVIS_EXPANDED : 0) |
                       (it->isSelected() ? TVIS_SELECTED : 0);
    return state & mask;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    return !IsSpecial(item) && Item(item)->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    TreeView* tree = TreeOf(this);
    // topLevelItem(0) is nullptr for an empty tree.
    return tree != nullptr ? Handle(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    if (item == nullptr || item == TVI_ROOT) {
        return GetRootItem();
    }
    // child(0) is nullptr for an item without children.
    return IsSpecial(item) ? nullptr : Handle(Item(item)->child(0));
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return nullptr;
    }
    const Siblings siblings = SiblingsOf(tree, Item(item));
    // Hinting the result lets the next call on it find its row from the hint, so walking through n
    // siblings needs no repeated index search; past the last sibling At gives nullptr.
    return Handle(siblings.Hinted(siblings.IndexOf(Item(item)) + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return nullptr;
    }
    const Siblings siblings = SiblingsOf(tree, Item(item));
    return Handle(siblings.Hinted(siblings.IndexOf(Item(item)) - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return IsSpecial(item) ? nullptr : Handle(Item(item)->parent());
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return nullptr;
    }
    // The next row shown: children of collapsed items are skipped, and nullptr follows the last
    // row.
    return Handle(tree->itemBelow(Item(item)));
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    switch (code) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(item);
    case TVGN_PARENT:
        return GetParentItem(item);
    case TVGN_CHILD:
        return GetChildItem(item);
    case TVGN_NEXTVISIBLE:
        return GetNextVisibleItem(item);
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    TreeView* tree = TreeOf(this);
    return tree != nullptr ? Handle(tree->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    TreeView* tree = TreeOf(this);
    // nullptr is accepted here and passed on; the other special handles are refused.
    if (tree == nullptr || (item != nullptr && IsSpecial(item))) {
        return FALSE;
    }
    tree->SelectByCode(Item(item));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return FALSE;
    }
    QTreeWidgetItem* it = Item(item);
    // Any code other than TVE_TOGGLE and TVE_EXPAND collapses.
    const bool expand = code == TVE_TOGGLE ? !it->isExpanded() : code == TVE_EXPAND;
    const QSignalBlocker quiet(tree);
    it->setExpanded(expand);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return FALSE;
    }
    const QSignalBlocker quiet(tree); // opening the parents sends no notifications
    tree->scrollToItem(Item(item));
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr) {
        return nullptr;
    }
    // Any kind other than TVSIL_STATE selects the normal list.
    CImageList*& slot = kind == TVSIL_STATE ? tree->stateImages : tree->images;
    // The previous list is handed back and not deleted, since the tree does not own it.
    CImageList* previous = std::exchange(slot, list);
    tree->doItemsLayout(); // rows take the new image heights
    tree->viewport()->update();
    return previous;
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr) {
        return nullptr;
    }
    return kind == TVSIL_STATE ? tree->stateImages : tree->images;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    TVHITTESTINFO info{point, 0, nullptr};
    HTREEITEM item = HitTest(&info);
    if (flags != nullptr) {
        *flags = info.flags;
    }
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
    TreeView* tree = TreeOf(this);
    info->hItem = nullptr;
    if (tree == nullptr) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    const QPoint p(info->pt.x, info->pt.y);
    const QRect client = tree->viewport()->rect();
    UINT outside = 0;
    // QRect's right and bottom are inclusive: with a viewport 100 wide right() is 99, so x 100
    // gives TVHT_TORIGHT. A horizontal and a vertical flag can combine, as TVHT_TOLEFT |
    // TVHT_ABOVE.
    outside |= p.x() < client.left() ? TVHT_TOLEFT : p.x() > client.right() ? TVHT_TORIGHT : 0;
    outside |= p.y() < client.top() ? TVHT_ABOVE : p.y() > client.bottom() ? TVHT_BELOW : 0;
    if (outside != 0) {
        info->flags = outside;
        return nullptr;
    }
    // Probing at the viewport's left edge finds the row by y alone, wherever x lies along it.
    QTreeWidgetItem* item = tree->itemAt(QPoint(client.left() + 1, p.y()));
    if (item == nullptr) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    const ui::TreeItemLayout layout = tree->Layout(item);
    info->hItem = Handle(item);
    // The parts are tested in this order, so where rectangles overlap the state icon wins, then
    // the image, then the label.
    if (layout.state.contains(p)) {
        info->flags = TVHT_ONITEMSTATEICON;
    } else if (layout.image.contains(p)) {
        info->flags = TVHT_ONITEMICON;
    } else if (layout.label.contains(p)) {
        info->flags = TVHT_ONITEMLABEL;
    } else if (p.x() >= layout.label.right()) {
        info->flags = TVHT_ONITEMRIGHT;
    } else {
        // The button strip is the one indentation left of the row: with indentation 20 and the row
        // starting at 60, x from 40 to 59 is the button of an item with children, elsewhere the
        // indent.
        const int button = layout.row.left() - tree->indentation();
        info->flags = item->childCount() > 0 && p.x() >= button && p.x() < layout.row.left()
                          ? TVHT_ONITEMBUTTON
                          : TVHT_ONITEMINDENT;
    }
    return info->hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item) || rect == nullptr) {
        return FALSE;
    }
    const ui::TreeItemLayout layout = tree->Layout(Item(item));
    // An empty row means the item is not shown, so FALSE is returned.
    if (layout.row.isEmpty()) {
        return FALSE;
    }
    // QRect's right and bottom are inclusive, hence the +1 when the RECT is filled: a label from x
    // 10 to 49 gives left 10 and right 50.
    QRect r = layout.row;
    if (textOnly) {
        r = layout.label;
    } else {
        // The whole row spans the viewport's width, not only the item's indented part.
        r.setLeft(0);
        r.setRight(tree->viewport()->width() - 1);
    }
    *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return TRUE;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item) {
    TreeView* tree = TreeOf(this);
    if (tree == nullptr || IsSpecial(item)) {
        return nullptr;
    }
    return tree->StartEdit(Item(item));
}

CEdit* CTreeCtrl::GetEditControl() const {
    TreeView* tree = TreeOf(this);
    return tree != nullptr ? tree->Edit() : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel) {
    TreeView* tree = TreeOf(this);
    return tree != nullptr && tree->EndEdit(cancel != FALSE) ? TRUE : FALSE;
}
