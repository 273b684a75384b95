// How many pixels the device contexts' drawing visited on this thread: the
// pixels walked along thin lines, filled, and rasterised into the masks of
// shapes and wide lines, drawn or not. Drawing keeps to the drawable part of
// a device context, so one drawing operation visits no more pixels than
// that part holds (and a line no more than it crosses there), however far
// its coordinates reach; benchmarks and tests read the count to hold the
// views to it.
#pragma once

#include <cstdint>

namespace ui {

uint64_t RasterWorkOnThisThread();

} // namespace ui
