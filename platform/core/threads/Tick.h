// Millisecond clock and sleeping.
#pragma once

#include "platform/core/Types.h"

// Milliseconds since an arbitrary start, from a monotonic clock; wraps around
// after 2^32 ms like its model, so callers compare differences, not values.
DWORD GetTickCount();

// Suspends the calling thread for at least the given number of milliseconds.
void Sleep(DWORD dwMilliseconds);
