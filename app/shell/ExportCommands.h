// The export commands of the File > Export pop-up (and the two no menu
// offers): each command's default extension, file filter and title, the
// file name the save dialog proposes, and the document call that writes the
// file once the command's options and path are known.
#pragma once

#include "app/shell/CommandTable.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CProgress;
class CSkavoDoc;
class CWnd;

// The commands of the Export pop-up; IGES curves and XVL are in the command
// table (CommandTable.h), and the polyline command is appended to the pop-up
// by the main frame.
enum : UINT {
    ID_EXPORT_VEK = 33001,
    ID_EXPORT_DXF = 33002,
    ID_EXPORT_STL = 33003,
    ID_EXPORT_POINT_CLOUD = 33004,
    ID_EXPORT_DXF_POLYLINE = 33006,
};

// What differs between the export commands.
struct tagEXPORT_COMMAND {
    UINT nID;
    const char* pszExt; // default extension, without '.'
    UINT nFilterID;     // "Name (*.ext)|*.ext|"
};
// The command's entry; null for an id that is no export command.
const tagEXPORT_COMMAND* FindExportCommand(UINT nID);

// The options the commands' dialogs collect.
struct tagEXPORT_OPTIONS {
    BOOL bBinaryVek = FALSE; // "BinaryFormat"
    BOOL bBinaryStl = FALSE; // "STLType"
    int nDelimiter = 0;      // "PGDelimiter": 0 comma, 1 space, 2 tab
    int bCurved = 0;         // XVL, asked every time
    int bReduce = 0;
    int nPercent = 50;
};

// The save dialog's title: the text after the last newline of the command's
// string (its tooltip).
CString ExportDialogTitle(UINT nID);
// The proposed file name: the base name of the document's title (folder and
// extension removed), a point and the extension.
CString ProposedExportName(LPCTSTR docTitle, LPCTSTR ext);
// The save dialog's filter: the command's filter, then "All Files (*.*)".
CString ExportFilter(UINT nFilterID);
// The proposed name in the folder of the document's file (docPath, empty for
// a document never saved), so that a first export of the kind starts beside
// the document.
CString ProposedExportPath(LPCTSTR docPath, LPCTSTR docTitle, LPCTSTR ext);
// The save-file dialog of an export: FALSE when cancelled; otherwise the
// chosen path (at most 260 characters with its terminator) in outPath.
BOOL AskExportPath(CWnd* pOwner, char* outPath, LPCTSTR title, LPCTSTR docTitle, LPCTSTR ext,
                   UINT nFilterID, LPCTSTR docPath = nullptr);

// Whether the outside XVL converter is installed; when it is not, the
// document's message says so (before any dialog of the command is shown).
BOOL CheckXvlConverter();

// The document call of the command with its options; polygon-mesh mode
// exports the mesh. The writer reports its own failures.
BOOL WriteExport(CSkavoDoc& doc, UINT nID, LPCTSTR path, const tagEXPORT_OPTIONS& options,
                 CProgress* pProgress);
