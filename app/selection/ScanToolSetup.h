// The scan-area tool a rescan of a given kind works with: the tool is kept
// when it is already of the kind, else made anew and given the scan-mode
// records it needs; a tool that refuses its record is not kept. The camera
// turn and fit of the plane kinds are the view's.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <memory>
#include <vector>

class C3DObjComplex;
class CSelect;
class IGLViewDevice;

// Tool kinds of the rescans (the view's tool kind).
enum ScanToolKind : int {
    SCAN_TOOL_PICK = 0,        // pick tool, two vertices (family VEK)
    SCAN_TOOL_POINT = 2,       // point scan
    SCAN_TOOL_ROTARY = 3,      // rotary rescan
    SCAN_TOOL_PLANAR = 4,      // plane rescan
    SCAN_TOOL_LINE_ROTARY = 5, // rotary line scan
    SCAN_TOOL_LINE_PLANAR = 6, // plane line scan
};

// TRUE when a tool of the kind has the geometry to pick areas in the mode
// (its first 80 bytes): the rotary tools need a rotary first axis, the plane
// tools a turntable turning about Y; the pick and point tools take any mode.
BOOL ScanToolTakesMode(int nKind, const tagSCANMODEINFO& mode);

// TRUE when the point tool can pick a point on some object of the container:
// the mode of the object's kind converts its points to the scanner's steps.
BOOL PointToolHasGeometry(C3DObjComplex* objects, const std::vector<tagSCANMODEINFO>& modes);

// Makes or keeps in tool the scan-area tool of kind 2 to 6 for the mode
// (modes holds every mode's record of the driver; the point tool takes them
// all, the others the one of the mode). The point and line tools show their
// cursor; the plane tools are switched on. FALSE, with tool emptied, when
// the tool refuses the record or the mode is outside the records.
BOOL PrepareScanTool(std::unique_ptr<CSelect>& tool, int nKind, IGLViewDevice* device,
                     C3DObjComplex* objects, const std::vector<tagSCANMODEINFO>& modes, int nMode);
