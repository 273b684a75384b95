// Ids of the framework's own texts (resources/Framework/strings), shared by
// every module: LoadString finds them when the current module lacks the id.
// Texts with %1 take the file name.
#pragma once

#include "platform/core/Types.h"

constexpr UINT AFX_IDS_UNTITLED = 61443;        // "Untitled"
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;     // "Save changes to %1?"
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714; // "Please enter an integer between %1 and %2."
constexpr UINT AFX_IDP_COMMAND_FAILURE = 61705; // "Command failed."
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61728; // "Unexpected file format."
constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 61740;   // "Out of memory."
constexpr UINT AFX_IDP_NO_ERROR_AVAILABLE = 61741;    // "An unexpected error occurred."

// The text of a message box's button is AFX_IDS_MSGBOX_BUTTON + the result the
// button gives (IDOK "OK" .. IDNO "&No").
constexpr UINT AFX_IDS_MSGBOX_BUTTON = 61840;
constexpr UINT AFX_IDS_PRINT_SETUP = 61850; // caption of the print setup dialog

// CFileException causes 1..14 (generic .. endOfFile) map to
// AFX_IDP_FILE_GENERIC + cause - 1.
constexpr UINT AFX_IDP_FILE_GENERIC = 61793;
constexpr UINT AFX_IDP_FILE_NOT_FOUND = 61794;
constexpr UINT AFX_IDP_FILE_BAD_PATH = 61795;
constexpr UINT AFX_IDP_FILE_TOO_MANY_OPEN = 61796;
constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 61797;
constexpr UINT AFX_IDP_FILE_INVALID_FILE = 61798;
constexpr UINT AFX_IDP_FILE_REMOVE_CURRENT = 61799;
constexpr UINT AFX_IDP_FILE_DIR_FULL = 61800;
constexpr UINT AFX_IDP_FILE_BAD_SEEK = 61801;
constexpr UINT AFX_IDP_FILE_HARD_IO = 61802;
constexpr UINT AFX_IDP_FILE_SHARING = 61803;
constexpr UINT AFX_IDP_FILE_LOCKING = 61804;
constexpr UINT AFX_IDP_FILE_DISKFULL = 61805;
constexpr UINT AFX_IDP_FILE_EOF = 61806;

// CArchiveException causes 1..6 (generic .. badClass) map to
// AFX_IDP_ARCH_GENERIC + cause - 1.
constexpr UINT AFX_IDP_ARCH_GENERIC = 61809;
constexpr UINT AFX_IDP_ARCH_READONLY = 61810;
constexpr UINT AFX_IDP_ARCH_ENDOFFILE = 61811;
constexpr UINT AFX_IDP_ARCH_WRITEONLY = 61812;
constexpr UINT AFX_IDP_ARCH_BADINDEX = 61813;
constexpr UINT AFX_IDP_ARCH_BADCLASS = 61814;
