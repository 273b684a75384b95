#include "document/export/ExportToFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/AtomicFile.h"

namespace {

// Large writes to the file: an export writes many megabytes in small records.
constexpr int EXPORT_BUFFER_SIZE = 1 << 20;

} // namespace

BOOL ExportToFile(LPCTSTR path, BOOL selectedOnly, const ExportWriterFactory& makeWriter) {
    // The export replaces the file at path only once it is complete.
    CAtomicFile output;
    try {
        CFileException openError;
        if (!output.Open(path, CFile::modeWrite, &openError))
            AfxThrowFileException(openError.m_cause, openError.m_lOsError, path);
        const CString title = ExportTitle(path);
        BOOL written = FALSE;
        {
            CArchive archive(&output, CArchive::store, EXPORT_BUFFER_SIZE);
            std::unique_ptr<CExport> writer = makeWriter(&archive, title);
            written = writer->Export(selectedOnly, 0);
            // A writer that reported a failed write itself gives the archive
            // up: its file is not complete.
            if (archive.GetFile() == nullptr)
                written = FALSE;
            if (written)
                archive.Close();
            else
                archive.Abort();
        }
        if (!written)
            return 0; // the temporary file goes with output
        output.Close();
        return 1;
    } catch (CException* e) {
        output.Abort();
        e->ReportError();
        e->Delete();
        return 0;
    }
}
