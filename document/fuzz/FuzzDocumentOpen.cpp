/*
 * Writes the input to a file of the given name and opens it in a new document. Message boxes are
 * silenced and the smaller fuzz fill limit is set before the open.
 */
#include "document/fuzz/FuzzDocumentOpen.h"

#include "document/SkavoDoc.h"
#include "document/fuzz/FuzzFillLimit.h"
#include "platform/core/fuzz/FuzzInputFile.h"
#include "platform/core/fuzz/SilentMessageBoxes.h"

#include <string>

void FuzzDocumentOpen(const char* fileName, const uint8_t* data, size_t size) {
    SilenceMessageBoxes();
    const std::string path = WriteFuzzFile(fileName, data, size);
    CSkavoDoc doc;
    doc.OnNewDocument();
    doc.SetOldFillLimit(FUZZ_OLD_FILL_LIMIT);
    doc.OnOpenDocument(path.c_str());
}
