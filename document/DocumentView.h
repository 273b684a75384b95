// What the document needs of a view attached to it: the busy state around
// long operations, the drawing switch around edits and the update hints.
#pragma once

#include "platform/core/Document.h"
#include "platform/core/Types.h"

// Update hints the document sends (OnUpdate).
enum : LPARAM {
    HINT_RECREATE_ALL = 0,    // recreate and rebuild everything (after DeleteContents)
    HINT_REBUILD_DISPLAY = 1, // rebuild display buffers and bounds, refresh the Scan List
    HINT_PREPARE_VIEW = 3,
    HINT_REFRESH_SCAN_LIST = 6,
    HINT_ADD_OBJECTS_AND_SUBSCANS = 9,
    HINT_QUICK = 65536,                         // flag: redraw quickly
    HINT_ADD_ALL_OBJECTS = 7 | HINT_QUICK,      // 65543
    HINT_REMOVE_DELETED_ITEMS = 8 | HINT_QUICK, // 65544
};

// The base is virtual: a window view (CView) carries it as well, and the
// view's one OnUpdate serves both.
class IDocumentView : public virtual IDocumentViewBase {
public:
    // TRUE: busy cursor and the status text "Working..."; FALSE ends it.
    virtual void SetBusy(BOOL bBusy) = 0;
    // The view's drawing-enabled switch.
    virtual void SetReady(BOOL bReady) = 0;
};
