/*
 * Derives paths from the program's own path by string work on '/'-separated text, and restores the
 * stored letter case of a user-named path; only StoredPathSpelling lists the file system.
 */
#include "app/shell/ProgramPaths.h"

#include "platform/core/files/FileFind.h"
#include "platform/core/system/Module.h"

#include <string>

CString DefaultFileOpenFolder(const CString& programPath) {
    const std::string parent = FolderOfPath(FolderOfPath(std::string(programPath)));
    // A parent of "/" is emptied so the join gives "/Samples" and not "//Samples".
    return ((parent == "/" ? std::string() : parent) + "/Samples").c_str();
}

CString HelpFilePath(const CString& programPath) {
    std::string path(programPath);
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    // dot > nameStart keeps a leading dot of the file name: "/opt/.skavo" becomes
    // "/opt/.skavo.html", and "/a.b/skavo" keeps its folder's dot.
    if (dot != std::string::npos && dot > nameStart)
        path.erase(dot);
    return (path + ".html").c_str();
}

CString LanguagePackPath(const CString& programPath) {
    return programPath + ".lang";
}

CString StoredPathSpelling(const CString& path) {
    const std::string text(path);
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return path;
    const std::string parent =
        slash == 0 ? std::string() : std::string(StoredPathSpelling(text.substr(0, slash).c_str()));
    const std::string name = text.substr(slash + 1);
    const std::string joined = parent + "/" + name;
    // A wildcard in the name would find other files: such a name stays.
    if (name.empty() || name.find_first_of("*?") != std::string::npos)
        return joined.c_str();
    // The listing matches regardless of case; an exact match wins over the first.
    CFileFind find;
    if (!find.FindFile(joined.c_str()))
        return joined.c_str();
    std::string found;
    BOOL more = TRUE;
    while (more) {
        // FindNextFile is called before each entry is read, and its FALSE marks the last entry,
        // which is still examined.
        more = find.FindNextFile();
        const std::string candidate = find.GetFileName();
        if (candidate == name)
            return joined.c_str();
        if (found.empty())
            found = candidate;
    }
    return (parent + "/" + found).c_str();
}
