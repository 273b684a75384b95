// The enabling rules of the main window's command table.
#include "app/shell/CommandTable.h"

#include "app/shell/MainFrameIds.h"
#include "platform/ui/frames/FrameMessages.h"

#include <algorithm>
#include <iterator>

namespace {

using Rule = BOOL (*)(const CCommandState&);

// An inclusive id range and its rule; a single command has nFirst equal to nLast. For example,
// {ID_VIEW_POINT_CLOUD, ID_VIEW_RENDERING} covers 32820 to 32823, so wire frame and hide lines
// share that rule.
struct CommandRule {
    UINT nFirst; // a range of ids shares one rule
    UINT nLast;
    Rule rule;
};

BOOL NotScanning(const CCommandState& s) {
    return !s.bScanning;
}
BOOL DataNotScanning(const CCommandState& s) {
    return s.bHasData && !s.bScanning;
}
BOOL Data(const CCommandState& s) {
    return s.bHasData;
}
BOOL DataNoMeshNotScanning(const CCommandState& s) {
    return s.bHasData && !s.bPolyMeshMode && !s.bScanning;
}
BOOL ObjectsNotScanning(const CCommandState& s) {
    return s.bHasObjects && !s.bScanning;
}
BOOL ObjectsNoMeshNotScanning(const CCommandState& s) {
    return s.bHasObjects && !s.bPolyMeshMode && !s.bScanning;
}
BOOL LinesNoMeshNotScanning(const CCommandState& s) {
    return s.bHasLineObject && !s.bPolyMeshMode && !s.bScanning;
}
// In area mode Undo stays enabled even when the undo manager has no step; it is never enabled
// while a scan runs.
BOOL Undo(const CCommandState& s) {
    return !s.bScanning && (s.bAreaMode || s.bCanUndo);
}
BOOL Redo(const CCommandState& s) {
    return !s.bScanning && s.bCanRedo;
}
// Looks only at P, so Delete Polygon Mesh stays enabled during a scan, unlike most rules.
BOOL HasMesh(const CCommandState& s) {
    return s.bHasPolyMesh;
}
// The camera presets ignore scanning and are disabled while a plane scan-area tool is in use.
BOOL CameraPreset(const CCommandState& s) {
    return s.bHasData && !s.bPlaneAreaTool;
}
BOOL ShowMesh(const CCommandState& s) {
    return s.bHasData && s.bHasPolyMesh && !s.bScanning;
}

// Searched front to back, and the first range that contains the id decides. A range relies on its
// ids being contiguous in the enum, so a new id numbered inside a range takes that range's rule.
constexpr CommandRule kRules[] = {
    {ID_FILE_NEW, ID_FILE_NEW, NotScanning},
    {ID_FILE_OPEN, ID_FILE_OPEN, NotScanning},
    {ID_FILE_SAVE, ID_FILE_SAVE, NotScanning},
    {ID_RUN_MESH_TAILOR, ID_RUN_MESH_TAILOR, DataNotScanning},
    {ID_RUN_FRAVEN_PLAYER, ID_RUN_FRAVEN_PLAYER, DataNotScanning},
    {ID_RUN_RELIEF_CARVER, ID_RUN_RELIEF_CARVER, DataNoMeshNotScanning},
    {ID_FILE_SCAN, ID_FILE_SCAN, NotScanning},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, Undo},
    {ID_EDIT_REDO, ID_EDIT_REDO, Redo},
    {ID_CREATE_POLYMESH, ID_CREATE_POLYMESH, ObjectsNotScanning},
    {ID_DELETE_POLYMESH, ID_DELETE_POLYMESH, HasMesh},
    {ID_REMOVE_NOISE, ID_REMOVE_NOISE, ObjectsNoMeshNotScanning},
    {ID_INVERT, ID_INVERT, ObjectsNotScanning},
    {ID_MIRROR, ID_MIRROR, ObjectsNotScanning},
    {ID_DELETE_ABNORMAL_FACES, ID_DELETE_ABNORMAL_FACES, ObjectsNoMeshNotScanning},
    {ID_VIEW_TOP, ID_VIEW_TOP, CameraPreset},
    {ID_VIEW_FRONT, ID_VIEW_FRONT, CameraPreset},
    {ID_FIT_TO_SCREEN, ID_FIT_TO_SCREEN, Data},
    {ID_VIEW_COORDINATES, ID_VIEW_COORDINATES, DataNotScanning},
    {ID_VIEW_EDGES, ID_VIEW_EDGES, DataNotScanning},
    {ID_VIEW_POINT_CLOUD, ID_VIEW_RENDERING, DataNotScanning},
    {ID_VIEW_SCAN_DATA, ID_VIEW_SCAN_DATA, ObjectsNotScanning},
    {ID_VIEW_POLYMESH, ID_VIEW_POLYMESH, ShowMesh},
    {ID_SELECT_RECT, ID_SELECT_POLYGON, DataNotScanning},
    {ID_ROTATE_VIEW, ID_ZOOM_VIEW, Data},
    {ID_RESCAN, ID_RESCAN, DataNotScanning},
    {ID_RESCAN_FIRST, ID_RESCAN_LAST, DataNotScanning},
    {ID_EXPORT_FIRST, ID_EXPORT_LAST, DataNotScanning},
    {ID_EXPORT_POLYLINE, ID_EXPORT_POLYLINE, LinesNoMeshNotScanning},
    {ID_EXPORT_IGES_CURVES, ID_EXPORT_IGES_CURVES, LinesNoMeshNotScanning},
    {ID_EXPORT_XVL, ID_EXPORT_XVL, DataNotScanning},
};

// A linear scan of the table; null when no range contains nID.
const CommandRule* FindRule(UINT nID) {
    const auto* found = std::find_if(std::begin(kRules), std::end(kRules), [nID](const auto& r) {
        return nID >= r.nFirst && nID <= r.nLast;
    });
    return found != std::end(kRules) ? found : nullptr;
}

} // namespace

BOOL HasCommandRule(UINT nID) {
    return FindRule(nID) != nullptr;
}

// A command without a rule counts as enabled, so the table never disables a command it does not
// list.
BOOL IsCommandEnabled(UINT nID, const CCommandState& state) {
    const CommandRule* rule = FindRule(nID);
    return rule == nullptr || rule->rule(state) ? TRUE : FALSE;
}
