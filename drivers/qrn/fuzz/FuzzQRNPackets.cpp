// Fuzz target of the family-QRN packet reader: packet assembly, checks,
// header decoding, point generation and resynchronisation over a stream of
// arbitrary bytes.
#include "drivers/qrn/fuzz/QRNStreamFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadQRNStreamFromBytes(data, size);
    return 0;
}
