// The folder of the driver library's own file, where its machine libraries
// and help files lie.
#pragma once

#include "platform/core/strings/String.h"

// The folder without a trailing separator; empty when it cannot be found.
CString GetModuleFolder();
