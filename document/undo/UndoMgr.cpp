/*
 * Keeps the steps in order: undo steps at 0 to m_nCur and, when m_nRedo is not -1, redo steps from
 * m_nRedo (m_nCur + 1) to the end. Each method that destroys steps does so through DestroyRange
 * and then moves both indices to match.
 */
#include "document/undo/UndoMgr.h"

#include "document/undo/UndoHost.h"
#include "model/objects/ObjComplex.h"

#include <algorithm>

CUndoMgr::CUndoMgr(int nMaxCount) : m_nMaxCount(nMaxCount) {}

CUndoMgr::~CUndoMgr() {
    Clear();
}

void CUndoMgr::Init(IUndoHost* pHost, C3DObjComplex* pObjects) {
    m_pHost = pHost;
    m_pObjects = pObjects;
}

void CUndoMgr::DestroyRange(INT_PTR first, INT_PTR last) {
    for (INT_PTR i = first; i < last; ++i) {
        delete m_cells[i];
    }
    m_cells.RemoveAt(first, last - first);
}

void CUndoMgr::DestroyAll() {
    DestroyRange(0, m_cells.GetSize());
    m_nCur = m_nRedo = -1;
}

void CUndoMgr::Clear() {
    DestroyAll();
    DeleteTempFiles();
}

void CUndoMgr::SetMaxCount(int nMax) {
    const int m = std::max(nMax, 0);
    m_nMaxCount = m;
    const INT_PTR count = m_cells.GetSize();
    if (count <= m) {
        return;
    }
    if (m_nCur < m && m_nRedo < m) {
        // The farthest redo steps go.
        DestroyRange(m, count);
    } else if (m_nRedo != -1) {
        // The m steps ending with the next redo step stay.
        DestroyRange(m_nRedo + 1, count);
        // Example: with 6 steps, m 3, m_nCur 3 and m_nRedo 4, step 5 and then steps 0 and 1 go;
        // old steps 2 to 4 become 0 to 2, so m_nRedo is 2 and m_nCur is 1.
        DestroyRange(0, m_nRedo - m + 1);
        m_nRedo = m > 0 ? m - 1 : -1;
        m_nCur = m > 0 ? m - 2 : -1;
    } else {
        // The m newest undo steps stay.
        DestroyRange(0, count - m);
        m_nCur = m - 1;
    }
}

int CUndoMgr::Push(CUndoStackCell* pCell) {
    DiscardRedo();
    // Saving comes before any index changes, so a throw leaves the list as DiscardRedo left it.
    SaveCell(pCell);
    ++m_nCur;
    m_cells.InsertAt(m_nCur, pCell);
    // With a maximum of 0 the new step is destroyed at once and -1 is returned.
    if (m_cells.GetSize() > std::max(m_nMaxCount, 0)) {
        DestroyRange(0, 1);
        --m_nCur;
    }
    return m_nCur;
}

void CUndoMgr::DiscardRedo() {
    if (m_nRedo != -1) {
        DestroyRange(m_nRedo, m_cells.GetSize());
        m_nRedo = -1;
    }
}

void CUndoMgr::DiscardLast() {
    if (m_nCur == -1 || m_nRedo != -1) {
        return;
    }
    DestroyRange(m_nCur, m_nCur + 1);
    --m_nCur;
}
