/*
 * Folder of the current module's file; an unknown path yields empty.
 */
#include "drivers/framework/ModuleFolder.h"

#include "platform/core/system/Module.h"

CString GetModuleFolder() {
    std::string path = GetCurrentModuleFilePath();
    return path.empty() ? CString() : CString(FolderOfPath(path).c_str());
}
