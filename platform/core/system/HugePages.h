// Large blocks backed by huge pages where the system offers them on request.
// Filling a large fresh block touches one page after another, and every first
// touch of a small page is a fault; on virtual machines each costs tens of
// microseconds. A huge page takes one fault for 2 MB.
#pragma once

#include <cstddef>

namespace huge_pages {

// The size of a huge page.
constexpr size_t HUGE_PAGE_BYTES = size_t{2} << 20;

// Blocks from this size on are advised; smaller ones hold too few whole
// huge pages to matter.
constexpr size_t ADVISED_BLOCK_BYTES = size_t{4} << 20;

// Asks the system to back the whole huge pages inside [data, data + bytes)
// with huge pages when the block is at least ADVISED_BLOCK_BYTES long. The
// contents and the block itself stay as they are; a refusal changes nothing.
void Advise(void* data, size_t bytes);

// Makes the pages of [data, data + bytes) present and writable now, as a
// first write to each would, without changing what they hold. Threads that
// populate parts of a large fresh block at once have its pages cleared by
// the system side by side, instead of one after another on the thread that
// writes the block first. False where the system cannot (nothing changes:
// the pages come on first touch as before).
bool Populate(void* data, size_t bytes);

// A block of bytes from the C heap (give it back with free; realloc may move
// it): blocks of at least ADVISED_BLOCK_BYTES start on a huge page boundary
// and are advised whole, so that no part of them is left to small pages.
// Null when no memory is left.
void* Allocate(size_t bytes);

} // namespace huge_pages
