// String resources of the driver libraries' messages and unit labels that
// the framework and the families share (each library carries the texts).
#pragma once

#include "platform/core/Types.h"

constexpr UINT IDS_UNIT_MM = 102;   // "mm"
constexpr UINT IDS_UNIT_INCH = 103; // "inch"
constexpr UINT IDS_CANNOT_COMMUNICATE = 147;
constexpr UINT IDS_MACHINE_BUSY = 150;
