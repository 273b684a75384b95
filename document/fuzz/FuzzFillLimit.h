// The old-format fill limit of the fuzz targets. A stream of a few hundred
// bytes may rightly ask the old-format reader for millions of points (rows
// given by their end points, filled at a fine pitch); filled and meshed under
// the targets' sanitizers such an input runs for many seconds, so the
// targets read with a smaller limit, which reaches the same code (the count,
// the refusal, the filling and meshing of what fits) in a few milliseconds:
// the fuzzer explores hundreds of inputs a second rather than waiting on a
// few. The full-size case is timed in bench/document_open_fan.cpp.
#pragma once

#include <cstdint>

constexpr int64_t FUZZ_OLD_FILL_LIMIT = int64_t{1} << 14;
