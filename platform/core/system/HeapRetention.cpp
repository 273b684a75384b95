#include "platform/core/system/HeapRetention.h"

#include <malloc.h>

#include <mutex>

namespace heap_retention {

void KeepFreedHeapForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Fixing the trim threshold also fixes the size from which blocks are
        // mapped on their own (it no longer follows the largest block freed),
        // so both are set.
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(KEPT_FREE_BYTES));
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(SEPARATELY_MAPPED_BYTES));
    });
}

} // namespace heap_retention
