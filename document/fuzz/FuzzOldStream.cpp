// Fuzz target of the old format: the input is the whole stream.
#include "document/fuzz/FuzzStreamLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStreamLoad("", data, size);
    return 0;
}
