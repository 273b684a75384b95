// The cursor over the identify handles of the family-VEK set-area views: a
// double-click on such a handle sends the machine's sensor to its point.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

// The library's cursor resource of the identify handles.
constexpr UINT IDC_VEK_IDENTIFY = 27008;

// The identify cursor of the current resource module; the standard hand when
// the module lacks it.
HCURSOR LoadIdentifyCursor();
