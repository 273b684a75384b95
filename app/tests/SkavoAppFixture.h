// The fixture of the application object's tests: the program started as it
// runs (profile and desktop folders in a temporary folder), its main window
// closed and the program ended at the end of each test.
#pragma once

#include "app/SkavoApp.h"
#include "app/dialogs/SplashWnd.h"
#include "app/frame/MainFrame.h"
#include "app/frame/StdToolBar.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/qt/WndRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

class SkavoAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SKAVO_CONFIG_HOME", m_folder.Path("config").c_str(), 1);
        ui::EnsureQtApplication();
        m_app.m_strDesktopDataFolder = m_folder.Path("share");
        m_app.m_strLanguagePackPath = m_folder.Path("no-pack");
    }
    void TearDown() override {
        Exit();
        unsetenv("SKAVO_CONFIG_HOME");
    }
    // Starts the program with the arguments after its name.
    BOOL Start(std::vector<std::string> arguments = {}) {
        m_arguments = {"skavo"};
        m_arguments.insert(m_arguments.end(), arguments.begin(), arguments.end());
        m_argv.clear();
        for (std::string& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_app.m_argc = static_cast<int>(m_argv.size());
        m_app.m_argv = m_argv.data();
        const BOOL started = m_app.InitInstance();
        QApplication::processEvents();
        return started;
    }
    // Starts the program without a file and ends its splash at once.
    BOOL StartWithoutSplash() {
        if (!Start())
            return FALSE;
        if (CSplashWnd* splash = CSplashWnd::GetSplash())
            splash->DestroyWindow();
        return TRUE;
    }
    // The sample scan of the name, as the project ships it.
    static std::string Sample(const char* name) {
        return std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/samples/" + name;
    }
    // Closes the main window as the user does and ends the program.
    void Exit() {
        if (m_bExited)
            return;
        m_bExited = true;
        if (CMainFrame* frame = m_app.GetMainFrame())
            frame->SendMessage(WM_CLOSE);
        if (CSplashWnd* splash = CSplashWnd::GetSplash())
            splash->DestroyWindow();
        m_app.ExitInstance();
    }
    static void Pump() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The command as a menu item sends it to the main window.
    void Menu(UINT id) {
        m_app.GetMainFrame()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump();
    }
    // Presses the button of the next dialog of the class once it shows.
    template <class TDialog> void AnswerNextDialog(int button) {
        auto* timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, [this, timer, button] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog =
                    top->isVisible() ? dynamic_cast<TDialog*>(ui::WindowOfWidget(top)) : nullptr;
                if (dialog != nullptr) {
                    ++m_nAnswered;
                    timer->stop();
                    timer->deleteLater();
                    dialog->PostMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                    return;
                }
            }
        });
        timer->start(10);
    }
    BOOL IsButtonEnabled(UINT id) {
        CStdToolBar* bar = m_app.GetMainFrame()->GetStdToolBar();
        m_app.GetMainFrame()->OnIdleUpdateCmdUI();
        return bar->IsButtonEnabled(bar->CommandToIndex(id));
    }

    TempFolder m_folder;
    CSkavoApp m_app;
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    bool m_bExited = false;
    int m_nAnswered = 0; // dialogs answered by AnswerNextDialog
};
