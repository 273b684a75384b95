// The document's undo steps: the undo manager bound to the document, the
// pushes of every step kind, Undo and Redo.
#include "document/DocumentHost.h"
#include "document/DocumentView.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "document/undo/UndoHost.h"
#include "model/objects/ObjComplex.h"

#include <memory>

namespace {

// The document as the undo manager sees it.
class CDocUndoHost : public IUndoHost {
public:
    // Owned by the undo manager through m_pDocHost; every call is forwarded to the referenced
    // document.
    explicit CDocUndoHost(CSkavoDoc& doc) : m_doc(doc) {}
    void UpdateUndoViews(LPARAM lHint) override { m_doc.UpdateAllViews(nullptr, lHint); }
    void SetUndoPolyMeshMode(BOOL bOn) override { m_doc.SetPolyMeshMode(bOn); }
    BOOL GetUndoTriangleMesh() const override { return m_doc.GetTriangleMesh(); }

private:
    CSkavoDoc& m_doc;
};

// The first view's busy state for the lifetime of the object.
class CBusyView {
public:
    // With no first view, neither the constructor nor the destructor does anything.
    explicit CBusyView(const CSkavoDoc& doc) : m_view(doc.GetFirstView()) {
        if (m_view != nullptr) {
            m_view->SetBusy(TRUE);
        }
    }
    ~CBusyView() {
        if (m_view != nullptr) {
            m_view->SetBusy(FALSE);
        }
    }
    // Copying is removed so the busy flag is cleared exactly once.
    CBusyView(const CBusyView&) = delete;
    CBusyView& operator=(const CBusyView&) = delete;

private:
    IDocumentView* m_view;
};

} // namespace

// Each call replaces the previous host, destroying it, before the general Init binds the new host
// and the document's object list. pDoc must not be null.
void CUndoMgr::Init(CSkavoDoc* pDoc) {
    m_pDoc = pDoc;
    m_pDocHost = std::make_unique<CDocUndoHost>(*pDoc);
    Init(m_pDocHost.get(), pDoc->m_pObjects);
}

// The manager is re-bound before it is cleared, and the limit comes from the preferences each
// time.
void CSkavoDoc::ResetUndo() {
    m_undo.Init(this);
    m_undo.Clear();
    m_undo.SetMaxCount(GetDocumentHost().GetPreference().m_nUndoMaxCount);
}

// A negative current index means there is nothing to undo, so the manager is not called.
void CSkavoDoc::Undo() {
    if (m_undo.GetCur() >= 0) {
        m_undo.Undo();
    }
}

void CSkavoDoc::Redo() {
    if (m_undo.GetRedo() >= 0) {
        m_undo.Redo();
    }
}

void CSkavoDoc::SetUndoMaxCount(int nMax) {
    m_undo.SetMaxCount(nMax);
}

// The cell is held by a unique_ptr until Push returns, so an exception from Push frees it. It is
// released only after the push succeeds. busy is destroyed at the function's end, so the view
// stays busy during the whole push; with bBusy FALSE the view is left alone.
void CSkavoDoc::PushUndoStep(int nType, CUndoParam* pParam, BOOL bBusy) {
    std::unique_ptr<CUndoStackCell> cell = std::make_unique<CUndoStackCell>(nType, pParam);
    std::unique_ptr<CBusyView> busy = bBusy ? std::make_unique<CBusyView>(*this) : nullptr;
    m_undo.Push(cell.get());
    cell.release();
}

void CSkavoDoc::PushUndoSnapshot() {
    PushUndoStep(UNDO_SNAPSHOT, nullptr, TRUE);
}

void CSkavoDoc::PushUndoInsScan(CUndoParam_InsScan* pParam) {
    PushUndoStep(UNDO_INS_SCAN, pParam, TRUE);
}

void CSkavoDoc::PushUndoDelScan(CUndoParam_DelScan* pParam) {
    PushUndoStep(UNDO_DEL_SCAN, pParam, TRUE);
}

void CSkavoDoc::PushUndoDeletePolyMesh() {
    PushUndoStep(UNDO_DELETE_POLYMESH, nullptr, TRUE);
}

void CSkavoDoc::PushUndoReplacePolyMesh() {
    // The step records whether a polygon mesh existed at push time: 1 or 0.
    auto* hadMesh = new CUndoParam_ReplacePolyMesh;
    hadMesh->Add(HasPolyMesh() ? 1 : 0);
    PushUndoStep(UNDO_REPLACE_POLYMESH, hadMesh, TRUE);
}

void CSkavoDoc::PushUndoChangeObjName(const std::vector<tagChangeNameData>& names) {
    C3DObjArray all;
    m_pObjects->CollectAll(all);
    auto records = std::make_unique<CUndoParam_ChangeObjName>();
    // Each record is a copy, so the caller's names keep their object pointers.
    for (tagChangeNameData record : names) {
        // The step names its objects by their flat index: a snapshot restored
        // later makes new objects, and the addresses would point at freed ones.
        record.nIndex = -1;
        // The loop does not stop at a match, so if an address appears twice, the last index wins.
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            if (all[i] == record.pObject) {
                record.nIndex = static_cast<int>(i);
            }
        }
        if (record.nIndex == -1) {
            // An object missing from the tree throws before anything is pushed, and records frees
            // the steps built so far.
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        record.pObject = nullptr;
        records->Add(record);
    }
    // Renaming pushes without marking the view busy.
    PushUndoStep(UNDO_CHANGE_OBJ_NAME, records.release(), FALSE);
}
