// Ids of the program's own texts used by the application shell and its
// dialogs (string tables in resources/Skavo/strings).
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

enum : UINT {
    IDS_RESOURCE_SIGNATURE = 108, // "Skavo Resource #0": marks a language pack of the program
    IDS_UNABLE_TO_COMMUNICATE = 133,
    IDS_NOT_AVAILABLE = 134,
    IDS_UNKNOWN = 136,
    IDS_CANNOT_COMMUNICATE = 147,
    IDS_REQUIRE_RELIEF_CARVER = 161,
    IDS_REQUIRE_MESH_TAILOR = 162,
    IDS_NOT_FOUND = 167,
    IDS_METHOD_SOFTWARE = 171,
    IDS_METHOD_OPENGL = 172,
    IDS_UNIT_MM = 175,
    IDS_UNIT_INCH = 176,
    IDS_SCANNER_BUSY = 205,
    IDS_WAV_FILTER = 302,
    IDS_OPEN_FILTER = 308,
    IDS_SOUND_CANNOT_PLAY = 330, // "The sound file cannot be played:\n%1"
    IDS_HELP_CANNOT_OPEN = 331,  // "The help file cannot be opened:\n%1"
};

// The text of the id in the current resource module and language (empty when
// there is none).
CString LoadAppString(UINT nID);
