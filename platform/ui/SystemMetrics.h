// Sizes of the screen the program's windows open on.
#pragma once

#include "platform/core/Types.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The width or height of the primary screen in pixels; 0 for another index or
// without a screen.
int GetSystemMetrics(int index);
