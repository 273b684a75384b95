// Blocks whose pages are made present ahead of their use. Where first touches
// of fresh memory are slow (each page a fault, tens of microseconds apiece on
// virtual machines), a thread that fills a large array a little at a time
// (a scan's display, line by line) spends most of its time in faults. Blocks
// from here are carved from large regions backed by huge pages, and a
// background thread makes each region's pages present (without writing to
// them) ahead of the carving point, and those of a large block of its own
// beyond the part its caller fills at once, so the thread that uses them
// finds them present. Making pages present never changes what a block holds,
// and nothing of the pool's is kept in a large block's pages: its caller is
// the first to write to them.
#pragma once

#include <cstddef>

namespace prefaulted {

// Blocks from this size on are large: each is mapped on its own, starts on a
// huge page boundary and carries nothing of the pool's in its pages.
constexpr size_t LARGE_BLOCK_BYTES = size_t{4} << 20;

// A block of at least `bytes` bytes, aligned to 64 bytes, its contents
// undefined; give it back with Free. Small blocks come from the C heap.
// The caller fills the first `filledAtOnce` bytes right away (a block made
// whole) and the rest later (a block that fills a little at a time): a large
// block's pages are made present in the background only after those.
// Null when no memory is left.
void* Allocate(size_t bytes, size_t filledAtOnce);

// As Allocate, once this module's pool runs (a block of Allocate made it);
// before that null, and no pool (nor its background thread) is made. For
// storage that may live in a library the program unloads.
void* AllocateIfRunning(size_t bytes, size_t filledAtOnce);

// Gives back a block of Allocate; null is ignored.
void Free(void* block);

// The bytes asked for a large block of Allocate (or left by ShrinkLarge);
// 0 for any other pointer, null and memory of the C heap included.
size_t LargeBlockBytes(const void* block);

// Shortens a large block to `bytes` (no more than it has): the whole huge
// pages after them are given back; its address and first `bytes` stay.
void ShrinkLarge(void* block, size_t bytes);

// Waits until the background thread has nothing left to do (its regions
// ahead are present and the blocks given back are released). For tests.
void WaitIdle();

} // namespace prefaulted
