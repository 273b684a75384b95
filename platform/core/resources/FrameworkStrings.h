// Ids of the framework's own texts (resources/Framework/strings), shared by
// every module: LoadString finds them when the current module lacks the id.
// The ids come from the table's names (stringids/FrameworkStringIds.h); here
// are the rules that compute an id from a result or a cause. Texts with %1
// take the file name.
#pragma once

#include "platform/core/Types.h"
#include "stringids/FrameworkStringIds.h"

// The text of a message box's button is AFX_IDS_MSGBOX_BUTTON + the result the
// button gives (IDOK 1 "OK" .. IDNO 7 "&No").
constexpr UINT AFX_IDS_MSGBOX_BUTTON = AFX_IDS_MSGBOX_OK - 1;

// CFileException causes 1..14 (generic .. endOfFile) map to
// AFX_IDP_FILE_GENERIC + cause - 1 (AFX_IDP_FILE_NOT_FOUND ..
// AFX_IDP_FILE_EOF); CArchiveException causes 1..6 (generic .. badClass) map
// to AFX_IDP_ARCH_GENERIC + cause - 1 (.. AFX_IDP_ARCH_BADCLASS).
static_assert(AFX_IDP_FILE_EOF == AFX_IDP_FILE_GENERIC + 13);
static_assert(AFX_IDP_ARCH_BADCLASS == AFX_IDP_ARCH_GENERIC + 5);
