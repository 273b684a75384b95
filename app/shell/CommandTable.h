// The commands of the main window and when each is enabled. The rules depend
// only on a few facts about the document, the view and the program, gathered
// by the caller into a CCommandState; every update handler of the menu bar,
// toolbars and accelerators asks IsCommandEnabled, so that each rule is
// written once. Check marks follow modes of the view and stay with the
// handlers.
#pragma once

#include "platform/core/Types.h"

// Command ids of the main window's menu bar, toolbars and accelerators (the
// framework's file commands are in the layer's FrameMessages.h, Scan, Rescan
// and the Export pop-up in MainFrameIds.h beside this file).
enum : UINT {
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_RUN_MESH_TAILOR = 32787,
    ID_RUN_FRAVEN_PLAYER = 32785,
    ID_RUN_RELIEF_CARVER = 32786,
    ID_CREATE_POLYMESH = 32876,
    ID_DELETE_POLYMESH = 32878,
    ID_REMOVE_NOISE = 32810,
    ID_INVERT = 32788,
    ID_MIRROR = 32789,
    ID_DELETE_ABNORMAL_FACES = 32778,
    ID_VIEW_TOP = 32815,
    ID_VIEW_FRONT = 32816,
    ID_FIT_TO_SCREEN = 32855,
    ID_VIEW_COORDINATES = 32793,
    ID_VIEW_EDGES = 32781,
    ID_VIEW_POINT_CLOUD = 32820,
    ID_VIEW_WIRE_FRAME = 32821,
    ID_VIEW_HIDE_LINES = 32822,
    ID_VIEW_RENDERING = 32823,
    ID_VIEW_SCAN_DATA = 32874,
    ID_VIEW_POLYMESH = 32875,
    ID_VIEW_SCAN_LIST = 32782,
    ID_VIEW_OPTIONS = 32814,
    ID_SELECT_RECT = 32796,
    ID_SELECT_ELLIPSE = 32797,
    ID_SELECT_POLYGON = 32798,
    ID_ROTATE_VIEW = 32790,
    ID_MOVE_VIEW = 32791,
    ID_ZOOM_VIEW = 32792,
    ID_EXPORT_FIRST = 33001,
    ID_EXPORT_LAST = 33004,
    ID_EXPORT_IGES_CURVES = 33005,
    ID_EXPORT_XVL = 33008,
    ID_APPLY_VISIBILITY = 32784, // sent by the Scan List
    ID_CANCEL_AREA_MODE = 32799, // sent by the view
    ID_UNIT_CHANGED = 32934,     // sent by Preferences
};

// What the rules of the command table look at.
struct CCommandState {
    BOOL bHasData = FALSE;       // D: objects or a polygon mesh
    BOOL bHasObjects = FALSE;    // O: at least one top-level scan object
    BOOL bPolyMeshMode = FALSE;  // M: the document shows the polygon mesh
    BOOL bHasPolyMesh = FALSE;   // P: the document holds a polygon mesh
    BOOL bHasLineObject = FALSE; // L: a visible line-segment scan exists
    BOOL bScanning = FALSE;      // S: a scan runs
    BOOL bAreaMode = FALSE;      // A: the view picks scan areas
    BOOL bCanUndo = FALSE;       // the undo manager has a step to undo
    BOOL bCanRedo = FALSE;       // and one to redo
    BOOL bPlaneAreaTool = FALSE; // an enabled plane scan-area tool is in use
};

// Whether the command table has an enabling rule for the command (the
// framework's own rules, print and the recent files, are not in it).
BOOL HasCommandRule(UINT nID);
// The command's rule applied to the state; TRUE for a command without one.
BOOL IsCommandEnabled(UINT nID, const CCommandState& state);
