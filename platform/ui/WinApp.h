// The application object. The program has one (InitInstance builds its main
// window, Run turns the event loop); each shared library has its own static
// one, created when the library is loaded, that names the library and makes
// its resources current. All of them share the process's one Qt application;
// the layer connects each module's message boxes, waits and key state to it
// when the module is loaded.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Cursor.h"

#include <string>

class CWnd;

class CWinApp {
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

    HCURSOR LoadStandardCursor(int cursorId) const { return ::LoadStandardCursor(cursorId); }
    void BeginWaitCursor();
    void EndWaitCursor();

    std::string m_strAppName;
    CWnd* m_pMainWnd = nullptr;

protected:
    int m_nExitCode = 0;

private:
    int m_nWaitCursors = 0;
};

// This module's application object (null when it has none).
CWinApp* AfxGetApp();
// Ends the event loop of Run with exitCode.
void PostQuitMessage(int exitCode);
// The program's main: creates the Qt application, then InitInstance, Run and
// ExitInstance of the program's application object. Returns the exit code.
int AfxWinMain(int argc, char** argv);
