// Fuzz target of the scan log: the input is opened as a scan log (".vkl")
// through the document, which reads it as a text stream that may lack its
// name section and may end inside its last object.
#include "document/fuzz/FuzzDocumentOpen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDocumentOpen("input.vkl", data, size);
    return 0;
}
