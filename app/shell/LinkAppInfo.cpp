#include "app/shell/LinkAppInfo.h"

#include "app/shell/VersionText.h"
#include "platform/core/settings/Registry.h"

#include <vector>

namespace {

constexpr DWORD PATH_BYTES = 260;
constexpr DWORD VERSION_ANY = 0;

// One registry key to try: where, which program key, and the least
// FileVersionMS (major.minor) that makes the flag 1 when found there.
struct KeyTry {
    HKEY root;
    const char* name;
    DWORD minVersion;
};

// The trials of each program, in order. The Mesh Tailor gate asks for 2.0,
// the version its refusal message names.
const std::vector<KeyTry>& TriesOf(int app) {
    static const std::vector<KeyTry> tries[LINK_APP_COUNT] = {
        {{HKEY_LOCAL_MACHINE, "FRAVEN Player 4", 0x00010002},
         {HKEY_CURRENT_USER, "FRAVEN Player 4", 0x00010002},
         {HKEY_LOCAL_MACHINE, "FRAVEN Player", VERSION_ANY},
         {HKEY_CURRENT_USER, "FRAVEN Player", VERSION_ANY}},
        {{HKEY_LOCAL_MACHINE, "Mesh Tailor", 0x00020000},
         {HKEY_CURRENT_USER, "Mesh Tailor", 0x00020000}},
        {{HKEY_LOCAL_MACHINE, "Relief Carver", 0x00010007},
         {HKEY_CURRENT_USER, "Relief Carver", 0x00010007},
         {HKEY_CURRENT_USER, "ReliefCarver", 0x00010007}},
    };
    return tries[app];
}

// The "Path" value of the program's folder key; FALSE when the key does not
// open or has no such text.
BOOL ReadProgramPath(const KeyTry& key, CString& path) {
    CString subKey;
    subKey.Format("Software\\Mestiv VZ Corporation\\%s\\Folder", key.name);
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(key.root, subKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    char buffer[PATH_BYTES] = {};
    DWORD bytes = sizeof buffer;
    DWORD type = 0;
    const LONG result =
        RegQueryValueEx(hKey, "Path", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(hKey);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return FALSE;
    buffer[PATH_BYTES - 1] = '\0';
    path = buffer;
    return TRUE;
}

} // namespace

CLinkAppInfo::CLinkAppInfo() {
    for (int& ok : m_bVersionOK)
        ok = 1;
}

void CLinkAppInfo::Lookup() {
    for (int app = 0; app < LINK_APP_COUNT; ++app) {
        for (const KeyTry& key : TriesOf(app)) {
            if (!ReadProgramPath(key, m_strPath[app]))
                continue;
            DWORD ms = 0, ls = 0;
            if (GetFileVersionInfoOf(m_strPath[app], &ms, &ls, nullptr))
                m_bVersionOK[app] = ms >= key.minVersion ? 1 : 0;
            break;
        }
    }
}

namespace {

const CLinkAppInfo* g_pInstalledLinkApps = nullptr;

} // namespace

const CLinkAppInfo& GetInstalledLinkApps() {
    static const CLinkAppInfo none;
    return g_pInstalledLinkApps != nullptr ? *g_pInstalledLinkApps : none;
}

void InstallLinkApps(const CLinkAppInfo* pInfo) {
    g_pInstalledLinkApps = pInfo;
}
