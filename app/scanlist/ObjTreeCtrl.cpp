/*
 * A tree control whose state images act as check boxes and whose labels can be edited, tied to its
 * parent dialog's data exchange. The constructor routes the reflected tree notifications and one
 * privately posted message to member handlers. A press on a state icon, or Space, goes through
 * ToggleByUser: it flips the state, has the dialog write the tree back and reload it, and selects
 * the item again by its preorder position. NextInPreorder, ItemIndex and SelectByIndex work in
 * preorder positions, so a position found before a reload still names an item afterwards.
 * m_bLabelEditing is set and cleared by the label-edit notifications and decides how keys are
 * handled.
 */
#include "app/scanlist/ObjTreeCtrl.h"

#include "platform/core/system/KeyState.h"
#include "platform/ui/dialogs/Dialog.h"

namespace {

// Posted to the tree itself: restart a label edit (wParam: the item's index).
constexpr UINT WM_RESTART_LABEL_EDIT = WM_APP + 0x114;

// The state image index sits in bits 12 to 15 of the item state, so a state of 0x2000 gives 2
// (checked).
int StateOf(UINT state) {
    return static_cast<int>((state & TVIS_STATEIMAGEMASK) >> 12);
}

} // namespace

CObjTreeCtrl::CObjTreeCtrl() {
    MapReflectedNotify(TVN_BEGINDRAG, &CObjTreeCtrl::OnBeginDrag);
    MapReflectedNotify(TVN_BEGINLABELEDIT, &CObjTreeCtrl::OnBeginLabelEdit);
    MapReflectedNotify(TVN_ENDLABELEDIT, &CObjTreeCtrl::OnEndLabelEdit);
    MapReflectedNotify(TVN_ITEMEXPANDING, &CObjTreeCtrl::OnItemExpanding);
    MapReflectedNotify(TVN_SELCHANGED, &CObjTreeCtrl::OnSelChanged);
    SetMessageHandler(WM_RESTART_LABEL_EDIT, [this](WPARAM wParam, LPARAM lParam) {
        return OnRestartLabelEdit(wParam, lParam);
    });
}

int CObjTreeCtrl::GetStateImage(HTREEITEM item) const {
    return StateOf(GetItemState(item, TVIS_STATEIMAGEMASK));
}

void CObjTreeCtrl::SetStateImage(HTREEITEM item, int image) {
    // INDEXTOSTATEIMAGEMASK shifts the image into bits 12 to 15, so image 3 becomes 0x3000. The
    // mask keeps every other state bit as it is.
    SetItemState(item, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(image)), TVIS_STATEIMAGEMASK);
}

BOOL CObjTreeCtrl::ToggleState(HTREEITEM item) {
    // The item is recorded even when nothing changes; Apply uses it to tell which group the user
    // toggled.
    m_hLastToggled = item;
    switch (GetStateImage(item)) {
    case OBJ_STATE_UNCHECKED:
        SetStateImage(item, OBJ_STATE_CHECKED);
        return TRUE;
    case OBJ_STATE_CHECKED:
    case OBJ_STATE_MIXED:
        SetStateImage(item, OBJ_STATE_UNCHECKED);
        return TRUE;
    // The root keeps its image, but TRUE still lets ToggleByUser write back and reload.
    case OBJ_STATE_ROOT:
        return TRUE;
    default:
        return FALSE;
    }
}

// Returns the first child if there is one. Otherwise it returns the next sibling of this item, or
// of the nearest ancestor that has one. From Surface-2, the last child of Plane-1, the walk climbs
// to Plane-1 and returns its sibling Surface-3.
HTREEITEM CObjTreeCtrl::NextInPreorder(HTREEITEM item) const {
    if (HTREEITEM child = GetChildItem(item)) {
        return child;
    }
    for (HTREEITEM up = item; up != nullptr; up = GetParentItem(up)) {
        if (HTREEITEM next = GetNextSiblingItem(up)) {
            return next;
        }
    }
    return nullptr;
}

int CObjTreeCtrl::ItemIndex(HTREEITEM item) const {
    int index = 0;
    // This is a linear walk from the root, so its cost grows with the item's position.
    for (HTREEITEM it = GetRootItem(); it != nullptr; it = NextInPreorder(it), ++index) {
        if (it == item) {
            return index;
        }
    }
    return -1;
}

BOOL CObjTreeCtrl::SelectByIndex(int index) {
    HTREEITEM root = GetRootItem();
    if (root == nullptr) {
        return FALSE;
    }
    HTREEITEM it = root;
    // A negative index takes no steps, and the loop stops early when the tree runs out.
    for (int i = 0; it != nullptr && i < index; ++i) {
        it = NextInPreorder(it);
    }
    // Indices out of range or negative fall back to the root; index 9 in a seven-item tree selects
    // the root.
    return SelectItem(it != nullptr && index >= 0 ? it : root);
}

void CObjTreeCtrl::ExchangeWithDialog(BOOL bSave) {
    // Only a CDialog parent takes part in the exchange; with any other parent this does nothing.
    if (auto* dialog = dynamic_cast<CDialog*>(GetParent())) {
        dialog->UpdateData(bSave);
    }
}

void CObjTreeCtrl::ToggleByUser(HTREEITEM item) {
    // The position is taken before the toggle and the exchanges, while this handle is known to be
    // in the tree.
    const int index = ItemIndex(item);
    if (!ToggleState(item)) {
        return;
    }
    // The write-back comes first, so the new check state reaches the objects before the reload
    // shows them again.
    ExchangeWithDialog(TRUE);
    ExchangeWithDialog(FALSE);
    SelectByIndex(index);
}

void CObjTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    UINT where = 0;
    HTREEITEM item = HitTest(point, &where);
    // Presses beside the state icon, and presses on the root, go to the tree's own handling
    // (selection, expansion, drag).
    if (item == nullptr || (where & TVHT_ONITEMSTATEICON) == 0 || item == GetRootItem()) {
        CTreeCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    ToggleByUser(item);
}

void CObjTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    // This releases the capture OnBeginDrag took.
    if (GetCapture() == this) {
        ReleaseCapture();
    }
    CTreeCtrl::OnLButtonUp(nFlags, point);
}

void CObjTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    HTREEITEM item = GetSelectedItem();
    // During a label edit, Space is typing and not a toggle. The root is never toggled from the
    // keyboard.
    if (nChar != VK_SPACE || item == nullptr || item == GetRootItem() || m_bLabelEditing) {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    ToggleByUser(item);
}

BOOL CObjTreeCtrl::PreTranslateMessage(MSG* pMsg) {
    if (!m_bLabelEditing || pMsg->message != WM_KEYDOWN ||
        (pMsg->wParam != static_cast<WPARAM>(VK_RETURN) &&
         pMsg->wParam != static_cast<WPARAM>(VK_ESCAPE))) {
        return CTreeCtrl::PreTranslateMessage(pMsg);
    }
    const BOOL cancel = pMsg->wParam == static_cast<WPARAM>(VK_ESCAPE);
    // The edit ends at once, and TRUE below keeps the key from being dispatched any further.
    EndEditLabelNow(cancel);
    if (cancel) {
        SetFocus(); // the edit is gone: the tree takes the keys again
    }
    return TRUE;
}

void CObjTreeCtrl::OnKillFocus(CWnd* newWnd) {
    // Losing focus ends the drag state.
    m_bDragging = 0;
    CTreeCtrl::OnKillFocus(newWnd);
}

void CObjTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* info = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM item = info->itemNew.hItem;
    *pResult = 0;
    // Only items directly under the root, meaning top-level objects and groups, start a drag.
    if (item == nullptr || GetParentItem(item) != GetRootItem()) {
        return;
    }
    m_hDragItem = item;
    m_hCurrentItem = item;
    m_hDropItem = nullptr;
    m_bDragging = 1;
    SelectItem(item);
    // Mouse input now comes to the tree until OnLButtonUp releases it.
    SetCapture();
}

void CObjTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    if (info->item.hItem == GetRootItem()) {
        *pResult = 1; // the document's name is not edited here
        return;
    }
    // Cleared again in OnEndLabelEdit; while it is set, OnKeyDown and PreTranslateMessage treat
    // keys as editing keys.
    m_bLabelEditing = 1;
    *pResult = 0;
}

void CObjTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    *pResult = 0;
    m_bLabelEditing = 0;
    if (info->item.pszText == nullptr) {
        return; // cancelled
    }
    // The item's preorder position travels in wParam, and OnRestartLabelEdit walks that many steps
    // from the root to find it.
    if (info->item.pszText[0] == '\0') {
        // A name cannot be empty: the edit starts again once this one has closed.
        PostMessage(WM_RESTART_LABEL_EDIT, static_cast<WPARAM>(ItemIndex(info->item.hItem)), 0);
        return;
    }
    // The typed text becomes the label, and the write-back then compares it with the object's
    // name.
    SetItemText(info->item.hItem, info->item.pszText);
    ExchangeWithDialog(TRUE);
}

LRESULT CObjTreeCtrl::OnRestartLabelEdit(WPARAM index, LPARAM) {
    HTREEITEM item = GetRootItem();
    // This is the same walk as SelectByIndex. ItemIndex's -1 becomes a huge WPARAM and runs off
    // the end, and index 0 gives the root; neither case starts an edit.
    for (WPARAM i = 0; item != nullptr && i < index; ++i) {
        item = NextInPreorder(item);
    }
    if (item != nullptr && item != GetRootItem()) {
        SelectItem(item);
        EditLabel(item);
    }
    return 0;
}

void CObjTreeCtrl::OnItemExpanding(NMHDR*, LRESULT* pResult) {
    // A press on a check box or icon never folds a branch.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    UINT where = 0;
    // The cursor is hit-tested where it is now, because this notification carries no point.
    HitTest(CPoint(cursor.x, cursor.y), &where);
    *pResult = (where & (TVHT_ONITEMSTATEICON | TVHT_ONITEMICON)) != 0 ? 1 : 0;
}

void CObjTreeCtrl::OnSelChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // Each change of selection writes the tree back to the objects.
    ExchangeWithDialog(TRUE);
}
