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

// Makes the pages of [data, data + bytes) present as if written, their
// contents unchanged: a word every small page gets an atomic add of zero,
// which takes the write fault and keeps the value even while the block's
// owner writes the same word. (MADV_POPULATE_WRITE does the same in one
// call, but holds the address space's lock throughout: every mmap, munmap,
// mremap or heap growth of the program's other threads then waits,
// milliseconds per huge page where first touches are slow. A fault holds
// its locks for that fault only.) A huge page is present after its first
// touch; the other touches find it so. Threads that populate parts of a
// large fresh block at once have its pages cleared side by side.
void Populate(void* data, size_t bytes);

// A block of bytes from the C heap (give it back with free; realloc may move
// it): blocks of at least ADVISED_BLOCK_BYTES start on a huge page boundary
// and are advised whole, so that no part of them is left to small pages.
// Null when no memory is left.
void* Allocate(size_t bytes);

} // namespace huge_pages
