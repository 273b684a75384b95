// The firmware answer of a machine: its model name and version, as the text
// "V<version> <model>".
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <cstdint>

struct CFirmVersion {
    static constexpr int MODEL_SIZE = 256;
    // Model of a machine whose answer carries no name.
    static constexpr const char* DEFAULT_MODEL = "VEK-7";

    char szModel[MODEL_SIZE] = {};
    int nVersion = -1;

    CString Format() const;
};

// FIRMVERSIONPROC of the driver: fills the CFirmVersion whose address is user
// from "V<major>.<minor> <model>" (version major x 100 + minor),
// "V<version> <model>" or "V<version>" (model VEK-7). NULL text: nothing. A
// text holding a number no int holds, or a version beyond an int's range, is
// an answer that cannot be read: model VEK-7, version left as it was.
void ParseFirmVersion(const char* text, intptr_t user);

// The number "a, b, c, d" of a file version as a x 100 + b x 10 + c; 0 when
// the text does not hold four numbers or the result lies beyond an int's
// range.
int ParseDrvVersion(const char* fileVersion);
