// Which driver scan mode a rescan uses: the first mode whose record fits the
// rescan's type.
#pragma once

#include "contracts/driver/DrvRecords.h"

class IScanDriverIf;

// Types of scan mode a rescan looks for.
enum RescanModeType : int {
    RESCAN_MODE_AREA = 0,   // area scan on rectangular axes, no turntable
    RESCAN_MODE_LINE = 1,   // line scan on rectangular axes, no turntable
    RESCAN_MODE_POINT = 2,  // point scan on rectangular axes, no turntable
    RESCAN_MODE_ROTARY = 3, // area scan with a rotary axis, no turntable
    RESCAN_MODE_PLANAR = 4, // area scan with a rectangular axis on a turntable
};

// TRUE when the record (its first 80 bytes) fits the type; FALSE for any
// other type.
bool ScanModeFitsType(const tagSCANMODEINFO& mode, int type);

// Index of the first of the driver's modes that fits the type, or -1.
int FindScanModeOfType(IScanDriverIf& driver, int type);
