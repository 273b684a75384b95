#include "app/shell/ProgramPaths.h"

#include "platform/core/Module.h"

#include <string>

CString DefaultFileOpenFolder(const CString& programPath) {
    const std::string parent = FolderOfPath(FolderOfPath(std::string(programPath)));
    return ((parent == "/" ? std::string() : parent) + "/Samples").c_str();
}

CString HelpFilePath(const CString& programPath) {
    std::string path(programPath);
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart)
        path.erase(dot);
    return (path + ".html").c_str();
}
