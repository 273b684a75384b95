/*
 * Emulates a read-only part of the registry API over the settings files. A key handle is a heap
 * RegistryKeyTag holding a root and a split path: path[0] must be "Software", path[1] and path[2]
 * pick the company and application file, and the remaining parts join into a section name.
 * RegOpenKeyEx builds and checks such a tag, starting from a predefined root or copying an already
 * open key; RegQueryValueEx reads one value from the file; RegCloseKey frees the tag. Predefined
 * handles are never allocated, so the calls that read or delete a tag reject them.
 */
#include "platform/core/settings/Registry.h"

#include "platform/core/settings/SettingsStore.h"

#include <cstring>
#include <string>
#include <vector>

// An open key: which store and the path below its root.
struct RegistryKeyTag {
    SettingsRoot root;
    std::vector<std::string> path; // e.g. {"Software", company, application, section...}
};

namespace {

bool IsPredefined(HKEY hKey) {
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE;
}

// Splits at backslashes and drops empty parts, so "\Software\\A\" gives {"Software", "A"}.
std::vector<std::string> SplitKeyPath(const char* subKey) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = subKey; p != nullptr && *p != '\0'; ++p) {
        if (*p == '\\') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += *p;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

// The parts from index 3 on form the section name, rejoined with backslashes: {"Software", "A",
// "B", "S", "T"} gives "S\T".
std::string JoinSection(const std::vector<std::string>& path) {
    std::string section;
    for (std::size_t i = 3; i < path.size(); ++i) {
        section += (i > 3 ? "\\" : "") + path[i];
    }
    return section;
}

// Whether the key exists in the store: "Software", a company folder, an
// application file or a section of it.
bool KeyExists(const RegistryKeyTag& key) {
    const auto& path = key.path;
    if (path.empty() || !EqualNoCase(path[0], "Software")) {
        return false;
    }
    if (path.size() < 3) {
        return true; // the levels above an application always exist
    }
    const std::string file = GetSettingsFilePath(key.root, path[1], path[2]);
    if (!SettingsFileExists(file)) {
        return false;
    }
    // Sections are checked only below the application level; a path of exactly three parts needs
    // only the file.
    return path.size() == 3 || ReadSettingsFile(file).HasSection(JoinSection(path));
}

} // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired,
                  HKEY* phkResult) {
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *phkResult = nullptr;
    if (hKey == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // Any request for set-value access is refused, because the emulation only reads.
    if ((samDesired & KEY_SET_VALUE) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    RegistryKeyTag key;
    if (IsPredefined(hKey)) {
        // HKEY_CLASSES_ROOT has no settings store behind it, so every open under it fails.
        if (hKey == HKEY_CLASSES_ROOT) {
            return ERROR_FILE_NOT_FOUND;
        }
        key.root =
            hKey == HKEY_CURRENT_USER ? SettingsRoot::CurrentUser : SettingsRoot::LocalMachine;
    } else {
        // The parent tag is copied, so the new handle keeps its own path after the parent is
        // closed.
        key = *hKey;
    }
    for (std::string& part : SplitKeyPath(lpSubKey)) {
        key.path.push_back(std::move(part));
    }
    if (!KeyExists(key)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *phkResult = new RegistryKeyTag(std::move(key));
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD* /*lpReserved*/, DWORD* lpType,
                     BYTE* lpData, DWORD* lpcbData) {
    if (hKey == nullptr || IsPredefined(hKey)) {
        return ERROR_INVALID_HANDLE;
    }
    if (lpData != nullptr && lpcbData == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    const auto& path = hKey->path;
    if (path.size() < 3) {
        return ERROR_FILE_NOT_FOUND;
    }
    const CIniFile file = ReadSettingsFile(GetSettingsFilePath(hKey->root, path[1], path[2]));
    const CRegValue* value =
        file.Find(JoinSection(path), lpValueName != nullptr ? lpValueName : "");
    if (value == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::string data = value->data;
    // Text values are reported with a terminating zero that counts in their size.
    if (value->type == REG_SZ) {
        data += '\0';
    }
    if (lpType != nullptr) {
        *lpType = value->type;
    }
    // With no size pointer, only the type is reported; with a null data buffer, the call reports
    // just the size needed.
    if (lpcbData == nullptr) {
        return ERROR_SUCCESS;
    }
    const DWORD available = *lpcbData;
    *lpcbData = static_cast<DWORD>(data.size());
    if (lpData == nullptr) {
        return ERROR_SUCCESS;
    }
    // When the buffer is too small, *lpcbData already holds the size needed for a retry.
    if (available < data.size()) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpData, data.data(), data.size());
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
    if (hKey == nullptr || IsPredefined(hKey)) {
        return ERROR_INVALID_HANDLE;
    }
    // Only tags returned by RegOpenKeyEx may reach this point; predefined handles are rejected
    // above.
    delete hKey;
    return ERROR_SUCCESS;
}
