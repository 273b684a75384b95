// Freed heap memory kept for reuse. A software OpenGL renderer records each
// frame's drawing commands in blocks it takes from the C heap and frees once
// the frame is drawn; by default the heap hands such memory back to the
// system as soon as 128 KB lie free at its top, so the next frame faults
// every page in again (a million-line wire frame: about 40,000 faults).
#pragma once

#include <cstddef>

namespace heap_retention {

// Free memory at the top of the heap up to this size stays with the process.
constexpr size_t KEPT_FREE_BYTES = size_t{128} << 20;

// Blocks below this size come from the heap and are reused once freed; larger
// ones are mapped on their own and given back when freed.
constexpr size_t SEPARATELY_MAPPED_BYTES = size_t{32} << 20;

// Sets the process's heap to keep freed memory as above. Called by whatever
// starts drawing large frames; the first call sets it, later calls do
// nothing. A heap that does not take the settings (a checking allocator)
// stays as it is.
void KeepFreedHeapForReuse();

} // namespace heap_retention
