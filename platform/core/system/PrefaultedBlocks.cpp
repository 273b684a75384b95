// The pool behind prefaulted::Allocate: regions mapped on huge page
// boundaries and advised for huge pages, a carving region and a spare one,
// and one background thread that makes pages present (huge_pages::Populate).
// Only the background thread unmaps regions, between two of its own
// populating steps, so it never works on memory that is gone;
// a region given back while it is being populated stays mapped until that
// step ends. Small and carved blocks carry their region in a header in front
// of them; a large block is a region of its own, found by its address in a
// table, so that nothing writes to its pages before its caller does (a first
// touch of a huge page costs milliseconds on virtual machines), and its first
// page is one made present ahead and kept in stock, moved in by mremap.
#include "platform/core/system/PrefaultedBlocks.h"

#include "platform/core/system/HugePages.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

namespace prefaulted {
namespace {

using huge_pages::HUGE_PAGE_BYTES;

constexpr size_t ALIGNMENT = 64;
// Below this a block comes from the C heap: too small to be worth a region's room.
constexpr size_t SMALL_BLOCK_BYTES = size_t{16} << 10;
constexpr size_t REGION_BYTES = size_t{32} << 20;
// How far ahead of the carving point the pages are made present.
constexpr size_t LEAD_BYTES = size_t{8} << 20;
// Present huge pages kept for the first pages of new large blocks.
constexpr size_t STOCK_PAGES = 2;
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

// In front of each small or carved block; a null region marks a block of
// the C heap.
struct alignas(ALIGNMENT) Header {
    Region* region;
};
static_assert(sizeof(Header) == ALIGNMENT);

constexpr size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) & ~(to - 1);
}

// A range of addresses to unmap.
struct Range {
    char* at = nullptr;
    size_t bytes = 0;
};

// The parts of a mapping before and after its aligned middle.
struct Margins {
    Range head, tail;
};

void Unmap(const Range& range) {
    if (range.bytes > 0) {
        munmap(range.at, range.bytes);
    }
}

// An anonymous mapping of `bytes` (a multiple of the huge page size) that
// starts on a huge page boundary and is advised for huge pages; null when
// no memory is left. It is mapped with a huge page to spare: the margins
// around it are left mapped (untouched, they take no memory) for the caller
// to unmap, since unmapping takes the address space's lock, which waits for
// page faults under way: a thread that must not wait leaves them to the
// background thread.
char* MapAligned(size_t bytes, Margins& margins) {
    const size_t span = bytes + HUGE_PAGE_BYTES;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    auto* start = static_cast<char*>(raw);
    auto* base =
        reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(raw), HUGE_PAGE_BYTES));
    margins.head = {start, static_cast<size_t>(base - start)};
    margins.tail = {base + bytes, static_cast<size_t>(start + span - (base + bytes))};
    madvise(base, bytes, MADV_HUGEPAGE);
    return base;
}

// A region over a mapping of MapAligned.
Region* MapRegion(size_t bytes, Margins& margins) {
    char* base = MapAligned(bytes, margins);
    if (base == nullptr) {
        return nullptr;
    }
    auto* region = new (std::nothrow) Region;
    if (region == nullptr) {
        munmap(base, bytes);
        Unmap(margins.head);
        Unmap(margins.tail);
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

// On the background thread: a fresh mapping's margins unmapped and its
// first `present` bytes made present.
void MakeReady(char* base, const Margins& margins, size_t present) {
    Unmap(margins.head);
    Unmap(margins.tail);
    huge_pages::Populate(base, present);
}

class CPool {
public:
    CPool() {
        m_stock.reserve(STOCK_PAGES); // the background thread never reallocates it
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
        if (bytes >= LARGE_BLOCK_BYTES) {
            return AllocateSingle(bytes, std::min(bytes, filledAtOnce));
        }
        std::lock_guard lock(m_mutex);
        if (m_pCurrent == nullptr || m_pCurrent->used + total > m_pCurrent->bytes) {
            Region* next = m_pSpare;
            if (next == nullptr) {
                Margins margins;
                next = MapRegion(REGION_BYTES, margins);
                if (next == nullptr) {
                    return nullptr;
                }
                DeferUnmap(margins);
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
        if (MayBeSingle(block)) {
            std::lock_guard lock(m_mutex);
            const auto single = m_singleBlocks.find(block);
            if (single != m_singleBlocks.end()) {
                Region* region = single->second;
                m_singleBlocks.erase(single);
                Release(region);
                return;
            }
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

    size_t LargeBlockBytes(const void* block) {
        if (!MayBeSingle(block)) {
            return 0;
        }
        std::lock_guard lock(m_mutex);
        const auto single = m_singleBlocks.find(block);
        return single == m_singleBlocks.end() ? 0 : single->second->used;
    }

    // The pages past the new end are left out of the populating at once and
    // unmapped by the background thread (it may be populating them now).
    // Out of memory for that note, the block stays whole.
    void ShrinkLarge(void* block, size_t bytes) {
        std::lock_guard lock(m_mutex);
        const auto single = m_singleBlocks.find(block);
        assert(single != m_singleBlocks.end() && bytes <= single->second->used);
        Region* region = single->second;
        region->used = bytes;
        const size_t kept = RoundUp(std::max<size_t>(bytes, 1), HUGE_PAGE_BYTES);
        if (kept >= region->bytes) {
            return;
        }
        try {
            m_trims.push_back({region->base + kept, region->bytes - kept});
        } catch (const std::bad_alloc&) {
            return; // the block keeps its tail: a shrink may give back nothing
        }
        region->bytes = kept;
        region->populated = std::min(region->populated, kept);
        region->atOnceEnd = std::min(region->atOnceEnd, kept);
        if (region->populated == region->bytes && region->atOnceEnd == 0) {
            std::erase(m_singles, region);
        }
        Wake();
    }

    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_bIdle; });
    }

private:
    // Large blocks start on a huge page boundary; other blocks may too.
    static bool MayBeSingle(const void* block) {
        return block != nullptr && reinterpret_cast<uintptr_t>(block) % HUGE_PAGE_BYTES == 0;
    }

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
    void* AllocateSingle(size_t bytes, size_t filledAtOnce) {
        Margins margins;
        Region* region = MapRegion(RoundUp(bytes, HUGE_PAGE_BYTES), margins);
        if (region == nullptr) {
            return nullptr;
        }
        // The first page, where the caller writes first, is a present one
        // of the stock moved in: its caller meets no fault there.
        char* page = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (!m_stock.empty()) {
                page = m_stock.back();
                m_stock.pop_back();
            }
        }
        if (page != nullptr && mremap(page, HUGE_PAGE_BYTES, HUGE_PAGE_BYTES,
                                      MREMAP_MAYMOVE | MREMAP_FIXED, region->base) == MAP_FAILED) {
            munmap(page, HUGE_PAGE_BYTES);
        }
        region->single = true;
        region->live = 1;
        region->used = bytes;
        // The page where the part filled at once ends is where the caller
        // goes on writing: it is made present first.
        region->atOnceEnd = filledAtOnce & ~(STEP_BYTES - 1);
        region->populated = region->atOnceEnd;
        std::lock_guard lock(m_mutex);
        DeferUnmap(margins);
        try {
            m_singleBlocks.emplace(region->base, region);
            m_singles.push_back(region);
        } catch (const std::bad_alloc&) {
            m_singleBlocks.erase(region->base);
            UnmapRegion(region);
            return nullptr;
        }
        Wake();
        return region->base;
    }

    // The margins of a mapping made on a caller's thread, left to the
    // background thread. Called with the mutex held.
    void DeferUnmap(const Margins& margins) {
        for (const Range& range : {margins.head, margins.tail}) {
            try {
                m_trims.push_back(range);
            } catch (const std::bad_alloc&) {
                Unmap(range);
            }
        }
        Wake();
    }

    // Of the large blocks not yet wholly present, the one the background
    // thread has done the smallest share of: blocks that fill side by side,
    // each at a pace in proportion to its size (a scan's display vertices,
    // positions and polygons, and its facets), are kept equally far ahead of
    // their callers, and a block just made is not left behind the rest of
    // an older one.
    Region* NextSingle() const {
        Region* next = nullptr;
        for (Region* region : m_singles) {
            if (next == nullptr || static_cast<double>(Done(region)) / region->bytes <
                                       static_cast<double>(Done(next)) / next->bytes) {
                next = region;
            }
        }
        return next;
    }

    // Bytes of a large block made present by the background thread: those
    // after the part filled at once, and those of that part from its end down.
    static size_t Done(const Region* region) { return region->populated - region->atOnceEnd; }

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
    // regions and the tails of shrunk blocks to unmap first, then the
    // carving region's lead, then large blocks, then a spare region with its
    // lead.
    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_trims.empty()) {
                std::vector<Range> trims;
                trims.swap(m_trims);
                lock.unlock();
                for (const Range& range : trims) {
                    Unmap(range);
                }
                lock.lock();
                continue;
            }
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
                if (m_stock.size() < STOCK_PAGES) {
                    lock.unlock();
                    Margins margins;
                    char* page = MapAligned(HUGE_PAGE_BYTES, margins);
                    if (page != nullptr) {
                        MakeReady(page, margins, HUGE_PAGE_BYTES);
                    }
                    lock.lock();
                    if (page == nullptr) {
                        WaitForWork(lock); // no memory: the next request tries again
                    } else {
                        m_stock.push_back(page);
                    }
                    continue;
                }
                region = NextSingle();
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
                    std::erase(m_singles, region);
                }
                lock.unlock();
                huge_pages::Populate(at, bytes);
                lock.lock();
                continue;
            }
            if (m_pCurrent != nullptr && m_pSpare == nullptr) {
                lock.unlock();
                Margins margins;
                Region* spare = MapRegion(REGION_BYTES, margins);
                if (spare != nullptr) {
                    MakeReady(spare->base, margins, LEAD_BYTES);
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
    std::deque<Region*> m_singles;                           // large blocks not yet wholly present
    std::unordered_map<const void*, Region*> m_singleBlocks; // large blocks by address
    std::vector<Region*> m_unmap;
    std::vector<Range> m_trims; // tails of shrunk large blocks and margins, to unmap
    // Huge pages made present, each mapped on its own, for the first page
    // of the next large blocks; no one else touches them.
    std::vector<char*> m_stock;
};

// The pool once made (LargeBlockBytes looks at it without making it).
std::atomic<CPool*> g_pPool{nullptr};

// Never destroyed: blocks may be given back by other objects' destructors
// at exit, and the background thread is left to end with the process.
CPool& Pool() {
    static CPool* pool = [] {
        auto* made = new CPool;
        g_pPool.store(made, std::memory_order_release);
        return made;
    }();
    return *pool;
}

} // namespace

void* Allocate(size_t bytes, size_t filledAtOnce) {
    return Pool().Allocate(bytes, filledAtOnce);
}

void Free(void* block) {
    Pool().Free(block);
}

void* AllocateIfRunning(size_t bytes, size_t filledAtOnce) {
    CPool* pool = g_pPool.load(std::memory_order_acquire);
    return pool == nullptr ? nullptr : pool->Allocate(bytes, filledAtOnce);
}

// Asked of every array's storage (CArray): it starts no pool of its own,
// so that a module that never allocates a prefaulted block has no
// background thread.
size_t LargeBlockBytes(const void* block) {
    CPool* pool = g_pPool.load(std::memory_order_acquire);
    return pool == nullptr ? 0 : pool->LargeBlockBytes(block);
}

void ShrinkLarge(void* block, size_t bytes) {
    Pool().ShrinkLarge(block, bytes);
}

void WaitIdle() {
    Pool().WaitIdle();
}

} // namespace prefaulted
