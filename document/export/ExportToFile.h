// The common frame of the file exports: let the format's writer write the
// output file, which replaces any file at its path only when the writer
// finished.
#pragma once

#include "document/export/Export.h"

#include <functional>
#include <memory>

// Makes the writer of one export over the opened archive and the output title.
using ExportWriterFactory =
    std::function<std::unique_ptr<CExport>(CArchive* pArchive, const char* pszTitle)>;

// Writes the file at path with the writer the factory makes. 1 when the
// file is complete; 0 when the writer had nothing to write or was cancelled,
// or when creating or writing the file failed (reported to the user with its
// cause). On 0 a file that was at path stays as it was and no new or
// temporary file is left behind.
BOOL ExportToFile(LPCTSTR path, BOOL selectedOnly, const ExportWriterFactory& makeWriter);
