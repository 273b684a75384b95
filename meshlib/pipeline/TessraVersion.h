// The version number GetDLLVersion reports.
#pragma once

#include "platform/core/Types.h"

// major x 100 + minor of a file version's most significant word (the high
// and low 16 bits): 1.0.x.x gives 100.
int VersionNumberOf(DWORD dwFileVersionMS);

// The number of the library's own file version.
int GetTessraVersionNumber();
