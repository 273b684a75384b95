// Progress of Invert and Mirror: the reflected vertices counted onto the
// cancellable "Working..." display, and the number of vertices an object's
// reflection walks through.
#pragma once

#include "model/Progress.h"

class C3DObject;

class CReflectionProgress {
public:
    // Begins the display over total vertices; without a display nothing is
    // shown and nothing cancels.
    explicit CReflectionProgress(int total);
    CReflectionProgress(const CReflectionProgress&) = delete;
    CReflectionProgress& operator=(const CReflectionProgress&) = delete;

    // count more vertices reflected; FALSE when the user asked to cancel.
    BOOL Advance(INT_PTR count);

private:
    CProgress m_progress;
    BOOL m_bShown = FALSE;
    int m_nDone = 0;
};

// Advances a progress that may be null (then TRUE).
BOOL AdvanceReflection(CReflectionProgress* pProgress, INT_PTR count);

// The vertices Invert or Mirror walks through in the object: its grid rows
// and, for a surface, its border rows and every sub-scan.
int CountReflectedVertices(const C3DObject& object);
