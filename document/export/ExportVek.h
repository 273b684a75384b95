// Export of the document's data as the program's own scan-data stream: the
// scan objects, or in polygon-mesh mode the one polygon mesh, through the
// stream writer of the mode.
#pragma once

#include "document/export/Export.h"
#include "document/stream/ScanStreamSettings.h"

#include <memory>

class CFileIO;
class CVekFileIO;

class CExportVek : public CExport {
public:
    // The stream writer (of the mesh in mesh mode) writes through file, which
    // the caller keeps owning; visibleOnly starts at 0. The stream settings
    // start with the container's machine data and rotations.
    CExportVek(CSkavoDoc* pDoc, CFileIO* pFile, const char* pszTitle, C3DObjComplex* pObjects,
               BOOL binary, BOOL meshMode, CProgress* pProgress, tagPROGRESS_TEXT* pProgressText,
               int version);
    ~CExportVek() override;

    // Nothing to write before or after the stream.
    BOOL WriteHeader() override { return 1; }
    // The whole stream. 0 after the "Data cannot be saved" message when there
    // is no facet to write (of the visible scan surfaces, or of the mesh in
    // mesh mode), and when the user cancelled.
    BOOL WriteBody(BOOL selectedOnly, int option) override;
    BOOL WriteFooter() override { return 1; }

    // The values written besides the objects; the caller adds the document's
    // colours and triangle setting before the export runs.
    ScanStreamSettings& GetStreamSettings() { return m_settings; }

    BOOL m_bBinary;
    BOOL m_bVisibleOnly = 0;
    int m_nVersion;

private:
    BOOL WriteScanObjects(BOOL selectedOnly);
    BOOL WritePolyMesh(BOOL selectedOnly);

    BOOL m_bMeshMode;
    ScanStreamSettings m_settings;
    std::unique_ptr<CVekFileIO> m_pWriter;
};
