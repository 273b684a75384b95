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

// Advises a block of the C heap of at least ADVISED_BLOCK_BYTES for huge
// pages over every small page it touches, its first and last partly used
// ones included. A large block is a mapping of its own, and advising only
// part of it would split the mapping: realloc could then no longer move its
// pages when it grows, and would copy it instead.
void AdviseHeapBlock(void* block);

// A block of bytes from the C heap (give it back with free; realloc moves
// a large one by remapping its pages): blocks of at least
// ADVISED_BLOCK_BYTES are advised whole (AdviseHeapBlock). Null when no
// memory is left.
void* Allocate(size_t bytes);

} // namespace huge_pages
