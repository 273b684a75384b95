// Fuzz target of the project file reader: the whole input is read as a
// project (or, without the project magic, as a bare scan-data stream) into a
// document.
#include "document/SkavoDoc.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <cstddef>
#include <cstdint>

namespace {

// Message boxes answer at once and show nothing.
class SilentMessageBox : public IMessageBoxService {
public:
    int Show(HWND, const CString&, const CString&, UINT, UINT) override { return IDOK; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentMessageBox silent;
    static IMessageBoxService* const installed = IMessageBoxService::Install(&silent);
    (void)installed;
    CSkavoDoc doc;
    doc.OnNewDocument();
    CMemFile file(reinterpret_cast<const BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive archive(&file, CArchive::load);
        doc.Serialize(archive);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
