// String resources the scan model shows, with the English text used when the
// program's string tables are not available (tests, tools).
#pragma once

#include "platform/core/strings/String.h"

enum : UINT {
    IDS_SCANNING_TIME = 138,
    IDS_WORKING = 146,
    IDS_LOW_ON_MEMORY = 166,
    IDS_LINE_SEGMENT_SCAN = 156,
    IDS_POINT_SCAN = 157,
    IDS_ROTARY_SCAN = 158,
    IDS_PLANE_SCAN = 159,
    IDS_FILE_REQUIRED_NOT_FOUND = 170,
    IDS_UNIT_MM = 175,
    IDS_UNIT_INCH = 176,
    IDS_UNIT_DEG = 177,
    IDS_UNIT_SEC = 181,
    IDS_WIDTH_PITCH = 187,
    IDS_HEIGHT_PITCH = 188,
    IDS_WIDTH = 189,
    IDS_HEIGHT = 190,
    IDS_SCAN_SURFACE_ANGLE = 191,
    IDS_CIRCUMFERENTIAL_PITCH = 192,
    IDS_CIRCUMFERENTIAL = 193,
    IDS_Z_BOTTOM = 195,
};

// The text of a model string id: the resource when there is one, else English.
CString LoadModelString(UINT nID);
