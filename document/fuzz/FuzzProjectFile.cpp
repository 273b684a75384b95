// Fuzz target of the project file reader: the input is opened as a project
// file (".vkj") through the document, as a project or, without the project
// magic, as a bare scan-data stream.
#include "document/fuzz/FuzzDocumentOpen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDocumentOpen("input.vkj", data, size);
    return 0;
}
