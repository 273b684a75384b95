#include "app/shell/VersionText.h"

#include "platform/core/resources/Resources.h"
#include "platform/core/resources/VersionInfo.h"

namespace {

void Take(const CFileVersionInfo& info, DWORD* ms, DWORD* ls, CString* notice) {
    *ms = info.dwFileVersionMS;
    *ls = info.dwFileVersionLS;
    if (notice != nullptr)
        *notice = info.GetString("LegalCopyright").c_str();
}

} // namespace

CString FormatProgramVersion(DWORD ms, DWORD ls) {
    CString text;
    const int major = HIWORD(ms), minor = LOWORD(ms), build = HIWORD(ls), revision = LOWORD(ls);
    if (revision != 0)
        text.Format("Ver. %d.%d%d.%d", major, minor, build, revision);
    else
        text.Format("Ver. %d.%d%d", major, minor, build);
    return text;
}

CString FormatDriverVersion(int version, LPCTSTR family) {
    CString text;
    // %02d pads the remainder to two digits, so 105 prints as "Ver. 1.05", not "Ver. 1.5".
    text.Format("Ver. %d.%02d (%s)", version / 100, version % 100, family);
    return text;
}

CString SplashNotice(const CString& notice) {
    CString text = notice;
    text.Replace("(C)", "\xc2\xa9");
    return text;
}

BOOL GetFileVersionInfoOf(LPCTSTR path, DWORD* ms, DWORD* ls, CString* notice) {
    CFileVersionInfo info;
    if (!ReadFileVersionInfo(path, info))
        return FALSE;
    Take(info, ms, ls, notice);
    return TRUE;
}

BOOL GetResourceModuleVersion(DWORD* ms, DWORD* ls, CString* notice) {
    CFileVersionInfo info;
    if (!GetModuleVersionInfo(AfxGetResourceModule().c_str(), info))
        return FALSE;
    Take(info, ms, ls, notice);
    return TRUE;
}
