// The document's undo manager: a list of undo steps (oldest first) followed
// by redo steps (next first), limited to a maximum count. Undoing a step first
// records its inverse, then restores the step; the inverse becomes the next
// redo step, and redoing works the same way in the other direction. Steps
// that bring data back keep it in an open undo file ("SKV*.tmp" in the
// private temporary folder, beginning with the signature "Skavo UNDO").
//
// Undo files are held open with exclusive sharing for their whole life, so
// the clean-up of leftover files (DeleteTempFiles) never removes a live one.
// Each running copy of the program has a temporary folder of its own: the
// clean-up enters this copy's folder and removes the folders of copies that
// have ended with everything in them, never entering that of another
// running copy.
#pragma once

#include "document/DocumentView.h"
#include "document/undo/UndoStackCell.h"
#include "platform/core/collections/PtrArray.h"

#include <memory>
#include <vector>

class C3DObject;
class C3DObjComplex;
class CSkavoDoc;
class IUndoHost;

// The first bytes of every undo file: the text and its terminating zero.
inline constexpr char UNDO_FILE_SIGNATURE[] = "Skavo UNDO";
inline constexpr char UNDO_FILE_PREFIX[] = "SKV";

class CUndoMgr {
public:
    explicit CUndoMgr(int nMaxCount);
    // Clear.
    virtual ~CUndoMgr();
    CUndoMgr(const CUndoMgr&) = delete;
    CUndoMgr& operator=(const CUndoMgr&) = delete;

    // Binds the document and its current container.
    void Init(CSkavoDoc* pDoc);
    // Binds a host (not owned) and a container.
    void Init(IUndoHost* pHost, C3DObjComplex* pObjects);
    // Destroys every step and then deletes leftover undo files of earlier runs.
    void Clear();
    void SetMaxCount(int nMax);
    // Destroys the redo steps, saves the step (exceptions pass, the step stays
    // the caller's) and takes it as the newest undo step. Returns m_nCur.
    int Push(CUndoStackCell* pCell);
    // Drops the newest step after a failed operation (only when no redo step exists).
    void DiscardLast();
    // Drops every redo step.
    void DiscardRedo();
    // Puts back what the newest step holds and drops it, recording no redo
    // step: an operation failed part way (only when no redo step exists).
    void RevertLast();
    // Only with an undo step (m_nCur >= 0) / a redo step (m_nRedo >= 0).
    void Undo();
    void Redo();
    // Writes the step's undo file for its kind; restores the container from
    // it, noting the objects read back from the file when asked.
    void SaveCell(CUndoStackCell* pCell);
    void RestoreCell(CUndoStackCell* pCell, int* pInserted, int* pDeleted,
                     std::vector<C3DObject*>* pReadBack = nullptr);
    void UpdateViews(int nType, int nInserted, int nDeleted);
    // Deletes the files "SKV*.tmp" of this copy's temporary folder that
    // begin with the signature and that no one holds open, and the folders
    // that copies of the program which have ended left behind, whole.
    void DeleteTempFiles();

    int GetCur() const { return m_nCur; }
    int GetRedo() const { return m_nRedo; }
    int GetMaxCount() const { return m_nMaxCount; }
    INT_PTR GetCount() const { return m_cells.GetSize(); }
    const CUndoStackCell* GetCell(INT_PTR index) const { return m_cells[index]; }

private:
    // Undo and Redo: records the inverse of the step at the index, restores
    // the step and puts the inverse in its place.
    void ExchangeStep(int nIndex, bool bRedo);
    CUndoStackCell* MakeInverse(const CUndoStackCell& cell) const;
    // Destroys the steps [first, last) and removes them from the list.
    void DestroyRange(INT_PTR first, INT_PTR last);
    void DestroyAll();

    int m_nCur = -1;
    int m_nRedo = -1;
    int m_nMaxCount;
    CSkavoDoc* m_pDoc = nullptr;
    C3DObjComplex* m_pObjects = nullptr;
    IUndoHost* m_pHost = nullptr;
    std::unique_ptr<IUndoHost> m_pDocHost; // the document's host, made by Init(CSkavoDoc*)
    CTypedPtrArray<CPtrArray, CUndoStackCell*> m_cells;
};
