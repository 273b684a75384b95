/*
 * Turns CreateHandOverFile's path into a CString; an empty path shows the last system error in a
 * stop box and gives an empty CString.
 */
#include "document/export/ExportHandOver.h"

#include "platform/core/MessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/LastError.h"

#include <string>

CString ReserveHandOverFile(LPCTSTR name) {
    const std::string path = CreateHandOverFile(name);
    if (!path.empty())
        return CString(path.c_str());
    AfxMessageBox(GetSystemErrorText(GetLastError()).c_str(), MB_OK | MB_ICONSTOP);
    return CString();
}
