// The application object. The program has one (InitInstance builds its main
// window, Run turns the event loop); each shared library has its own static
// one, created when the library is loaded, that names the library and makes
// its resources current. All of them share the process's one Qt application;
// the layer connects each module's message boxes, waits and key state to it
// when the module is loaded.
#pragma once

#include "platform/core/CmdTarget.h"
#include "platform/core/ProfileStore.h"
#include "platform/core/Types.h"
#include "platform/ui/Cursor.h"

#include <string>

class CWnd;
struct MSG;

// The application is the last stop of the frames' command route.
class CWinApp : public CCmdTarget {
public:
    // appName: the title message boxes carry (program title or library file name);
    // resourceModule: the module whose resources the code uses (null: the default one).
    explicit CWinApp(LPCTSTR appName = nullptr, LPCTSTR resourceModule = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    // Runs the event loop until PostQuitMessage or the last window closes.
    virtual int Run();

    // A key message before the window with the focus gets it: by default the
    // main frame's accelerators. TRUE when it was used up.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The application's profile (settings under the company key and the
    // application's name).
    void SetRegistryKey(LPCTSTR company) { m_profile.SetRegistryKey(company); }
    CProfileStore& GetProfile() { return m_profile; }
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const {
        return m_profile.GetProfileInt(section, entry, nDefault);
    }
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue) {
        return m_profile.WriteProfileInt(section, entry, nValue);
    }
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault = nullptr) const {
        return m_profile.GetProfileString(section, entry, lpszDefault);
    }
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
        return m_profile.WriteProfileString(section, entry, value);
    }
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** ppData, UINT* pBytes) const {
        return m_profile.GetProfileBinary(section, entry, ppData, pBytes);
    }
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData, UINT nBytes) {
        return m_profile.WriteProfileBinary(section, entry, pData, nBytes);
    }

    HCURSOR LoadStandardCursor(int cursorId) const { return ::LoadStandardCursor(cursorId); }
    void BeginWaitCursor();
    void EndWaitCursor();

    std::string m_strAppName;
    CWnd* m_pMainWnd = nullptr;
    // How the main window is first shown (SW_*).
    int m_nCmdShow = 1;

protected:
    int m_nExitCode = 0;

private:
    int m_nWaitCursors = 0;
    CProfileStore m_profile;
};

// This module's application object (null when it has none).
CWinApp* AfxGetApp();
// Ends the event loop of Run with exitCode.
void PostQuitMessage(int exitCode);
// The program's main: creates the Qt application, then InitInstance, Run and
// ExitInstance of the program's application object. Returns the exit code.
int AfxWinMain(int argc, char** argv);
