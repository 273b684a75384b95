// CSkavoApp: the program's one application object. It runs the start-up
// (language pack, profile, File Open folder, preferences, sibling programs,
// the document template, the desktop's file types, the file named on the
// command line) and the exit, owns the preferences and the driver connection,
// serves the document as its host, and handles the commands About,
// Preferences, Open, New and Contents. No driver library is loaded at
// start-up: the first command that needs the scanner connects.
#pragma once

#include "app/dialogs/CheckedMessageBoxDlg.h"
#include "app/frame/ProgressDisplays.h"
#include "app/shell/DriverConnection.h"
#include "app/shell/LinkAppInfo.h"
#include "contracts/driver/DrvRecords.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/windows/WinApp.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CSkavoBaseDrvIf;

class CSkavoApp : public CWinApp, public IDocumentHost {
public:
    CSkavoApp();
    ~CSkavoApp() override;

    BOOL InitInstance() override;
    // Saves the preferences and the File Open folder, drops the language pack
    // and the driver interface (unloading its library).
    int ExitInstance() override;
    // Asks to save the present document first (a refusal opens nothing),
    // then opens the path in the spelling the file system stores.
    CDocument* OpenDocumentFile(LPCTSTR path) override;
    // A key or mouse press ends the splash window and is used up.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // IDocumentHost: the preferences, the scanning flag and the driver.
    CPreference& GetPreference() override { return m_pref; }
    BOOL IsScanning() const override { return m_bScanning; }
    CSkavoBaseDrvIf* GetDrvIf(BOOL bInit, BOOL bConnect) override;
    void RecheckScanner() override;
    BOOL GetAskDispData() const override { return m_bAskDispData; }
    void SetAskDispData(BOOL bAsk) override { m_bAskDispData = bAsk; }
    void SetScanListDocument(CSkavoDoc* pDoc) override;

    // The view's scan begin and scan end.
    void SetScanning(BOOL bScanning) override { m_bScanning = bScanning; }
    // Hands the program's callbacks to the driver again.
    BOOL InitDriver() { return m_connection.InitDriver(); }
    // Ends a firmware wait inside a running GetDrvIf.
    void CancelDrvIf() { m_connection.CancelDrvIf(); }
    CDriverConnection& GetDriverConnection() { return m_connection; }

    CString GetFileOpenFolder() const { return m_strFileOpenFolder; }
    // "Preference"/"PrintArea" as 16 bytes, unless all four values are 0.
    void SavePrintArea(const RECT& area);
    // The scan-end sound: file, else the "SoundFile" preference; plays
    // asynchronously. FALSE when a named file cannot be played.
    BOOL PlayScanEndSound(const CString& file) const;

    const CLinkAppInfo& GetLinkApps() const { return m_linkApps; }
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    CMainFrame* GetMainFrame() const;
    // The resource module of the language pack in use; empty when the
    // program's own texts are used.
    const std::string& GetLanguagePack() const { return m_strLanguagePack; }

    // Where the desktop's file types are written (empty: the user's data
    // folder) and where the language pack is looked for (empty: beside the
    // program); set before InitInstance to place them elsewhere.
    std::string m_strDesktopDataFolder;
    std::string m_strLanguagePackPath;

protected:
    void OnAppAbout();
    void OnFilePreferences();
    void OnHelpContents();
    void OnFileOpen();
    void OnFileNew();
    void OnUpdateFileCmd(CCmdUI* pCmdUI);

private:
    // Start-up pieces, in the order InitInstance runs them.
    void UseLanguagePack(const CString& programPath);
    void ReadFileOpenFolder(const CString& programPath);
    BOOL CreateMainWindow();
    void ConnectMainFrame();
    // The scanner's modes for the Rescan pop-up (0, a connection error code,
    // or -1 when nothing is to be reported).
    int ReadScanModes(std::vector<tagSCANMODEINFO>& modes);
    // The driver interface for Preferences: loaded, not connected; a failure
    // is reported and gives NULL.
    CSkavoBaseDrvIf* LoadDrvIfReporting();

    std::string m_strLanguagePack;
    CPreference m_pref;
    CString m_strDocExt;
    CString m_strFileOpenFolder;
    CLinkAppInfo m_linkApps;
    CDriverConnection m_connection;
    BOOL m_bScanning = FALSE;
    BOOL m_bAskDispData = TRUE;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    CMainFrameProgressDisplayFactory m_progressDisplays;
    CCheckedMessageBoxDlg m_checkedMessageBox; // the document's checked questions
};
