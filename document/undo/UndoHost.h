// What the undo manager needs of the document it serves: view updates, the
// polygon-mesh mode switch and the Triangle preference. The document provides
// it (CUndoMgr::Init); tests provide their own.
#pragma once

#include "platform/core/Types.h"

class IUndoHost {
public:
    virtual ~IUndoHost() = default;
    // Updates every view of the document with the hint.
    virtual void UpdateUndoViews(LPARAM lHint) = 0;
    // Switches the document's polygon-mesh mode.
    virtual void SetUndoPolyMeshMode(BOOL bOn) = 0;
    // The Triangle preference: meshes split quadrilaterals into triangles.
    virtual BOOL GetUndoTriangleMesh() const = 0;
};
