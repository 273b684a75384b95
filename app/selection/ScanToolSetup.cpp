// Making the scan-area tool of a rescan kind.
#include "app/selection/ScanToolSetup.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "app/selection/SelectLinePlanar.h"
#include "app/selection/SelectLineRotary.h"
#include "app/selection/SelectPoint.h"
#include "model/objects/ObjComplex.h"

#include <cassert>
#include <typeinfo>

namespace {

// Keeps the tool when it is exactly a Tool; else a new one from make() that
// setUp() must accept. Then show() runs on the tool kept or made.
template <typename Tool, typename Make, typename SetUp, typename Show>
BOOL KeepOrMake(std::unique_ptr<CSelect>& tool, Make make, SetUp setUp, Show show) {
    // typeid compares the dynamic type exactly, so a tool of a class derived from Tool is replaced
    // as well.
    if (tool == nullptr || typeid(*tool) != typeid(Tool)) {
        std::unique_ptr<Tool> made(make());
        // On refusal, made is deleted as it leaves scope and the old tool, of another kind, is
        // dropped too, so tool ends empty.
        if (!setUp(*made)) {
            tool.reset();
            return FALSE;
        }
        // A kept tool skips make and setUp: it is not given the record again, and only show() runs
        // on it.
        tool = std::move(made);
    }
    // Either the typeid test or the move just above makes *tool exactly a Tool at this point.
    show(static_cast<Tool&>(*tool));
    return TRUE;
}

} // namespace

BOOL ScanToolTakesMode(int nKind, const tagSCANMODEINFO& mode) {
    switch (nKind) {
    case SCAN_TOOL_ROTARY:
    case SCAN_TOOL_LINE_ROTARY:
        return HasRotaryGeometry(mode);
    case SCAN_TOOL_PLANAR:
    case SCAN_TOOL_LINE_PLANAR:
        return HasPlaneGeometry(mode);
    // The pick and point kinds, and any other number, take every mode.
    default:
        return TRUE;
    }
}

BOOL PointToolHasGeometry(C3DObjComplex* objects, const std::vector<tagSCANMODEINFO>& modes) {
    if (objects == nullptr) {
        return FALSE;
    }
    for (INT_PTR i = 0; i < objects->GetSize(); ++i) {
        // One object whose kind has a usable mode is enough; the search stops there.
        if (PointModeOfObject(*objects->GetAt(i), modes) >= 0) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL PrepareScanTool(std::unique_ptr<CSelect>& tool, int nKind, IGLViewDevice* device,
                     C3DObjComplex* objects, const std::vector<tagSCANMODEINFO>& modes, int nMode) {
    // Checked before the index below; an out-of-range mode also drops any tool already held.
    if (nMode < 0 || nMode >= static_cast<int>(modes.size())) {
        tool.reset();
        return FALSE;
    }
    // The lambdas capture record, modes, device and objects by reference; KeepOrMake runs them all
    // before it returns, so these references do not outlive the call.
    const tagSCANMODEINFO* record = &modes[static_cast<size_t>(nMode)];
    switch (nKind) {
    case SCAN_TOOL_POINT:
        return KeepOrMake<CSelectPoint>(
            tool, [&] { return new CSelectPoint(device, objects); },
            [&](CSelectPoint& t) {
                // The point tool takes every record, not only the record of nMode.
                return t.SetScanModes(modes.data(), static_cast<int>(modes.size()));
            },
            [](CSelectPoint& t) { t.ShowCursor(TRUE); });
    case SCAN_TOOL_ROTARY:
        return KeepOrMake<CSelectRotary>(
            tool, [&] { return new CSelectRotary(device); },
            [&](CSelectRotary& t) { return t.SetModeRecord(record); },
            [&](CSelectRotary& t) { t.SetObjectRotation(ObjectRotationOf(objects)); });
    case SCAN_TOOL_LINE_ROTARY:
        return KeepOrMake<CSelectLineRotary>(
            tool, [&] { return new CSelectLineRotary(device, objects); },
            [&](CSelectLineRotary& t) { return t.SetModeRecord(record); },
            [&](CSelectLineRotary& t) {
                // The object rotation is set on a kept tool too, so the container's current
                // rotation reaches it on each call.
                t.SetObjectRotation(ObjectRotationOf(objects));
                t.ShowCursor(TRUE);
            });
    case SCAN_TOOL_PLANAR:
        return KeepOrMake<CSelectPlanar>(
            tool, [&] { return new CSelectPlanar(device); },
            [&](CSelectPlanar& t) { return t.SetModeRecord(record); },
            [](CSelectPlanar& t) { t.SetOption(TRUE); });
    case SCAN_TOOL_LINE_PLANAR:
        return KeepOrMake<CSelectLinePlanar>(
            tool, [&] { return new CSelectLinePlanar(device, objects); },
            [&](CSelectLinePlanar& t) { return t.SetModeRecord(record); },
            [](CSelectLinePlanar& t) { t.SetOption(TRUE); });
    default:
        // In builds without assertions this returns FALSE and leaves tool as it was, as for
        // SCAN_TOOL_PICK.
        assert(!"not a scan-area tool kind");
        return FALSE;
    }
}
