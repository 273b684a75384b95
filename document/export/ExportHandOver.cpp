#include "document/export/ExportHandOver.h"

#include "platform/core/MessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/LastError.h"

#include <string>

CString ReserveHandOverFile(LPCTSTR name) {
    const std::string folder = GetCopyTempFolder();
    if (!folder.empty()) {
        const CString path = CString((folder + "/").c_str()) + name;
        DeleteFile(path);
        if (CreateNewFile(path))
            return path;
    }
    AfxMessageBox(GetSystemErrorText(GetLastError()).c_str(), MB_OK | MB_ICONSTOP);
    return CString();
}
