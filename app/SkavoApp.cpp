// The application object's start-up, exit, document host services and its
// commands About, Open, New and Contents (Preferences: SkavoAppPreferences.cpp).
#include "app/SkavoApp.h"

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/SplashWnd.h"
#include "app/frame/MainFrame.h"
#include "app/scanlist/ObjListDlg.h"
#include "app/shell/CmdMsgEnabler.h"
#include "app/shell/DesktopFileTypes.h"
#include "app/shell/DriverCallbacks.h"
#include "app/shell/HelpContents.h"
#include "app/shell/MainFrameIds.h"
#include "app/shell/ProgramPaths.h"
#include "app/shell/ScanEndSound.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "platform/core/files/File.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/ResourcePack.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/settings/SettingsStore.h"
#include "platform/core/strings/PathSplit.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Module.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/FileDialogFolders.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/frames/View.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>

namespace {

// The registry key passed to SetRegistryKey in InitInstance; every profile read and write below
// goes under it.
constexpr LPCTSTR COMPANY_KEY = "Mestiv VZ Corporation";
// The recent-file list keeps this many entries, given to LoadStdProfileSettings at start-up.
constexpr UINT RECENT_FILES = 10;
constexpr LPCTSTR FOLDER_SECTION = "Folder";
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_HELP_CONTENTS = 57666;
constexpr UINT ID_FILE_PREFERENCES = 32777;
// Four 32-bit values of a RECT at 4 bytes each: left, top, right, bottom fill bytes 0-3, 4-7, 8-11
// and 12-15.
constexpr size_t PRINT_AREA_BYTES = 16;
constexpr int MODE_INFO_BYTES = 80; // the part of a mode's record the program reads
// The resource module a language pack is loaded as.
constexpr LPCSTR LANGUAGE_PACK_MODULE = "Skavo.lang";

} // namespace

// Members are built in declaration order, and m_pref is declared before m_connection, so the
// preferences handed to the connection are already constructed; the connection also gets the
// folder that holds the program file.
CSkavoApp::CSkavoApp()
    : CWinApp("Skavo3", "Skavo"), m_connection(m_pref, FolderOfPath(GetProgramFilePath()).c_str()) {
    MapCommand(ID_APP_ABOUT, &CSkavoApp::OnAppAbout);
    MapCommand(ID_FILE_PREFERENCES, &CSkavoApp::OnFilePreferences);
    MapCommand(ID_HELP_CONTENTS, &CSkavoApp::OnHelpContents);
    MapCommand(ID_FILE_OPEN, &CSkavoApp::OnFileOpen);
    MapCommand(ID_FILE_NEW, &CSkavoApp::OnFileNew);
    // New, Open and Save all get their enabled state from OnUpdateFileCmd, which greys them while
    // a scan runs.
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE})
        MapUpdateCommandUI(id, &CSkavoApp::OnUpdateFileCmd);
}

// The host is cleared only while it still points at this object, so a host registered by something
// else is left alone; ExitInstance does the same check, so reaching here after it changes nothing.
CSkavoApp::~CSkavoApp() {
    if (&GetDocumentHost() == this)
        SetDocumentHost(nullptr);
}

BOOL CSkavoApp::InitInstance() {
    // Only the first argument is taken as a file to open; any further arguments are ignored.
    const char* fileArgument = m_argc > 1 ? m_argv[1] : nullptr;
    // The splash shows only when the program starts without a file.
    CSplashWnd::EnableSplashScreen(fileArgument == nullptr);
    const CString programPath = GetProgramFilePath().c_str();
    // The language pack is chosen before any window or document exists, so once a pack is
    // accepted, the texts loaded after this come from it.
    UseLanguagePack(programPath);
    // The key is set before the first profile write on the next line, which depends on it.
    SetRegistryKey(COMPANY_KEY);
    WriteProfileString(FOLDER_SECTION, "Path", programPath);
    LoadStdProfileSettings(RECENT_FILES);
    // This runs before m_pref.Load, which receives the folder it reads.
    ReadFileOpenFolder(programPath);
    // Saves and exports never start in the program's own folders by themselves.
    ui::SetFileDialogProgramFolders(
        {FolderOfPath(std::string(programPath)), std::string(DefaultFileOpenFolder(programPath))});
    m_pref.Load(GetProfile(), m_strFileOpenFolder);
    m_linkApps.Lookup();
    InstallLinkApps(&m_linkApps);
    // The host is registered before the document template below creates any document.
    SetDocumentHost(this);
    SetProgressDisplayFactory(&m_progressDisplays);
    ICheckedMessageBox::Install(&m_checkedMessageBox);

    // The document template: the document, the main frame and its view.
    m_pDocTemplate = std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return static_cast<CDocument*>(new CSkavoDoc()); },
        [] { return static_cast<CFrameWnd*>(new CMainFrame()); }, &CSkavoView::CreateObject);
    // m_strDocExt gets the template's filter extension; OnFileOpen uses it as the dialog's default
    // extension.
    m_pDocTemplate->GetDocString(m_strDocExt, CSingleDocTemplate::filterExt);

    // A folder set before InitInstance is kept; only an empty one falls back to the user's data
    // folder.
    if (m_strDesktopDataFolder.empty())
        m_strDesktopDataFolder = GetUserDataFolder();
    RegisterDesktopFileTypes(programPath, m_strDesktopDataFolder);

    // The file named on the command line, else a new document. A file that
    // fails to open has shown why and leaves a new document in the window.
    if (fileArgument != nullptr)
        OpenDocumentFile(fileArgument);
    else
        m_pDocTemplate->OpenDocumentFile(nullptr);
    // The window is shown only after a document is in place; a FALSE here, when there is no
    // CMainFrame, ends start-up.
    return CreateMainWindow();
}

BOOL CSkavoApp::CreateMainWindow() {
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return FALSE;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    // ConnectMainFrame runs only after the null check above, because it uses the frame without
    // testing it.
    ConnectMainFrame();
    // The button image follows the driver family used last; the callback installed by
    // ConnectMainFrame updates it once a driver initialises.
    frame->SetRescanButtonImage(m_pref.m_nLastUseDrvID == DRV_FAMILY_QRN);
    // The driver's callbacks reach the main view, once the frame has one.
    CView* view = frame->GetActiveView();
    // With no active view, a null handle is given, so callbacks have no target window.
    SetDriverCallbackTarget(view != nullptr ? view->m_hWnd : nullptr);
    return TRUE;
}

void CSkavoApp::ConnectMainFrame() {
    CMainFrame* frame = GetMainFrame();
    const HWND hFrame = frame->m_hWnd;
    // The guards may run on a worker: the frame is found by its handle,
    // whose window the GUI thread destroys only after the last worker ended.
    CCmdMsgEnabler::SetCommandGate([hFrame](BOOL bEnabled) {
        if (auto* mainFrame = dynamic_cast<CMainFrame*>(CWnd::FromHandle(hFrame)))
            mainFrame->SetCmdMsgEnabled(bEnabled);
    });
    // The frame is looked up again on each call, so the callback does nothing once there is no
    // main frame.
    m_connection.m_onDriverInitialised = [this](int family) {
        if (CMainFrame* mainFrame = GetMainFrame())
            mainFrame->SetRescanButtonImage(family == DRV_FAMILY_QRN);
    };
    frame->SetScanModeSource(
        [this](std::vector<tagSCANMODEINFO>& modes) { return ReadScanModes(modes); });
}

// Appends to modes without clearing it first; 0 means the scanner answered, even when no mode was
// readable.
int CSkavoApp::ReadScanModes(std::vector<tagSCANMODEINFO>& modes) {
    CSkavoBaseDrvIf* drvIf = nullptr;
    try {
        // Initialises and connects; a failure arrives as a heap-allocated exception, which is
        // freed here after its code is copied.
        drvIf = GetDrvIf(TRUE, TRUE);
    } catch (CSkavoDrvIfException* e) {
        const int code = e->m_nCode;
        delete e;
        return code;
    }
    // A null interface without an exception is reported as -1.
    if (drvIf == nullptr)
        return -1;
    const int count = drvIf->GetNumberOfScanModes();
    for (int mode = 0; mode < count; ++mode) {
        tagSCANMODEINFO info{};
        // Each record starts zeroed and only MODE_INFO_BYTES are filled; a mode that cannot be
        // read is skipped, so with 3 modes and mode 1 failing, two entries are added.
        if (drvIf->GetScanModeInfo(mode, &info, MODE_INFO_BYTES))
            modes.push_back(info);
    }
    return 0;
}

// Null when there is no main window or when it is not a CMainFrame.
CMainFrame* CSkavoApp::GetMainFrame() const {
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

void CSkavoApp::UseLanguagePack(const CString& programPath) {
    // A pack is used only when it carries the program's own signature text.
    const std::string folder = !m_strLanguagePackPath.empty()
                                   ? m_strLanguagePackPath
                                   : std::string(LanguagePackPath(programPath));
    // The program's own signature is read before any pack is loaded, so it comes from the
    // program's resources.
    const CString own = LoadStringResource(IDS_RESOURCE_SIGNATURE);
    // An empty name means no pack was loaded, and the program's own texts stay in use.
    const std::string module = LoadResourcePack(folder, LANGUAGE_PACK_MODULE);
    if (module.empty())
        return;
    CString packed;
    {
        // The signature is read from the pack only while this scope object lives inside the block.
        CResourceModuleScope scope(module.c_str());
        packed = LoadStringResource(IDS_RESOURCE_SIGNATURE);
    }
    // If the program's own signature is empty, every pack is rejected; a rejected pack is freed at
    // once and never becomes the resource module.
    if (own.IsEmpty() || packed != own) {
        FreeResourcePack(module);
        return;
    }
    // The accepted module is remembered so that ExitInstance can reset the resource module and
    // free it.
    AfxSetResourceModule(module.c_str());
    m_strLanguagePack = module;
}

void CSkavoApp::ReadFileOpenFolder(const CString& programPath) {
    // A stored FileOpen value is used as it is; an empty or missing one falls back to the default
    // folder beside the program.
    m_strFileOpenFolder = GetProfileString(FOLDER_SECTION, "FileOpen", "");
    if (m_strFileOpenFolder.IsEmpty())
        m_strFileOpenFolder = DefaultFileOpenFolder(programPath);
}

// Preferences and the folder are saved first. The command gate and the callback target are cleared
// before the driver interface is deleted. The resource module is reset to null before the pack is
// freed, so nothing is loaded from a freed module.
int CSkavoApp::ExitInstance() {
    m_pref.Save(GetProfile());
    WriteProfileString(FOLDER_SECTION, "FileOpen", m_strFileOpenFolder);
    CCmdMsgEnabler::SetCommandGate(nullptr);
    SetDriverCallbackTarget(nullptr);
    InstallLinkApps(nullptr);
    m_connection.DeleteDrvIf();
    m_pDocTemplate.reset();
    SetProgressDisplayFactory(nullptr);
    ICheckedMessageBox::Install(nullptr);
    if (&GetDocumentHost() == this)
        SetDocumentHost(nullptr);
    if (!m_strLanguagePack.empty()) {
        AfxSetResourceModule(nullptr);
        FreeResourcePack(m_strLanguagePack);
        m_strLanguagePack.clear();
    }
    return CWinApp::ExitInstance();
}

CDocument* CSkavoApp::OpenDocumentFile(LPCTSTR path) {
    // Before InitInstance creates the template, nothing can be opened and null is returned.
    if (m_pDocTemplate == nullptr)
        return nullptr;
    // A print preview shows the document as it was: it ends before the
    // document changes.
    if (CFrameWnd* frame = m_pDocTemplate->GetFrame())
        frame->ClosePrintPreview();
    if (CDocument* doc = m_pDocTemplate->GetDocument()) {
        // If the user refuses, the present document is returned rather than null; otherwise it is
        // reset to a new document before the file is read.
        if (!doc->SaveModified())
            return doc; // refused: the present document stays
        doc->OnNewDocument();
    }
    // A path named relative to the folder the program started in is made
    // whole: the document and the recent-file list keep it so.
    const CString canonical = StoredPathSpelling(FullPathName(path));
    return m_pDocTemplate->OpenDocumentFile(canonical);
}

BOOL CSkavoApp::PreTranslateMessage(MSG* pMsg) {
    // Messages the splash window uses up never reach the normal translation.
    if (CSplashWnd::PreTranslateAppMessage(pMsg->message))
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

CSkavoBaseDrvIf* CSkavoApp::GetDrvIf(BOOL bInit, BOOL bConnect) {
    return m_connection.GetDrvIf(bInit, bConnect);
}

void CSkavoApp::RecheckScanner() {
    m_connection.RecheckScanner();
}

void CSkavoApp::SetScanListDocument(CSkavoDoc* pDoc) {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (frame != nullptr && frame->GetScanList() != nullptr)
        frame->GetScanList()->SetDocument(pDoc);
}

void CSkavoApp::SavePrintArea(const RECT& area) {
    // An all-zero area is not written, so the value stored earlier stays in the profile.
    if (area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0)
        return;
    BYTE bytes[PRINT_AREA_BYTES];
    const int32_t values[] = {area.left, area.top, area.right, area.bottom};
    for (size_t i = 0; i < 4; ++i) {
        // Each value is stored low byte first: left = 1 gives 01 00 00 00, and left = -1 gives FF
        // FF FF FF.
        const auto v = static_cast<uint32_t>(values[i]);
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<BYTE>(v >> (8 * b));
    }
    WriteProfileBinary(CPreference::SECTION, "PrintArea", bytes, PRINT_AREA_BYTES);
}

BOOL CSkavoApp::PlayScanEndSound(const CString& file) const {
    return ::PlayScanEndSound(file, m_pref);
}

void CSkavoApp::OnAppAbout() {
    // The dialog gets the driver connection so that it can ask for the driver and firmware
    // versions.
    CAboutDlg about(&m_connection, m_pMainWnd);
    about.DoModal();
}

void CSkavoApp::OnHelpContents() {
    // Help is opened for the language of the resources in use, so an accepted language pack picks
    // the help language.
    ShowProgramHelp(GetProgramFilePath().c_str(), GetResourceLanguage());
}

void CSkavoApp::OnFileOpen() {
    CString filter = LoadStringResource(IDS_OPEN_FILTER);
    CString all;
    all.LoadString(AFX_IDS_ALLFILTER);
    // The program's filter is followed by an all-files entry, and "||" ends the list.
    filter += all + "|*.*||";
    // The dialog wants the extension without its dot: ".xyz" becomes "xyz", and "xyz" is kept as
    // it is.
    const CString defaultExt = m_strDocExt.Left(1) == "." ? m_strDocExt.Mid(1) : m_strDocExt;
    CFileDialog dialog(TRUE, defaultExt, nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, filter,
                       m_pMainWnd);
    if (!m_strFileOpenFolder.IsEmpty())
        dialog.SetInitialFolder(m_strFileOpenFolder);
    CString title;
    title.LoadString(AFX_IDS_OPENFILE);
    dialog.SetTitle(title);
    // A cancelled dialog changes neither the document nor the remembered folder.
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    OpenDocumentFile(path);
    char folder[_MAX_DIR] = "";
    _splitpath(path, nullptr, folder, nullptr, nullptr);
    // The folder is remembered whether or not the open succeeded; an empty directory part leaves
    // the previous folder.
    if (folder[0] != '\0')
        m_strFileOpenFolder = folder;
}

void CSkavoApp::OnFileNew() {
    // This goes straight to the template, not through this class's OpenDocumentFile and its save
    // question.
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CSkavoApp::OnUpdateFileCmd(CCmdUI* pCmdUI) {
    // m_bScanning is set through SetScanning at the view's scan begin and end.
    pCmdUI->Enable(!m_bScanning);
}
