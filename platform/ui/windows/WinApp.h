// The application object. The program has one (InitInstance builds its main
// window, Run turns the event loop); each shared library has its own static
// one, created when the library is loaded, that names the library and makes
// its resources current. All of them share the process's one Qt application;
// the layer connects each module's message boxes, waits and key state to it
// when the module is loaded.
#pragma once

#include "platform/core/CmdTarget.h"
#include "platform/core/Types.h"
#include "platform/core/settings/ProfileStore.h"
#include "platform/core/settings/RecentFileList.h"
#include "platform/ui/gdi/Cursor.h"

#include <memory>
#include <string>

class CDocument;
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
    // Writes the recent-file list; the exit code.
    virtual int ExitInstance();
    // Runs the application loop until PostQuitMessage or the last window
    // closes; the exit code.
    virtual int Run();

    // The recent-file list of nMaxMRU files ("Recent File List"), read from
    // the profile; ExitInstance writes it back.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual void AddToRecentFileList(LPCTSTR path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Opens a file as the program's document (the recent-file items, the
    // command line); by default there is no document.
    virtual CDocument* OpenDocumentFile(LPCTSTR path);

    // The command line AfxWinMain was given.
    int m_argc = 0;
    char** m_argv = nullptr;

    // An input message before the window it is for gets it: by default given
    // to that window and its parents up to its top-level window
    // (CWnd::WalkPreTranslateTree), so a frame's accelerators work in all of
    // its children. TRUE when it was used up.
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
    // The recent-file items of the File menu: opening one, and the items
    // themselves (the list's files, or the item greyed while it is empty).
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    int m_nExitCode = 0;

private:
    int m_nWaitCursors = 0;
    CProfileStore m_profile;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    CString m_strRecentFileItem; // the menu's own text of the first recent-file item
};

// This module's application object (null when it has none).
CWinApp* AfxGetApp();
// Ends the application loop of Run with exitCode, and every modal loop
// running inside it. While no application loop runs it does nothing: no loop
// started later is ended by it.
void PostQuitMessage(int exitCode);
// The program's main: creates the Qt application, then InitInstance, Run and
// ExitInstance of the program's application object. Returns the exit code.
int AfxWinMain(int argc, char** argv);
