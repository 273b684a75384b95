// The shared set-up of the main view's tests: an application with its
// profile in a temporary folder, the program's document template (document,
// main frame, main view) opened on a new document, an application host for
// the document and view, a driver interface whose exports a test scripts
// (ScriptedDrvIf.h), and message boxes with a user acting while one is open.
#pragma once

#include "ScriptedDrvIf.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/windows/WinApp.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;

// The application's services as the view and document use them.
// The view tests' host never asks before a live display.
class CViewTestHost : public CTestDocumentHost {
public:
    CViewTestHost() { m_bAskDispData = FALSE; }
    void SetAskDispData(BOOL) override {}
};

class CViewTestApp : public CWinApp {
public:
    CViewTestApp() : CWinApp("Skavo3") { SetRegistryKey("View Test Corporation"); }
};

// The message boxes of a test, with something the user does while one is
// open; the answer is the default button's.
class CUserAtTheBox : public ScriptedMessageBox {
public:
    int Show(HWND owner, const CString& text, const CString& caption, UINT type,
             UINT helpId) override {
        if (m_whileOpen) {
            m_whileOpen();
        }
        return ScriptedMessageBox::Show(owner, text, caption, type, helpId);
    }
    std::function<void()> m_whileOpen;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The document template's frame and view on a new document.
    void OpenProgram();
    CSkavoView* View() const { return m_pView; }
    CSkavoDoc* Doc() const { return m_pDoc; }
    CMainFrame* Frame() const;
    // Sends a message to the view as the driver's callbacks do.
    LRESULT Send(UINT message, WPARAM wParam);
    // Runs the command through the frame's command route.
    void Command(UINT id);
    // Every buffer of the view shows one of the document's objects, and
    // every object (with its sub-scans) shows in one buffer of its own.
    void ExpectShowsExactlyTheDocument(const std::string& when) const;
    // Lets posted messages and paints run.
    static void Pump();
    // Lets them run until the view has presented the drawing asked for (the
    // software engine draws on a thread of its own); false after a minute.
    bool WaitUntilDrawn() const;
    // What a user at an open message box does to stop the scan: Stop in the
    // progress dialog (1 when it was open, else 0), then the box's loop runs
    // what that posted.
    int PressStopAtTheBox();

    TempFolder m_folder;
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_folder.Path("config").c_str()},
                    {"SKAVO_LANGUAGE", "en"}};
    CViewTestHost m_host;
    CViewTestApp m_app;
    // The document the template makes; a plain CSkavoDoc unless a test
    // gives its own before OpenProgram.
    std::function<CSkavoDoc*()> m_newDocument = [] { return new CSkavoDoc(); };
    // The view the template makes; a plain CSkavoView unless a test gives
    // its own maker before OpenProgram.
    CView* (*m_newView)() = &CSkavoView::CreateObject;
    std::unique_ptr<CSingleDocTemplate> m_pTemplate;
    CSkavoView* m_pView = nullptr;
    CSkavoDoc* m_pDoc = nullptr;
};
