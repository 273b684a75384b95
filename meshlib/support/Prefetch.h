// Asks the processor to start loading memory that will be read soon.
//
// Smoothing visits the vertices in an order that jumps all over the mesh, so
// nearly every record it reads misses the cache; telling the processor a few
// vertices ahead what will be needed lets those loads overlap. A prefetch
// never faults and changes nothing, whatever the address.
#pragma once

inline void PrefetchForRead(const void* p) {
    __builtin_prefetch(p, 0, 3);
}
