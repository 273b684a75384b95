// Messages of the scan-data stream readers, with the English text used when
// the program's string tables are not available (tests, tools).
#pragma once

#include "platform/core/strings/String.h"

enum : UINT {
    IDS_OLD_VERSION_FILE = 165,   // an old-format file loses its colours
    IDS_NO_SCAN_DATA = 180,       // a polygon-mesh stream cannot be imported
    IDS_FILE_ENDED_EARLY = 260,   // a cut-off stream opened with its whole rows
    IDS_FILE_ENDED_IN_LINE = 261, // likewise, its unfinished last line left out
    IDS_FILE_HAS_NO_LINES = 262,  // a stream without one whole scan line
};

// The text of a stream message id: the resource when there is one, else English.
CString LoadStreamString(UINT nID);
