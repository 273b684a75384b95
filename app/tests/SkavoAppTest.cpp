// The application object as the program runs it: start-up to the main
// window, what it keeps in the profile and on the desktop, the command gate
// and the driver connection wired to the main frame, the language pack, the
// file commands while scanning, opening a file over unsaved changes, and the
// status pane after an export.
#include "app/SkavoApp.h"
#include "SkavoAppFixture.h"

#include "app/dialogs/SplashWnd.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ProgStatusBar.h"
#include "app/frame/StdToolBar.h"
#include "app/shell/CmdMsgEnabler.h"
#include "app/shell/DriverCallbacks.h"
#include "app/shell/ExportCommands.h"
#include "app/shell/MainFrameIds.h"
#include "app/shell/ProgramPaths.h"
#include "document/SkavoDoc.h"
#include "model/Progress.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/system/Module.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/View.h"
#include "stringids/SkavoStringIds.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace {

// ofstream does not create folders, so the parent folders are made first.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(SkavoAppTest, StartUpShowsTheMainWindowAndKeepsThePathsAndPreferences) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = m_app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    // The splash shows because no file was named on the command line.
    EXPECT_NE(CSplashWnd::GetSplash(), nullptr) << "started without a file: the splash shows";
    EXPECT_EQ(&GetDocumentHost(), &m_app);

    const std::string program = GetProgramFilePath();
    // The program's own path is written to the profile at start-up, and the File Open folder
    // defaults from that path.
    EXPECT_EQ(std::string(m_app.GetProfileString("Folder", "Path")), program);
    EXPECT_EQ(m_app.GetFileOpenFolder(), DefaultFileOpenFolder(program.c_str()));
    // The desktop files land under the share folder that the fixture pointed the program to, not
    // under the user's real folders.
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("share/applications/skavo.desktop")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("share/mime/packages/skavo.xml")));

    // The callbacks reach the main frame's view (none until the view is made).
    CView* view = frame->GetActiveView();
    // The driver callbacks are aimed at the view's window, or at nothing when the frame has no
    // view yet.
    EXPECT_EQ(GetDriverCallbackTarget(), view != nullptr ? view->m_hWnd : nullptr);

    m_app.GetPreference().m_nUndoMaxCount = 17;
    Exit();
    // Preferences reach the profile only at exit, and exit also clears the callback target.
    EXPECT_EQ(m_app.GetProfileInt("Preference", "UndoMaxCount", 0), 17u);
    EXPECT_EQ(m_app.GetProfileString("Folder", "FileOpen"), DefaultFileOpenFolder(program.c_str()));
    EXPECT_EQ(GetDriverCallbackTarget(), nullptr);
}

TEST_F(SkavoAppTest, APressAnywhereEndsTheSplashAndIsUsedUp) {
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::GetSplash(), nullptr);
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible())
            window = top;
    }
    ASSERT_NE(window, nullptr);
    // A click on the main window, not on the splash, ends the splash.
    QTest::mouseClick(window, Qt::LeftButton, {}, window->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
}

TEST_F(SkavoAppTest, AProgramStartedWithAFileHasNoSplash) {
    // The missing file's error message is answered by the scripted box, so the test does not hang
    // on it.
    ScriptedMessageBox boxes; // the file does not open, and says so
    ASSERT_TRUE(Start({m_folder.Path("missing.vkj")}));
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
    EXPECT_NE(m_app.GetMainFrame(), nullptr) << "a new document stays in the window";
}

TEST_F(SkavoAppTest, CommandGuardsCloseTheMainFramesGateOnAnyThread) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = m_app.GetMainFrame();
    EXPECT_TRUE(frame->IsCmdMsgEnabled());
    {
        // A guard closes the frame's command gate for as long as it lives.
        CCmdMsgEnabler guard;
        EXPECT_FALSE(frame->IsCmdMsgEnabled());
        std::thread([frame] {
            CCmdMsgEnabler worker;
            EXPECT_FALSE(frame->IsCmdMsgEnabled());
        }).join();
        // Ending the worker's guard does not reopen the gate while the outer guard lives, even
        // though the two lived on different threads.
        EXPECT_FALSE(frame->IsCmdMsgEnabled()) << "the outer guard still holds";
    }
    EXPECT_TRUE(frame->IsCmdMsgEnabled());
}

TEST_F(SkavoAppTest, NewOpenAndSaveWaitWhileAScanRuns) {
    ASSERT_TRUE(Start());
    // IsButtonEnabled runs the frame's idle update first, so each state read reflects the scanning
    // flag just set.
    EXPECT_TRUE(IsButtonEnabled(ID_FILE_OPEN));
    m_app.SetScanning(TRUE);
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE})
        EXPECT_FALSE(IsButtonEnabled(id)) << id;
    m_app.SetScanning(FALSE);
    EXPECT_TRUE(IsButtonEnabled(ID_FILE_NEW));
}

TEST_F(SkavoAppTest, ARefusedSaveQuestionKeepsTheDocumentAndOpensNothing) {
    ASSERT_TRUE(Start());
    CDocument* doc = m_app.GetDocTemplate()->GetDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    ScriptedMessageBox boxes;
    // Cancel is the answer to the save question.
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.Path("other.vkj").c_str()), doc);
    // Only one box appears, so the missing file was never tried.
    ASSERT_EQ(boxes.Calls().size(), 1u) << "only the save question";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::string(doc->GetPathName()), "");
    // The flag is cleared so that Exit's close does not ask the save question again.
    doc->SetModifiedFlag(FALSE);
}

// The export writes through the status bar's progress and gives the pane
// back with the idle text of the language, not an empty pane.
TEST_F(SkavoAppTest, AfterAnExportTheStatusPaneSaysReadyInTheLanguage) {
    // The guard object puts the resource language back even when an ASSERT below returns early.
    struct French {
        French() { SetResourceLanguage("fr"); }
        ~French() { SetResourceLanguage(nullptr); }
    } french;
    ASSERT_TRUE(StartWithoutSplash());
    auto* doc = dynamic_cast<CSkavoDoc*>(m_app.GetDocTemplate()->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(m_app.OpenDocumentFile(Sample("plane-scan.vkj").c_str()), doc);
    Pump();
    CProgStatusBar* bar = m_app.GetMainFrame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(m_app.GetMainFrame()->IsStatusBarVisible())
        << "the export's progress is in the bar";
    // The pane gets a busy text first, so the check below sees it replaced rather than left as it
    // was.
    bar->SetPaneText(0, "Exporte les données dans un fichier STL");
    const std::string stl = m_folder.Path("plane-scan.stl");
    {
        CProgress progress;
        EXPECT_TRUE(WriteExport(*doc, ID_EXPORT_STL, stl.c_str(), tagEXPORT_OPTIONS(), &progress));
    }
    EXPECT_TRUE(std::filesystem::exists(stl));
    // The pane text is checked after the progress object's scope has ended.
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Prêt");
    Exit();
}

// A language pack made from the program's own resources, with the text
// "Unknown" changed and the signature given.
std::string MakePack(const TempFolder& folder, const std::string& signature) {
    const std::string pack = folder.Path("pack");
    std::filesystem::copy(std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/resources/Skavo", pack,
                          std::filesystem::copy_options::recursive);
    const std::string file = pack + "/strings/app.en.txt";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first occurrence of each text is replaced. A text not found fails the test but
    // leaves the pack as copied.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"Unknown\"", "\"Unknown (pack)\""},
          {"\"Skavo Resource #0\"", "\"" + signature + "\""}}) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    WriteText(file, text);
    return pack;
}

TEST_F(SkavoAppTest, ALanguagePackIsUsedOnlyWithTheProgramsSignature) {
    const std::string pack = MakePack(m_folder, "Skavo Resource #0");
    m_app.m_strLanguagePackPath = pack;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app.GetLanguagePack().empty());
    CString unknown;
    unknown.LoadString(IDS_UNKNOWN);
    EXPECT_EQ(std::string(unknown), "Unknown (pack)");
    const std::string module = m_app.GetLanguagePack();
    Exit();
    unknown.LoadString(IDS_UNKNOWN);
    EXPECT_EQ(std::string(unknown), "Unknown") << "the program's own texts after exit";
    // Loading from the pack's module path no longer yields the pack's text after exit.
    CResourceModuleScope scope(module.c_str());
    unknown.LoadString(IDS_UNKNOWN);
    EXPECT_NE(std::string(unknown), "Unknown (pack)") << "the pack is freed at exit";
}

// This is a plain test, not the fixture, because the pack must exist before the app object is set
// up. It repeats by hand what the fixture does: the profile folder, Qt, the app's paths, argv, and
// the close and exit.
TEST(SkavoAppLanguagePack, APackWithAnotherSignatureIsDropped) {
    TempFolder folder;
    setenv("SKAVO_CONFIG_HOME", folder.Path("config").c_str(), 1);
    ui::EnsureQtApplication();
    MakePack(folder, "Skavo Resource #9");
    {
        CSkavoApp app;
        app.m_strDesktopDataFolder = folder.Path("share");
        app.m_strLanguagePackPath = folder.Path("pack");
        // argv points into these local arrays, which live as long as app does inside the block.
        char name[] = "skavo";
        char* argv[] = {name};
        app.m_argc = 1;
        app.m_argv = argv;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.GetLanguagePack().empty());
        CString unknown;
        unknown.LoadString(IDS_UNKNOWN);
        EXPECT_EQ(std::string(unknown), "Unknown");
        app.GetMainFrame()->SendMessage(WM_CLOSE);
        if (CSplashWnd* splash = CSplashWnd::GetSplash())
            splash->DestroyWindow();
        app.ExitInstance();
    }
    // The variable is unset only after the block has destroyed the app.
    unsetenv("SKAVO_CONFIG_HOME");
}

TEST_F(SkavoAppTest, ConnectingToTheScannerWorksTheFramesGateAndRescanImage) {
    CVekSimulator sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(Start());
    // The port is the simulator's end, and the last family is set to QRN so that the change to VEK
    // below can only come from the connection.
    m_app.GetPreference().m_strPort = sim.SlavePath().c_str();
    m_app.GetPreference().m_nLastUseDrvID = DRV_FAMILY_QRN;
    CSkavoBaseDrvIf* drvIf = nullptr;
    try {
        drvIf = m_app.GetDrvIf(TRUE, TRUE);
    } catch (CSkavoDrvIfException* e) {
        ADD_FAILURE() << "connection failed with code " << e->m_nCode;
        delete e;
    }
    ASSERT_NE(drvIf, nullptr);
    EXPECT_TRUE(m_app.GetDriverConnection().IsVekConfirmed());
    EXPECT_EQ(m_app.GetPreference().m_nLastUseDrvID, DRV_FAMILY_VEK);
    CStdToolBar* bar = m_app.GetMainFrame()->GetStdToolBar();
    UINT id = 0, style = 0;
    int image = -1;
    bar->GetButtonInfo(bar->CommandToIndex(ID_RESCAN), id, style, image);
    // After connecting, the Rescan button shows the image of the family the connection found.
    EXPECT_EQ(image, bar->m_nRescanImageVEK);
    EXPECT_TRUE(m_app.GetMainFrame()->IsCmdMsgEnabled()) << "the gate opens after connecting";
}

} // namespace
