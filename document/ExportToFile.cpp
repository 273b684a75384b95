/*
 * Runs one export into a file: a writer from the factory fills a buffered archive on the opened
 * output. The file is committed only when the writer succeeds, and a failure or a CException
 * returns 0.
 */
#include "document/ExportToFile.h"

#include "document/ExportOutputFile.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

namespace {

// Large writes to the file: an export writes many megabytes in small records.
constexpr int EXPORT_BUFFER_SIZE = 1 << 20;

} // namespace

BOOL ExportToFile(LPCTSTR path, BOOL selectedOnly, const ExportWriterFactory& makeWriter) {
    CExportOutputFile output(path);
    try {
        output.Open();
        const CString title = ExportTitle(path);
        BOOL written = FALSE;
        {
            // The archive has its own scope so that it is closed or aborted, and destroyed, before
            // the file is committed.
            CArchive archive(&output.GetFile(), CArchive::store, EXPORT_BUFFER_SIZE);
            std::unique_ptr<CExport> writer = makeWriter(&archive, title);
            written = writer->Export(selectedOnly, 0);
            if (written)
                archive.Close();
            else
                archive.Abort();
        }
        if (!written)
            return 0;
        output.Commit();
        return 1;
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return 0;
    }
}
