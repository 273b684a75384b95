// CObjTreeCtrl: the Scan List's tree. Each item's state image works as a
// check box (a press on it or Space toggles it); labels can be edited, but
// not the root's. After a toggle or a finished label edit the tree asks its
// dialog to write the tree back to the objects and to show it again.
#pragma once

#include "platform/ui/controls/TreeCtrl.h"

// State images of the items (bitmap 155).
enum : int {
    OBJ_STATE_NONE = 0,      // toggling does nothing
    OBJ_STATE_UNCHECKED = 1, // hidden object, or group with all members hidden
    OBJ_STATE_CHECKED = 2,   // visible object, or group with all members visible
    OBJ_STATE_MIXED = 3,     // group with visible and hidden members
    OBJ_STATE_ROOT = 4,      // the document
};

class CObjTreeCtrl : public CTreeCtrl {
public:
    CObjTreeCtrl();

    // The item's state image, and setting it.
    int GetStateImage(HTREEITEM item) const;
    void SetStateImage(HTREEITEM item, int image);

    // The item becomes the last toggled one; 1 becomes 2, 2 and 3 become 1, 4
    // stays. FALSE (nothing changed) for state image 0.
    BOOL ToggleState(HTREEITEM item);
    // The item's position in a preorder walk from the root (the root is 0);
    // -1 when the item is not in the tree.
    int ItemIndex(HTREEITEM item) const;
    // Selects the item at that preorder position, or the root when there is
    // none; FALSE when the tree is empty.
    BOOL SelectByIndex(int index);
    // The item after this one in a preorder walk from the root, or null.
    HTREEITEM NextInPreorder(HTREEITEM item) const;

    // While a label is edited: Enter ends the edit with the typed text,
    // Escape drops the typing and ends it; both are used up. Every other key
    // goes on to the label's edit control.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HTREEITEM GetLastToggled() const { return m_hLastToggled; }
    void ForgetLastToggled() { m_hLastToggled = nullptr; }
    BOOL IsEditingLabel() const { return m_bLabelEditing; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    // A toggle of the item by the user: the tree is written back, reloaded
    // and the item at the same position selected again.
    void ToggleByUser(HTREEITEM item);
    // The dialog's write-back (TRUE) or reload (FALSE).
    void ExchangeWithDialog(BOOL bSave);
    // Posted after an edit ended with an empty text: the label edit of the
    // item at that preorder position starts again.
    LRESULT OnRestartLabelEdit(WPARAM index, LPARAM);

    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropItem = nullptr;
    HTREEITEM m_hCurrentItem = nullptr;
    HTREEITEM m_hLastToggled = nullptr;
    int m_bDragging = 0;
    int m_bReady = 1;
    int m_bLabelEditing = 0;
};
