// CObjTreeModel: between the Scan List's tree and the document's objects.
// Rebuild shows the objects as a tree (document, groups, objects, the
// sub-scans of plane objects); Apply writes visibility, names and group
// names back and records renames as one undo step; DeleteSelected deletes
// the objects of the selected item.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/controls/TreeCtrl.h"

class C3DObject;
class C3DObjComplex;
class CObjTreeCtrl;
class CSkavoDoc;

class CObjTreeModel {
public:
    // Binds the document (its container with it); null unbinds.
    void SetDocument(CSkavoDoc* pDoc);
    void SetTree(CObjTreeCtrl* pTree) { m_pTree = pTree; }
    CSkavoDoc* GetDocument() const { return m_pDoc; }

    // The tree made again from the objects.
    void Rebuild();
    // The tree written back to the objects. A rename becomes one undo step
    // of all renamed objects. Framework exceptions of the undo step pass.
    void Apply();
    // Deletes the objects of the selected item (a group's members; the
    // group's items leave the tree) as one undo step. FALSE for the root or
    // no selection.
    BOOL DeleteSelected();
    // Over the item's direct children: 3 with checked and unchecked ones, 2
    // with only checked, 1 with only unchecked, 0 with neither.
    int GroupState(HTREEITEM item) const;

    // The object of an item; null for the root and groups.
    C3DObject* ObjectOf(HTREEITEM item) const;

private:
    struct RootItems;

    HTREEITEM InsertItem(const char* label, int state, C3DObject* pObject, HTREEITEM parent);
    // The item below the root an object with this group name belongs under
    // (a group item made when none has the name).
    HTREEITEM ParentForGroup(RootItems& below, const char* group);
    void InsertSubScans(C3DObject* pObject, HTREEITEM item);

    CSkavoDoc* m_pDoc = nullptr;
    C3DObjComplex* m_pObjects = nullptr;
    CObjTreeCtrl* m_pTree = nullptr;
    // Set while the tree is rebuilt: the tree's notifications of the rebuild
    // must not write the half-built tree back.
    bool m_bRebuilding = false;
};
