/*
 * Turns an export command id into what its save dialog needs, then into the document call that
 * writes the file. FindExportCommand gives the id's extension and filter from a fixed table. The
 * other helpers build the dialog's title, filter and proposed path from string resources and the
 * document's path. AskExportPath returns the chosen path, and WriteExport picks the writer by the
 * same id.
 */
#include "app/shell/ExportCommands.h"

#include "document/DocumentHost.h"
#include "document/SkavoDoc.h"
#include "document/export/Export.h"
#include "document/export/ExportXVL.h"
#include "model/Progress.h"
#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>
#include <string>

namespace {

// The scan-data stream version the VEK export writes.
constexpr int EXPORT_VEK_VERSION = 310;
// Size of the caller's outPath buffer that AskExportPath assumes, terminator included.
constexpr size_t EXPORT_PATH_SIZE = 260;

// Searched linearly by FindExportCommand; the two DXF commands share an extension and filter and
// differ only in the writer WriteExport picks.
const tagEXPORT_COMMAND EXPORT_COMMANDS[] = {
    {ID_EXPORT_VEK, "vek", IDS_VEK_FILTER},
    {ID_EXPORT_DXF, "dxf", IDS_DXF_FILTER},
    {ID_EXPORT_STL, "stl", IDS_STL_FILTER},
    {ID_EXPORT_POINT_CLOUD, "txt", IDS_POINT_CLOUD_FILTER},
    {ID_EXPORT_IGES_CURVES, "igs", IDS_IGES_FILTER},
    {ID_EXPORT_DXF_POLYLINE, "dxf", IDS_DXF_FILTER},
    {ID_EXPORT_XVL, "xv3", IDS_XVL_FILTER},
};

} // namespace

const tagEXPORT_COMMAND* FindExportCommand(UINT nID) {
    for (const tagEXPORT_COMMAND& command : EXPORT_COMMANDS) {
        if (command.nID == nID)
            return &command;
    }
    return nullptr;
}

CString ExportDialogTitle(UINT nID) {
    CString text;
    text.LoadString(nID);
    // A string without a newline is taken whole; for "Prompt\nTitle" the newline is at 6 and
    // Mid(7) gives "Title".
    const int newline = text.ReverseFind('\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

CString ProposedExportName(LPCTSTR docTitle, LPCTSTR ext) {
    return ExportTitle(docTitle) + "." + ext;
}

CString ExportFilter(UINT nFilterID) {
    CString filter;
    filter.LoadString(nFilterID);
    CString all;
    all.LoadString(AFX_IDS_ALLFILTER);
    // The filter resource already ends with '|', so appending the all-files name and "|*.*||"
    // yields the double bar that ends a filter list.
    return filter + all + "|*.*||";
}

CString ProposedExportPath(LPCTSTR docPath, LPCTSTR docTitle, LPCTSTR ext) {
    const CString name = ProposedExportName(docTitle, ext);
    // A null docPath counts as empty; with no '/' the bare name is proposed and the folder is left
    // to the dialog.
    const std::string path = docPath != nullptr ? docPath : "";
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return name;
    // Keeps the trailing slash: "/data/part.skv" with title "part" and "stl" gives
    // "/data/part.stl".
    return CString(path.substr(0, slash + 1).c_str()) + name;
}

BOOL AskExportPath(CWnd* pOwner, char* outPath, LPCTSTR title, LPCTSTR docTitle, LPCTSTR ext,
                   UINT nFilterID, LPCTSTR docPath) {
    const CString proposed = ProposedExportPath(docPath, docTitle, ext);
    const CString filter = ExportFilter(nFilterID);
    CFileDialog dialog(FALSE, ext, proposed, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter,
                       pOwner);
    dialog.SetTitle(title);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    if (static_cast<size_t>(path.GetLength()) >= EXPORT_PATH_SIZE) {
        // The path does not fit the caller's buffer: taken as no choice
        // rather than written to a cut path.
        return FALSE;
    }
    // Length plus one copies the terminator too; the check above keeps this within
    // EXPORT_PATH_SIZE.
    std::memcpy(outPath, path.GetString(), static_cast<size_t>(path.GetLength()) + 1);
    return TRUE;
}

BOOL CheckXvlConverter() {
    const auto* converter =
        static_cast<const tagXVL_CONVERTER*>(GetDocumentHost().GetXvlConverter());
    if (CExportXVL3Base::IsConverterAvailable(converter))
        return TRUE;
    AfxMessageBox(IDS_XVL_CONVERTER_MISSING, MB_OK);
    return FALSE;
}

BOOL WriteExport(CSkavoDoc& doc, UINT nID, LPCTSTR path, const tagEXPORT_OPTIONS& options,
                 CProgress* pProgress) {
    tagPROGRESS_TEXT text;
    text.text.LoadString(IDS_SAVING_FILE);
    text.cancelable = TRUE;
    const BOOL meshMode = doc.IsPolyMeshMode();
    // An id with no case writes nothing and returns FALSE; IGES curves and DXF polylines are the
    // only writers not given meshMode.
    switch (nID) {
    case ID_EXPORT_VEK:
        return doc.ExportVek(path, options.bBinaryVek, meshMode, TRUE, pProgress, &text,
                             EXPORT_VEK_VERSION);
    case ID_EXPORT_DXF:
        return doc.ExportDxf(path, meshMode, pProgress, &text);
    case ID_EXPORT_STL:
        return doc.ExportStl(path, options.bBinaryStl, meshMode, pProgress, &text);
    case ID_EXPORT_POINT_CLOUD:
        return doc.ExportPointCloud(path, &options.nDelimiter, meshMode, pProgress, &text);
    case ID_EXPORT_IGES_CURVES:
        return doc.ExportIgesCurve(path, pProgress, &text);
    case ID_EXPORT_DXF_POLYLINE:
        return doc.ExportDxfPolyline(path, pProgress, &text);
    case ID_EXPORT_XVL:
        return doc.ExportXvl(path, meshMode, pProgress, &text, 1, options.bCurved, options.bReduce,
                             options.nPercent);
    default:
        return FALSE;
    }
}
