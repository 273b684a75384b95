/*
 * Resizes the raw storage behind the platform arrays with realloc. A count of zero or less frees
 * the block and yields null. A size that would overflow, or a failed allocation, throws a memory
 * exception. GrownCapacity picks the next capacity.
 */
#include "platform/core/Array.h"

#include "platform/core/Exceptions.h"
#include "platform/core/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace array_storage {

void* Reallocate(void* data, INT_PTR count, size_t elementSize) {
    if (count <= 0) {
        std::free(data);
        return nullptr;
    }
    // Refuses any count whose byte size would not fit in size_t, before multiplying.
    if (static_cast<std::uint64_t>(count) > SIZE_MAX / elementSize)
        AfxThrowMemoryException();
    void* moved = std::realloc(data, static_cast<size_t>(count) * elementSize);
    if (!moved)
        AfxThrowMemoryException();
    // Large arrays (a scan's vertices or facets) are filled page by page.
    huge_pages::Advise(moved, static_cast<size_t>(count) * elementSize);
    return moved;
}

INT_PTR GrownCapacity(INT_PTR size, INT_PTR capacity, INT_PTR growBy, INT_PTR needed) {
    if (capacity == 0)
        return std::max(needed, growBy);
    // With no set step, growth is an eighth of the size, held within 4 to 1024: size 100 gives 12,
    // so capacity 100 becomes max(needed, 112).
    if (growBy == 0)
        growBy = std::clamp<INT_PTR>(size / 8, 4, 1024);
    return std::max(needed, capacity + growBy);
}

} // namespace array_storage
