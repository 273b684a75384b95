/*
 * Builds the Scan List tree from a document's object container and writes the user's changes on it
 * back to the objects. Rebuild puts the document's label at the root, with top-level objects and
 * group items below it, members under their group and sub-scans under their surfaces; each item's
 * data points at its object. Apply walks the tree in preorder and copies check states, renamed
 * labels and group labels to the objects. It gathers one name record per changed object into a
 * single undo push. m_bRebuilding keeps Apply off the tree while Rebuild fills it, and
 * DeleteSelected removes the selection's objects from the document and tells the views.
 */
#include "app/scanlist/ObjTreeModel.h"

#include "app/scanlist/ObjTreeCtrl.h"
#include "document/DocumentView.h"
#include "document/SkavoDoc.h"
#include "document/export/Export.h"
#include "document/undo/UndoParam.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/ObjectFields.h"
#include "model/objects/RectObject.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A label as the 32-byte name field keeps it (cut at a character boundary).
struct FieldText {
    // CopyObjectName fills the fixed buffer. Per the test, 30 ASCII bytes followed by a two-byte
    // character keep only the 30 bytes.
    explicit FieldText(const CString& label) { CopyObjectName(text, label); }
    char text[OBJECT_NAME_SIZE] = {};
};

// The undo records of objects' names before a change; one per object, so
// that undoing gives back the state before the whole write-back.
struct NameRecords {
    std::vector<tagChangeNameData> records;
    // Objects already recorded, so each object gets only one record per Apply.
    std::unordered_set<const C3DObject*> known;
};

void Remember(NameRecords& names, C3DObject* pObject) {
    // An object regrouped by its group item and then renamed by its own item is recorded once,
    // with both values as they were before either change.
    if (!names.known.insert(pObject).second) {
        return;
    }
    tagChangeNameData record;
    record.pObject = pObject;
    CopyObjectName(record.szName, pObject->GetName());
    CopyObjectName(record.szGroup, pObject->GetGroupName());
    names.records.push_back(record);
}

// The root's label: the base name of the document's file, or the title as it
// stands when the document has no file (never saved, or scanning: the title
// names the port, which may be a path).
CString RootLabel(const CSkavoDoc* pDoc) {
    if (pDoc == nullptr) {
        return CString();
    }
    // The test expects /scans/part.v2.vkj to give part.v2, and an unsaved document its title as it
    // stands.
    return pDoc->GetPathName().IsEmpty() ? pDoc->GetTitle() : ExportTitle(pDoc->GetPathName());
}

} // namespace

void CObjTreeModel::SetDocument(CSkavoDoc* pDoc) {
    m_pDoc = pDoc;
    // The container pointer is cached here; Rebuild reads it from the document again each time.
    m_pObjects = pDoc != nullptr ? pDoc->m_pObjects : nullptr;
}

C3DObject* CObjTreeModel::ObjectOf(HTREEITEM item) const {
    // The item data holds the pointer InsertItem stored, which is null for the root and group
    // items.
    return item != nullptr ? reinterpret_cast<C3DObject*>(m_pTree->GetItemData(item)) : nullptr;
}

HTREEITEM CObjTreeModel::InsertItem(const char* label, int state, C3DObject* pObject,
                                    HTREEITEM parent) {
    // The state image is set in the insertion itself, masked to the state-image bits.
    return m_pTree->InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, label, 0, 0,
                               INDEXTOSTATEIMAGEMASK(static_cast<UINT>(state)), TVIS_STATEIMAGEMASK,
                               reinterpret_cast<LPARAM>(pObject), parent, TVI_LAST);
}

// The items below the root in their order, and the first of them by label:
// an object looks up its group's item once, not through every item.
struct CObjTreeModel::RootItems {
    HTREEITEM root;
    std::vector<HTREEITEM> items;
    // emplace keeps the first item with a label, so later items with the same label are not found
    // through this map.
    std::map<std::string, HTREEITEM> byLabel;

    void Add(HTREEITEM item, const CString& label) {
        items.push_back(item);
        // The label is taken as the tree holds it, not from the object.
        byLabel.emplace(label.GetString(), item);
    }
};

HTREEITEM CObjTreeModel::ParentForGroup(RootItems& below, const char* group) {
    // An empty group name puts the object directly under the root.
    if (group[0] == '\0') {
        return below.root;
    }
    // Byte 1 followed by a digit picks the k-th item below the root: byte 1 and "1", with Plane-1
    // and Plane-2 there, gives Plane-2. Only one digit is read, and a position past the end gives
    // the root.
    if (group[0] == '\1' && std::isdigit(static_cast<unsigned char>(group[1]))) {
        // A group given by its position below the root.
        const auto k = static_cast<size_t>(group[1] - '0');
        return k < below.items.size() ? below.items[k] : below.root;
    }
    // Items directly under the root are searched by label. Ungrouped objects are among them, so a
    // group name equal to such an object's label puts the member under that object's item.
    const auto found = below.byLabel.find(group);
    if (found != below.byLabel.end()) {
        return found->second;
    }
    // The first member of a new group makes a group item with state 0 under the root; its real
    // state is set once all members are in.
    HTREEITEM item = InsertItem(group, OBJ_STATE_NONE, nullptr, below.root);
    below.Add(item, m_pTree->GetItemText(item));
    return item;
}

void CObjTreeModel::InsertSubScans(C3DObject* pObject, HTREEITEM item) {
    // Only C3DRectObject carries sub-scans; other types, and surfaces with no sub-scans, stop
    // here.
    auto* surface = dynamic_cast<C3DRectObject*>(pObject);
    if (surface == nullptr || surface->m_subScans.empty()) {
        return;
    }
    for (C3DRectObject* child : surface->m_subScans) {
        HTREEITEM childItem =
            InsertItem(child->GetName(),
                       child->m_bVisible ? OBJ_STATE_CHECKED : OBJ_STATE_UNCHECKED, child, item);
        // Recursion puts a sub-scan's own sub-scans under its item, and each level is expanded.
        InsertSubScans(child, childItem);
    }
    m_pTree->Expand(item, TVE_EXPAND);
}

void CObjTreeModel::Rebuild() {
    if (m_pTree == nullptr) {
        return;
    }
    // The document makes a new container whenever it is emptied.
    m_pObjects = m_pDoc != nullptr ? m_pDoc->m_pObjects : nullptr;
    // Set before the clear and the inserts, whose notifications may reach the dialog's write-back;
    // Apply returns at once while it is set.
    m_bRebuilding = true;
    // The remembered handle would name a deleted item after the clear.
    m_pTree->ForgetLastToggled();
    m_pTree->DeleteAllItems();
    // The root is made first, so it is always position 0 in preorder.
    HTREEITEM root = InsertItem(RootLabel(m_pDoc), OBJ_STATE_ROOT, nullptr, TVI_ROOT);
    RootItems below{root, {}, {}};
    // The groups that took objects, each once: their state follows all
    // their members once these are in.
    std::vector<HTREEITEM> groups;
    std::unordered_set<HTREEITEM> grouped;
    // With a null container, the tree holds only the root.
    for (INT_PTR i = 0; m_pObjects != nullptr && i < m_pObjects->GetSize(); ++i) {
        C3DObject* object = m_pObjects->GetAt(i);
        RefreshWorkCoordSys(object->m_header);
        HTREEITEM parent = ParentForGroup(below, object->GetGroupName());
        HTREEITEM item = InsertItem(object->GetName(),
                                    object->m_bVisible ? OBJ_STATE_CHECKED : OBJ_STATE_UNCHECKED,
                                    object, parent);
        // Items directly under the root join the label lookup; grouped members do not.
        if (parent == root) {
            below.Add(item, m_pTree->GetItemText(item));
        } else if (grouped.insert(parent).second) {
            // The set admits each group only on its first member, so groups are listed once, in
            // the order they first appear.
            groups.push_back(parent);
        }
        InsertSubScans(object, item);
    }
    for (HTREEITEM group : groups) {
        // States are set after the loop, once every member is in: one hidden and one visible
        // member give 3 (mixed).
        m_pTree->SetStateImage(group, GroupState(group));
        m_pTree->Expand(group, TVE_EXPAND);
    }
    m_pTree->Expand(root, TVE_EXPAND);
    m_pTree->SetStateImage(root, OBJ_STATE_ROOT);
    m_bRebuilding = false;
}

// Children in states 0, 3 or 4 count toward neither side, so a group whose children are all mixed
// gives 0.
int CObjTreeModel::GroupState(HTREEITEM item) const {
    int unchecked = 0;
    int checked = 0;
    for (HTREEITEM child = m_pTree->GetChildItem(item); child != nullptr;
         child = m_pTree->GetNextSiblingItem(child)) {
        const int state = m_pTree->GetStateImage(child);
        unchecked += state == OBJ_STATE_UNCHECKED ? 1 : 0;
        checked += state == OBJ_STATE_CHECKED ? 1 : 0;
    }
    if (checked != 0 && unchecked != 0) {
        return OBJ_STATE_MIXED;
    }
    if (checked != 0) {
        return OBJ_STATE_CHECKED;
    }
    return unchecked != 0 ? OBJ_STATE_UNCHECKED : OBJ_STATE_NONE;
}

void CObjTreeModel::Apply() {
    // There is no write-back while rebuilding, without a tree or without a document.
    if (m_pTree == nullptr || m_pDoc == nullptr || m_bRebuilding) {
        return;
    }
    HTREEITEM root = m_pTree->GetRootItem();
    NameRecords records;
    // The walk starts after the root, which stands for no object.
    for (HTREEITEM item = root != nullptr ? m_pTree->NextInPreorder(root) : nullptr;
         item != nullptr; item = m_pTree->NextInPreorder(item)) {
        // The label is cut to the name field before the comparison, so an over-long label matches
        // the already-cut name on the next pass and makes no new undo step.
        const FieldText label(m_pTree->GetItemText(item));
        if (C3DObject* object = ObjectOf(item)) {
            // Visibility follows the check state on every pass, and only state 2 counts as
            // visible. It makes no undo record.
            object->m_bVisible = m_pTree->GetStateImage(item) == OBJ_STATE_CHECKED ? 1 : 0;
            // A name is changed only when the cut text differs, so writing back the same text adds
            // no record and no modified flag.
            if (std::strcmp(label.text, object->GetName()) != 0) {
                Remember(records, object);
                object->SetName(label.text);
                m_pDoc->SetModifiedFlag();
            }
            continue;
        }
        // Items without an object are groups.
        const int state = m_pTree->GetStateImage(item);
        // A group's state reaches its children only when the user has just toggled this group to 1
        // or 2. A mixed state from GroupState leaves the members alone.
        const bool toggled = item == m_pTree->GetLastToggled() &&
                             (state == OBJ_STATE_UNCHECKED || state == OBJ_STATE_CHECKED);
        for (HTREEITEM child = m_pTree->GetChildItem(item); child != nullptr;
             child = m_pTree->GetNextSiblingItem(child)) {
            if (toggled) {
                // The children change before the walk reaches them, so their object items take the
                // new visibility later in this same pass.
                m_pTree->SetStateImage(child, state);
            }
            C3DObject* member = ObjectOf(child);
            // Each member takes the group item's label as its group name, so renaming a group
            // gives one record per member.
            if (member != nullptr && std::strcmp(member->GetGroupName(), label.text) != 0) {
                Remember(records, member);
                member->SetGroupName(label.text);
                m_pDoc->SetModifiedFlag();
            }
        }
    }
    // All records go into one undo push; nothing is pushed when no name changed.
    if (!records.records.empty()) {
        m_pDoc->PushUndoChangeObjName(records.records);
    }
}

BOOL CObjTreeModel::DeleteSelected() {
    if (m_pTree == nullptr || m_pDoc == nullptr) {
        return FALSE;
    }
    HTREEITEM item = m_pTree->GetSelectedItem();
    // Nothing is deleted for the root or when there is no selection.
    if (item == nullptr || item == m_pTree->GetRootItem()) {
        return FALSE;
    }
    std::vector<C3DObject*> doomed;
    // An object item deletes only that object.
    if (C3DObject* object = ObjectOf(item)) {
        doomed.push_back(object);
    } else {
        // A group's children are collected and taken out of the tree one by one. next is read
        // before DeleteItem because child is gone afterwards.
        for (HTREEITEM child = m_pTree->GetChildItem(item); child != nullptr;) {
            HTREEITEM next = m_pTree->GetNextSiblingItem(child);
            if (C3DObject* member = ObjectOf(child)) {
                doomed.push_back(member);
            }
            m_pTree->DeleteItem(child);
            child = next;
        }
    }
    // A group without object children passes an empty list.
    m_pDoc->DeleteObjects(doomed);
    // The views are told in this order: first remove the deleted items, then add objects and
    // sub-scans.
    m_pDoc->UpdateAllViews(nullptr, HINT_REMOVE_DELETED_ITEMS);
    m_pDoc->UpdateAllViews(nullptr, HINT_ADD_OBJECTS_AND_SUBSCANS);
    return TRUE;
}
