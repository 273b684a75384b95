// The pool behind prefaulted::Allocate: regions mapped on huge page
// boundaries and advised for huge pages, a carving region and a spare one,
// and one background thread that makes pages present with
// MADV_POPULATE_WRITE. Only the background thread unmaps regions, between
// two of its own populating steps, so it never works on memory that is gone;
// a region given back while it is being populated stays mapped until that
// step ends.
#include "platform/core/PrefaultedBlocks.h"

#include "platform/core/HugePages.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace prefaulted {
namespace {

using huge_pages::HUGE_PAGE_BYTES;

constexpr size_t ALIGNMENT = 64;
// Below this a block comes from the C heap: too small to be worth a region's room.
constexpr size_t SMALL_BLOCK_BYTES = size_t{16} << 10;
constexpr size_t REGION_BYTES = size_t{32} << 20;
// Larger blocks are mapped on their own.
constexpr size_t CARVED_BLOCK_BYTES = size_t{4} << 20;
// How far ahead of the carving point the pages are made present.
constexpr size_t LEAD_BYTES = size_t{8} << 20;
// The background thread populates this much at a time, so that a request
// for the carving region's lead never waits long behind a large block.
constexpr size_t STEP_BYTES = HUGE_PAGE_BYTES;

struct Region {
    char* base = nullptr;
    size_t bytes = 0;
    size_t used = 0;      // carved from the start
    size_t populated = 0; // leading bytes the background thread made present or claimed
    // A large block: the bytes before this are those its caller fills at
    // once; after the rest, they are made present from here down to the
    // start, towards the caller filling them upwards.
    size_t atOnceEnd = 0;
    size_t live = 0;      // blocks not given back
    bool single = false;  // one large block
    bool retired = false; // no longer carved
};

// In front of each block; a null region marks a block of the C heap.
struct alignas(ALIGNMENT) Header {
    Region* region;
};
static_assert(sizeof(Header) == ALIGNMENT);

constexpr size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) & ~(to - 1);
}

// An anonymous mapping of `bytes` (a multiple of the huge page size) that
// starts on a huge page boundary and is advised for huge pages.
Region* MapRegion(size_t bytes) {
    const size_t span = bytes + HUGE_PAGE_BYTES;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t first = RoundUp(start, HUGE_PAGE_BYTES);
    if (first > start) {
        munmap(raw, first - start);
    }
    const size_t tail = start + span - (first + bytes);
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(first + bytes), tail);
    }
    auto* base = reinterpret_cast<char*>(first);
    madvise(base, bytes, MADV_HUGEPAGE);
    auto* region = new (std::nothrow) Region;
    if (region == nullptr) {
        munmap(base, bytes);
        return nullptr;
    }
    region->base = base;
    region->bytes = bytes;
    return region;
}

void UnmapRegion(Region* region) {
    munmap(region->base, region->bytes);
    delete region;
}

// Makes the pages present as if written, without writing: the contents stay.
// A kernel without the request leaves them to be faulted in on use.
void Populate(char* data, size_t bytes) {
    madvise(data, bytes, MADV_POPULATE_WRITE);
}

class CPool {
public:
    CPool() {
        std::thread([this] { Work(); }).detach();
    }

    void* Allocate(size_t bytes, size_t filledAtOnce) {
        if (bytes > SIZE_MAX - 2 * HUGE_PAGE_BYTES) {
            return nullptr;
        }
        const size_t total = RoundUp(bytes + sizeof(Header), ALIGNMENT);
        if (total < SMALL_BLOCK_BYTES) {
            return Place(std::aligned_alloc(ALIGNMENT, total), nullptr);
        }
        if (total > CARVED_BLOCK_BYTES) {
            return AllocateSingle(total, std::min(bytes, filledAtOnce));
        }
        std::lock_guard lock(m_mutex);
        if (m_pCurrent == nullptr || m_pCurrent->used + total > m_pCurrent->bytes) {
            Region* next = m_pSpare != nullptr ? m_pSpare : MapRegion(REGION_BYTES);
            if (next == nullptr) {
                return nullptr;
            }
            m_pSpare = nullptr;
            if (m_pCurrent != nullptr) {
                m_pCurrent->retired = true;
                if (m_pCurrent->live == 0) {
                    Release(m_pCurrent);
                }
            }
            m_pCurrent = next;
        }
        Region* region = m_pCurrent;
        char* at = region->base + region->used;
        region->used += total;
        ++region->live;
        if (m_pSpare == nullptr ||
            region->populated < std::min(region->bytes, region->used + LEAD_BYTES)) {
            Wake();
        }
        return Place(at, region);
    }

    void Free(void* block) {
        if (block == nullptr) {
            return;
        }
        Header* header = static_cast<Header*>(block) - 1;
        Region* region = header->region;
        if (region == nullptr) {
            std::free(header);
            return;
        }
        std::lock_guard lock(m_mutex);
        if (--region->live > 0) {
            return;
        }
        if (region->single || region->retired) {
            Release(region);
        } else {
            region->used = 0; // the carving region: carving starts again on its present pages
        }
    }

    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_bIdle; });
    }

private:
    static void* Place(void* at, Region* region) {
        if (at == nullptr) {
            return nullptr;
        }
        auto* header = static_cast<Header*>(at);
        header->region = region;
        return header + 1;
    }

    // The pages after the part the caller fills at once come first; that
    // part is then populated from its end down, so that the caller and the
    // background thread meet in the middle rather than fault the same pages.
    void* AllocateSingle(size_t total, size_t filledAtOnce) {
        Region* region = MapRegion(RoundUp(total, HUGE_PAGE_BYTES));
        if (region == nullptr) {
            return nullptr;
        }
        region->single = true;
        region->live = 1;
        region->used = total;
        region->atOnceEnd =
            std::min(region->bytes, RoundUp(sizeof(Header) + filledAtOnce, STEP_BYTES));
        region->populated = region->atOnceEnd;
        {
            std::lock_guard lock(m_mutex);
            m_singles.push_back(region);
            Wake();
        }
        return Place(region->base, region);
    }

    // A region without blocks: a carving one becomes the spare when there is
    // none (its pages are present already), any other is unmapped by the
    // background thread. Called with the mutex held.
    void Release(Region* region) {
        if (!region->single && m_pSpare == nullptr) {
            region->populated = std::max(region->populated, RoundUp(region->used, STEP_BYTES));
            region->populated = std::min(region->populated, region->bytes);
            region->used = 0;
            region->retired = false;
            m_pSpare = region;
            return;
        }
        m_unmap.push_back(region);
        Wake();
    }

    // Called with the mutex held.
    void Wake() {
        m_bIdle = false;
        m_wake.notify_one();
    }

    // The next step of the background thread, chosen with the mutex held:
    // regions to unmap first, then the carving region's lead, then large
    // blocks, then a spare region with its lead.
    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_unmap.empty()) {
                std::vector<Region*> regions;
                regions.swap(m_unmap);
                for (Region* region : regions) {
                    std::erase(m_singles, region);
                }
                lock.unlock();
                for (Region* region : regions) {
                    UnmapRegion(region);
                }
                lock.lock();
                continue;
            }
            Region* region = m_pCurrent;
            if (region == nullptr ||
                region->populated >= std::min(region->bytes, region->used + LEAD_BYTES)) {
                region = m_singles.empty() ? nullptr : m_singles.front();
            }
            if (region != nullptr) {
                char* at = nullptr;
                size_t bytes = 0;
                if (region->populated < region->bytes) {
                    at = region->base + region->populated;
                    bytes = std::min(STEP_BYTES, region->bytes - region->populated);
                    region->populated += bytes;
                } else {
                    bytes = std::min(STEP_BYTES, region->atOnceEnd);
                    region->atOnceEnd -= bytes;
                    at = region->base + region->atOnceEnd;
                }
                if (region->single && region->populated == region->bytes &&
                    region->atOnceEnd == 0) {
                    m_singles.pop_front();
                }
                lock.unlock();
                Populate(at, bytes);
                lock.lock();
                continue;
            }
            if (m_pCurrent != nullptr && m_pSpare == nullptr) {
                lock.unlock();
                Region* spare = MapRegion(REGION_BYTES);
                if (spare != nullptr) {
                    Populate(spare->base, LEAD_BYTES);
                    spare->populated = LEAD_BYTES;
                }
                lock.lock();
                if (spare == nullptr) {
                    WaitForWork(lock); // no memory: the next request tries again
                } else if (m_pSpare == nullptr) {
                    m_pSpare = spare;
                } else {
                    m_unmap.push_back(spare);
                }
                continue;
            }
            WaitForWork(lock);
        }
    }

    void WaitForWork(std::unique_lock<std::mutex>& lock) {
        m_bIdle = true;
        m_idle.notify_all();
        m_wake.wait(lock, [this] { return !m_bIdle; });
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_bIdle = false;
    Region* m_pCurrent = nullptr;
    Region* m_pSpare = nullptr;
    std::deque<Region*> m_singles; // large blocks not yet wholly present
    std::vector<Region*> m_unmap;
};

// Never destroyed: blocks may be given back by other objects' destructors
// at exit, and the background thread is left to end with the process.
CPool& Pool() {
    static CPool* pool = new CPool;
    return *pool;
}

} // namespace

void* Allocate(size_t bytes, size_t filledAtOnce) {
    return Pool().Allocate(bytes, filledAtOnce);
}

void Free(void* block) {
    Pool().Free(block);
}

void WaitIdle() {
    Pool().WaitIdle();
}

} // namespace prefaulted
