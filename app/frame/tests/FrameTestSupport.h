// The shared set-up of the main frame's tests: an application with a profile
// in a temporary folder, and a main frame opened and closed as the program
// does it, with a view in its middle.
#pragma once

#include "app/frame/MainFrame.h"
#include "app/shell/MainFrameIds.h"
#include "model/Progress.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/windows/WinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

// A command of the menu bar the tests count (File > New).
inline constexpr UINT kProbeCommand = 57600;

class FrameTestApp : public CWinApp {
public:
    FrameTestApp() : CWinApp("Skavo3") {
        MapCommand(kProbeCommand, &FrameTestApp::OnProbe);
        MapCommand(ID_FILE_SCAN, &FrameTestApp::OnScan);
        SetRegistryKey("Frame Test Corporation");
    }
    void OnProbe() { ++m_nProbes; }
    void OnScan() { ++m_nScans; }
    // Notes the file; none opens.
    CDocument* OpenDocumentFile(LPCTSTR path) override {
        m_opened.emplace_back(path);
        return nullptr;
    }
    int m_nProbes = 0;
    int m_nScans = 0;
    std::vector<std::string> m_opened;
};

class BlankView : public CView {
public:
    static CView* Make() { return new BlankView(); }
    void OnDraw(CDC*) override {}
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        setenv("SKAVO_CONFIG_HOME", m_config.path().toUtf8().constData(), 1);
        ui::EnsureQtApplication();
        g_bProgressActive = 0;
    }
    void TearDown() override {
        Close();
        g_bProgressActive = 0;
        unsetenv("SKAVO_CONFIG_HOME");
    }
    CMainFrame* Open() {
        m_pFrame = new CMainFrame();
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewView = &BlankView::Make;
        EXPECT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->ShowWindow(m_app.m_nCmdShow);
        QApplication::processEvents();
        return m_pFrame;
    }
    // The main frame opened anew with the texts of the language.
    CMainFrame* OpenInLanguage(const char* language) {
        Close();
        SetResourceLanguage(language);
        return Open();
    }
    // Closes the frame as the user does, saving its state.
    void Close() {
        if (m_hFrame != nullptr && IsWindow(m_hFrame)) {
            m_pFrame->SendMessage(WM_CLOSE);
        }
        m_hFrame = nullptr;
        m_pFrame = nullptr;
    }
    void Command(UINT id) { m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    QTemporaryDir m_config;
    FrameTestApp m_app;
    CMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};
