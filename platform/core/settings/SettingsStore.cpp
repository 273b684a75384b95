/*
 * Maps the registry's settings roots onto folders taken from environment variables, and each
 * company and application onto one .ini file under them. GetSettingsFilePath joins
 * GetSettingsRootFolder with sanitised components, each matched without regard to case to an
 * existing entry. ReadSettingsFile and EditSettingsFile then read that file or rewrite it whole,
 * with edits in this process under one lock.
 */
#include "platform/core/settings/SettingsStore.h"

#include "platform/core/files/AtomicFile.h"
#include "platform/core/system/Module.h"

#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace {

// Held across the read, the edit and the write, so two threads cannot both rewrite the file from
// the same old contents; it does not hold off other processes.
std::mutex g_editLock;

// An unset variable and an empty one both give "", and callers treat both as absent.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The entry of the folder named like name without regard to ASCII case (as
// registry names compare), preferring the exact name; name itself when none.
std::string MatchEntryName(const std::string& folder, const std::string& name) {
    // The exact name is tried first, so the folder is read only when that name is missing; a
    // folder that cannot be opened leaves the name as given.
    if (PathExists(folder + "/" + name)) {
        return name;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return name;
    }
    std::string match = name;
    while (const dirent* entry = readdir(dir)) {
        if (EqualNoCase(entry->d_name, name)) {
            match = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return match;
}

} // namespace

std::string GetSettingsRootFolder(SettingsRoot root) {
    const std::string moved = Environment("SKAVO_CONFIG_HOME");
    // SKAVO_CONFIG_HOME moves both roots: set to /x, the user's root is /x and the machine's is
    // /x/HKLM.
    if (root == SettingsRoot::LocalMachine) {
        return moved.empty() ? std::string("/etc/xdg") : moved + "/HKLM";
    }
    if (!moved.empty()) {
        return moved;
    }
    const std::string xdg = Environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as GetUserDataFolder ignores a relative data folder.
    if (!xdg.empty() && xdg.front() == '/') {
        return xdg;
    }
    const std::string home = Environment("HOME");
    return (home.empty() ? std::string("/tmp") : home) + "/.config";
}

std::string GetUserDataFolder() {
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        return xdg;
    }
    const std::string home = Environment("HOME");
    return (home.empty() ? std::string("/tmp") : home) + "/.local/share";
}

std::string SanitizePathComponent(std::string_view name) {
    std::string result;
    for (const char ch : name) {
        result += (ch == '/' || ch == '\\' || ch == '\0') ? '_' : ch;
    }
    // For example, "a/b" gives "a_b", ".." gives "_.." and "" gives "_", so no component is empty
    // or starts with a dot.
    if (result.empty() || result.front() == '.') {
        result.insert(result.begin(), '_');
    }
    return result;
}

std::string GetSettingsFilePath(SettingsRoot root, std::string_view company,
                                std::string_view application) {
    const std::string rootFolder = GetSettingsRootFolder(root);
    const std::string companyFolder =
        rootFolder + "/" + MatchEntryName(rootFolder, SanitizePathComponent(company));
    return companyFolder + "/" +
           MatchEntryName(companyFolder, SanitizePathComponent(application) + ".ini");
}

CIniFile ReadSettingsFile(const std::string& path) {
    const auto text = ReadWholeFile(path);
    return text ? CIniFile::Parse(*text) : CIniFile();
}

bool SettingsFileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EditSettingsFile(const std::string& path, const std::function<bool(CIniFile&)>& edit) {
    std::lock_guard<std::mutex> guard(g_editLock);
    CIniFile file = ReadSettingsFile(path);
    // An edit that declines counts as success and leaves the file untouched.
    if (!edit(file)) {
        return true;
    }
    return CreateFolders(FolderOfPath(path), 0700) &&
           WriteFileAtomically(path, file.Format(), 0600);
}
