// The document's export operations: each opens the output file, lets the
// writer of the format and mode write it and keeps the file only when it is
// complete.
#include "document/DocumentHost.h"
#include "document/SkavoDoc.h"
#include "document/export/ExportDxf.h"
#include "document/export/ExportHandOver.h"
#include "document/export/ExportIgesCurve.h"
#include "document/export/ExportPointCloud.h"
#include "document/export/ExportStl.h"
#include "document/export/ExportToFile.h"
#include "document/export/ExportTrx3D.h"
#include "document/export/ExportVek.h"
#include "document/export/ExportXVL.h"
#include "document/stream/ScanStreamSettings.h"
#include "document/stream/TextFileIO.h"
#include "model/Progress.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <memory>

namespace {

// Writes path with a Writer made over the opened archive and set up by
// configure; only the selected data when anything is selected.
template <typename Writer, typename Configure>
BOOL ExportWith(CSkavoDoc* pDoc, LPCTSTR path, BOOL selectedOnly, CProgress* pProgress,
                tagPROGRESS_TEXT* pText, Configure configure) {
    // The writer is built inside the callback, so it exists only over the archive that
    // ExportToFile hands in; ownership goes back to ExportToFile through the returned unique_ptr.
    return ExportToFile(path, selectedOnly, [&](CArchive* pArchive, const char* title) {
        auto writer =
            std::make_unique<Writer>(pDoc, pArchive, title, pDoc->m_pObjects, pProgress, pText);
        // The per-format settings are applied after construction and before the writer is handed
        // back, so a writer never leaves here with its default binary flag or delimiter.
        configure(*writer);
        return writer;
    });
}

// The same with the writer of the polygon mesh in mesh mode.
template <typename MeshWriter, typename ScanWriter, typename Configure>
BOOL ExportModeWith(CSkavoDoc* pDoc, LPCTSTR path, BOOL meshMode, CProgress* pProgress,
                    tagPROGRESS_TEXT* pText, Configure configure) {
    // With no object container there is nothing to select or write: 0 is returned and no file is
    // opened.
    if (pDoc->m_pObjects == nullptr)
        return 0;
    // The selection is judged once, over the mesh or over the scans as meshMode says, and the same
    // flag reaches whichever writer is chosen.
    const BOOL selectedOnly = ExportHasSelection(*pDoc->m_pObjects, meshMode);
    // Both branches are instantiated, so configure must accept both writer types; ExportStl's
    // lambda therefore takes CExportStlBase&, which serves CExportStlPM and CExportStl alike.
    if (meshMode)
        return ExportWith<MeshWriter>(pDoc, path, selectedOnly, pProgress, pText, configure);
    return ExportWith<ScanWriter>(pDoc, path, selectedOnly, pProgress, pText, configure);
}

// The configure step for writers whose constructor arguments are all they need; it takes CExport&
// so that it binds to each of them.
constexpr auto AS_IS = [](CExport&) {};

} // namespace

BOOL CSkavoDoc::ExportDxf(LPCTSTR path, BOOL meshMode, CProgress* pProgress,
                          tagPROGRESS_TEXT* pText) {
    // In mesh mode the polygon mesh goes out through CExportDxfPM; otherwise the scans go out
    // through CExportDxf.
    return ExportModeWith<CExportDxfPM, CExportDxf>(this, path, meshMode, pProgress, pText, AS_IS);
}

BOOL CSkavoDoc::ExportDxfPolyline(LPCTSTR path, CProgress* pProgress, tagPROGRESS_TEXT* pText) {
    // Polylines, like IGES curves below, have no mesh variant: the selection comes straight from
    // HasSelection, not from ExportHasSelection.
    if (m_pObjects == nullptr)
        return 0;
    return ExportWith<CExportDxfPolyline>(this, path, m_pObjects->HasSelection(), pProgress, pText,
                                          AS_IS);
}

BOOL CSkavoDoc::ExportStl(LPCTSTR path, BOOL binary, BOOL meshMode, CProgress* pProgress,
                          tagPROGRESS_TEXT* pText) {
    // binary is captured by value, so the lambda does not depend on this call's parameter.
    return ExportModeWith<CExportStlPM, CExportStl>(
        this, path, meshMode, pProgress, pText,
        [binary](CExportStlBase& writer) { writer.binary = binary; });
}

BOOL CSkavoDoc::ExportPointCloud(LPCTSTR path, const int* pDelimiter, BOOL meshMode,
                                 CProgress* pProgress, tagPROGRESS_TEXT* pText) {
    // A null pDelimiter falls back to the comma.
    const int delimiter =
        pDelimiter != nullptr ? *pDelimiter : CExportPointCloudBase::DELIMITER_COMMA;
    return ExportModeWith<CExportPointCloudPM, CExportPointCloud>(
        this, path, meshMode, pProgress, pText,
        [delimiter](CExportPointCloudBase& writer) { writer.delimiter = delimiter; });
}

BOOL CSkavoDoc::ExportVek(LPCTSTR path, BOOL binary, BOOL meshMode, BOOL visibleOnly,
                          CProgress* pProgress, tagPROGRESS_TEXT* pText, int version) {
    if (m_pObjects == nullptr)
        return 0;
    // The settings are read from the preferences and the objects before the file is opened, then
    // copied into the writer.
    const ScanStreamSettings settings = GetStreamSettings();
    std::unique_ptr<CFileIO> file; // outlives the writer
    return ExportToFile(path, ExportHasSelection(*m_pObjects, meshMode),
                        [&](CArchive* pArchive, const char* title) {
                            // The writer receives only a raw pointer to this CFileIO; the outer
                            // unique_ptr owns it.
                            file = std::make_unique<CFileIO>(pArchive);
                            auto writer = std::make_unique<CExportVek>(this, file.get(), title,
                                                                       m_pObjects, binary, meshMode,
                                                                       pProgress, pText, version);
                            // The writer's stream settings are overwritten with the document's
                            // colours, mesh style, machine name, firmware version and rotations.
                            writer->GetStreamSettings() = settings;
                            writer->m_bVisibleOnly = visibleOnly;
                            return writer;
                        });
}

BOOL CSkavoDoc::ExportTrx3D(LPCTSTR path, BOOL meshMode, CProgress* pProgress,
                            tagPROGRESS_TEXT* pText) {
    return ExportModeWith<CExportTrx3DPM, CExportTrx3D>(this, path, meshMode, pProgress, pText,
                                                        AS_IS);
}

BOOL CSkavoDoc::ExportIgesCurve(LPCTSTR path, CProgress* pProgress, tagPROGRESS_TEXT* pText) {
    if (m_pObjects == nullptr)
        return 0;
    return ExportWith<CExportIgesCurve>(this, path, m_pObjects->HasSelection(), pProgress, pText,
                                        AS_IS);
}

BOOL CSkavoDoc::ExportXvl(LPCTSTR path, BOOL meshMode, CProgress* pProgress,
                          tagPROGRESS_TEXT* pText, int nAlways, int bCurvedSurface,
                          int bReducePolygons, int nReducePercent) {
    if (m_pObjects == nullptr)
        return 0;
    const BOOL selectedOnly = ExportHasSelection(*m_pObjects, meshMode);
    try {
        // The converter writes the output file itself: no file is opened here.
        std::unique_ptr<CExportXVL3Base> writer;
        // The mesh converter in mesh mode and the scan converter otherwise; both take the same
        // arguments.
        if (meshMode)
            writer = std::make_unique<CExportXVL3PM>(this, nullptr, path, m_pObjects, pProgress,
                                                     pText, nAlways, bCurvedSurface,
                                                     bReducePolygons, nReducePercent);
        else
            writer = std::make_unique<CExportXVL3>(this, nullptr, path, m_pObjects, pProgress,
                                                   pText, nAlways, bCurvedSurface, bReducePolygons,
                                                   nReducePercent);
        // The host supplies the converter; the writer keeps only the pointer.
        writer->m_pConverter =
            static_cast<const tagXVL_CONVERTER*>(GetDocumentHost().GetXvlConverter());
        return writer->Export(selectedOnly, 0);
    } catch (CException* e) {
        // Errors are reported here and become a 0 result, so callers of ExportXvl see no exception
        // from the writer.
        ReportAndDelete(e);
        return 0;
    }
}

BOOL CSkavoDoc::ExportEditorTempFile(CString* pPath, BOOL meshMode) {
    // One reserved path per kind, mesh or scan; an empty path means none could be reserved, and
    // the export is not attempted.
    const CString path = ReserveHandOverFile(meshMode ? HANDOVER_MESH_FILE : HANDOVER_SCAN_FILE);
    if (path.IsEmpty())
        return 0;
    BOOL written = 0;
    try {
        CProgress progress;
        tagPROGRESS_TEXT text;
        // The progress window shows the loading message with the mesh tailor's name and can be
        // cancelled.
        AfxFormatString1(text.text, IDS_NOW_LOADING, LoadStringResource(IDS_MESH_TAILOR));
        text.cancelable = TRUE;
        // Mesh mode writes Trx3D; scan mode writes a binary Vek of the scans (mesh mode off,
        // visible objects only) at stream version 310.
        written = meshMode ? ExportTrx3D(path, TRUE, &progress, &text)
                           : ExportVek(path, TRUE, FALSE, TRUE, &progress, &text, 310);
    } catch (...) {
        // A failure by exception also removes the reserved file before the exception goes on to
        // the caller.
        DiscardHandOverFile(path.GetString());
        throw;
    }
    // No program will take an incomplete file: it goes now, not when this
    // copy ends.
    if (!written)
        DiscardHandOverFile(path.GetString());
    // The path is handed out even when the file was discarded; callers must check the result
    // before using it.
    if (pPath != nullptr)
        *pPath = path;
    return written;
}
