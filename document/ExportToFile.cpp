#include "document/ExportToFile.h"

#include "document/ExportOutputFile.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

BOOL ExportToFile(LPCTSTR path, BOOL selectedOnly, const ExportWriterFactory& makeWriter) {
    CExportOutputFile output(path);
    try {
        output.Open();
        const CString title = ExportTitle(path);
        BOOL written = FALSE;
        {
            CArchive archive(&output.GetFile(), CArchive::store);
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
