// Progress of Invert and Mirror, counted in reflected vertices.
#include "model/edit/ReflectionProgress.h"

#include "model/objects/RectObject.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

// When Begin brings up no display, m_bShown stays FALSE, so Advance never asks to cancel.
CReflectionProgress::CReflectionProgress(int total) {
    const CString text = LoadStringResource(IDS_WORKING);
    m_bShown = m_progress.Begin(text.GetString(), 0, 100, 1, total, TRUE);
}

BOOL CReflectionProgress::Advance(INT_PTR count) {
    // SetPos is given the running total: rows of 100 and then 50 vertices move it to 100, then
    // 150.
    m_nDone += static_cast<int>(count);
    return !m_bShown || m_progress.SetPos(m_nDone);
}

BOOL AdvanceReflection(CReflectionProgress* pProgress, INT_PTR count) {
    return pProgress == nullptr || pProgress->Advance(count);
}

int CountReflectedVertices(const C3DObject& object) {
    INT_PTR count = 0;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        count += object.m_grid.GetAt(r)->GetSize();
    }
    // Only a surface adds its border rows and sub-scans, as its Invert and Mirror walk them, so
    // the count matches what the reflection reports.
    if (const auto* surface = dynamic_cast<const C3DRectObject*>(&object)) {
        for (const CVertexArray& row : surface->m_borderRows) {
            count += row.GetSize();
        }
        for (const C3DRectObject* child : surface->m_subScans) {
            count += CountReflectedVertices(*child);
        }
    }
    return static_cast<int>(count);
}
