// Fuzz target of the binary variant: the input follows the identification
// and variant lines.
#include "document/fuzz/FuzzStreamLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStreamLoad("Mestiv VZ Corporation Skavo Document\r\nBINARY\r\n", data, size);
    return 0;
}
