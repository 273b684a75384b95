// Shows the application shell's windows: the splash window, the About box
// asking a simulated family-VEK machine (started on a pseudo-terminal unless
// --port names a device) for its versions, the Preferences dialog with that
// port, View Options, the option dialogs of single commands, the question
// box and the coordinate bar with sample values. With --screenshots <folder> it saves a PNG of each
// window there and exits; --language <code> picks the language of the texts.
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/DelAbnormalFacesOptDlg.h"
#include "app/dialogs/DispCoordDlgBar.h"
#include "app/dialogs/MessageBoxDlg.h"
#include "app/dialogs/PrefDlg.h"
#include "app/dialogs/Pt2MeshOptDlg.h"
#include "app/dialogs/SplashWnd.h"
#include "app/dialogs/StlOptionDlg.h"
#include "app/dialogs/ViewOptionDlg.h"
#include "app/dialogs/XVLOptDlg.h"
#include "app/shell/DriverConnection.h"
#include "app/shell/ProgramPaths.h"
#include "document/Preference.h"
#include "drvclient/Q3DIDrvIf.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/Module.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/WindowImage.h"
#include "tools/DemoWindows.h"
#include "tools/vek-sim/VekSimulator.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Shows the window a moment (and saves its picture when asked).
void Show(CWnd& wnd, const std::string& folder, const char* name) {
    PumpDemoMessages(300);
    if (!folder.empty())
        SaveDemoPicture(wnd, folder, name);
}

// A modeless run of the dialog on its template with the values set.
template <class TDialog>
void ShowDialog(TDialog& dialog, UINT templateId, const std::string& folder, const char* name) {
    dialog.Create(templateId);
    dialog.ShowWindow(SW_SHOW);
    Show(dialog, folder, name);
    dialog.DestroyWindow();
}

// The option dialogs of single commands at the program's start values, the
// question box and the coordinate bar.
void ShowCommandOptions(const std::string& folder) {
    CDelAbnormalFacesOptDlg abnormal;
    abnormal.m_bAngle = abnormal.m_bLength = abnormal.m_bExcludeEmpty = 1;
    abnormal.m_nAngle = 65;
    abnormal.m_nLength = 6;
    ShowDialog(abnormal, IDD_DEL_ABNORMAL_FACES, folder, "abnormal-faces");
    CPt2MeshOptDlg mesh;
    ShowDialog(mesh, IDD_PT2MESH_OPTIONS, folder, "polymesh-options");
    CStlOptionDlg format;
    ShowDialog(format, IDD_STL_OPTION, folder, "file-format");
    CXVLOptDlg xvl;
    xvl.m_bReduce = 1;
    xvl.m_nPercent = 50;
    ShowDialog(xvl, IDD_XVL_OPTION, folder, "xvl");
    CMessageBox question;
    question.m_strMessage = "Show the data while scanning?";
    ShowDialog(question, IDD_MESSAGE_BOX, folder, "question");

    CWnd owner;
    owner.Create("Skavo3", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr);
    auto* bar = new CDispCoordDlgBar(); // deletes itself with its window
    bar->Create(&owner, 40, 40);
    const float current[3] = {12.5f, -3.25f, 40.0f}, start[3] = {1, 2, 3}, end[3] = {4, 6, 15};
    bar->ShowPoint(current);
    bar->SetStartPoint(start);
    bar->SetEndPoint(end);
    Show(*bar, folder, "coordinates");
    owner.DestroyWindow();
}

} // namespace

int main(int argc, char** argv) {
    std::string folder, port;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--screenshots") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--language") == 0)
            SetResourceLanguage(argv[i + 1]);
        else if (std::strcmp(argv[i], "--port") == 0)
            port = argv[i + 1];
    }
    ui::EnsureQtApplication();
    std::unique_ptr<CVekSimulator> machine;
    if (port.empty()) {
        machine = std::make_unique<CVekSimulator>();
        if (!machine->Start())
            return 1;
        port = machine->SlavePath();
    }
    CPreference pref;
    pref.m_strPort = port.c_str();
    CDriverConnection connection(pref, CQ3DIDrvIf::GetProgramFolder());

    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    if (CSplashWnd* splash = CSplashWnd::GetSplash())
        Show(*splash, folder, "splash");
    CSplashWnd::PreTranslateAppMessage(WM_KEYDOWN);

    CAboutDlg about(&connection);
    about.Create(IDD_ABOUT);
    PumpMessagesUntil([&] { return about.GetDlgItemText(IDC_ABOUT_FIRMWARE) != "Unknown"; }, 8000);
    Show(about, folder, "about");
    about.DestroyWindow();

    CPrefDlg prefs(connection.GetCurrentDrvIf());
    prefs.m_strPort = pref.m_strPort;
    prefs.m_bDispData = prefs.m_bFitToScrnScan = 1;
    // The scan-end sound the build ships, where the preference points by default.
    prefs.m_strSoundFile = DefaultFileOpenFolder(GetProgramFilePath().c_str()) + "/skavo.wav";
    prefs.Create(IDD_PREFERENCES);
    Show(prefs, folder, "preferences");
    prefs.DestroyWindow();

    CViewOptionDlg options;
    options.m_bOpenGL = 1;
    options.m_nMethod = pref.m_nGL;
    options.m_crWire = pref.m_crForeColor;
    options.m_crRender = pref.m_crFaceColor;
    options.m_crBackTop = pref.m_crBackColor;
    options.m_crBackBottom = pref.m_crBackColor1;
    options.m_crEdge = pref.m_crEdgeColor;
    options.m_bBackFaces = pref.m_bRendBackFace;
    options.Create(IDD_VIEW_OPTIONS);
    Show(options, folder, "view-options");
    options.DestroyWindow();

    ShowCommandOptions(folder);
    return 0;
}
