// Appending to an array one element at a time, as readers and mesh builders
// fill theirs: the time per element must stay about the same from 1 M to
// 16 M elements (the storage grows by a fraction of its size). Reported as
// items per second, for small elements and for elements of a facet's size.
#include "platform/core/collections/Array.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// An element of about a facet's size.
struct FacetSized {
    std::int64_t words[8];
};

template <class Element> void BM_ArrayAppend(benchmark::State& state) {
    const INT_PTR count = state.range(0);
    for (auto _ : state) {
        CArray<Element> array;
        for (INT_PTR i = 0; i < count; ++i) {
            Element element{};
            reinterpret_cast<std::int64_t&>(element) = i;
            array.Add(element);
        }
        benchmark::DoNotOptimize(array.GetData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ArrayAppend<std::int64_t>)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayAppend<FacetSized>)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
