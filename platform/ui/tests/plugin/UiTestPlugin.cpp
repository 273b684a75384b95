// A small shared library with its own copy of the windowing layer, standing
// in for a driver library loaded by the program: it joins the program's GUI,
// shows a dialog owned by a program window, sends to a program window from
// its own thread, shows a message box, reads the key state and keeps a window
// of its own; the tests also check what it leaves in the GUI once unloaded.
#include "platform/core/MessageBox.h"
#include "platform/core/system/KeyState.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/windows/Wnd.h"

#include <string>
#include <thread>

#define UI_TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Joins the program's GUI as a library's layer does on its first GUI use.
UI_TEST_PLUGIN_EXPORT void UiTestPluginJoinGui() {
    ui::EnsureQtApplication();
}

// Confines the pointer (nullptr frees it) from the library's own layer.
UI_TEST_PLUGIN_EXPORT BOOL UiTestPluginClipCursor(const RECT* rect) {
    return ClipCursor(rect);
}

// The key state as the library's own layer sees it.
UI_TEST_PLUGIN_EXPORT int UiTestPluginKeyState(int nVirtKey) {
    return GetKeyState(nVirtKey);
}

namespace {

constexpr UINT WM_LOOK = WM_USER + 1;

// The library's name on its message boxes, set as the library loads.
const struct ModuleName {
    ModuleName() { AfxSetAppName("UiTestPlugin"); }
} g_moduleName;

using LookProc = void (*)(HWND dialog, void* context);

class ModuleDialog : public CDialog {
public:
    ModuleDialog(CWnd* parent, LookProc look, void* context)
        : CDialog(0, parent), m_look(look), m_context(context) {
        DialogTemplate t;
        std::string error;
        ParseDialogTemplate("dialog 0 0 120 50\n"
                            "style WS_POPUP|WS_CAPTION\n"
                            "control button 1 10 10 40 14 WS_CHILD|WS_VISIBLE \"OK\"\n",
                            t, error);
        SetTemplate(t);
    }

protected:
    BOOL OnInitDialog() override {
        SetMessageHandler(WM_LOOK, [this](WPARAM, LPARAM) {
            m_look(m_hWnd, m_context);
            EndDialog(1011);
            return LRESULT{0};
        });
        PostMessage(WM_LOOK);
        return CDialog::OnInitDialog();
    }

private:
    LookProc m_look;
    void* m_context;
};

// A window of the library that deletes itself when destroyed.
class ModuleToolWnd : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

} // namespace

// Runs a modal dialog owned by the program's window parent; look runs while
// it is up. Returns the dialog's result.
UI_TEST_PLUGIN_EXPORT int UiTestPluginRunDialog(HWND parent, LookProc look, void* context) {
    ModuleDialog dialog(CWnd::FromHandle(parent), look, context);
    return static_cast<int>(dialog.DoModal());
}

// Sends the message to target from a thread of the library while the calling
// (GUI) thread waits with the library's own pumping wait.
UI_TEST_PLUGIN_EXPORT LRESULT UiTestPluginSendFromThread(HWND target, UINT message, WPARAM wParam) {
    CEvent done(FALSE, TRUE);
    LRESULT result = -1;
    std::thread sender([&] {
        result = ::SendMessage(target, message, wParam, 0);
        done.SetEvent();
    });
    WaitPumpingMessages(done, 20000);
    sender.join();
    return result;
}

UI_TEST_PLUGIN_EXPORT int UiTestPluginMessageBox(const char* text) {
    return AfxMessageBox(text, MB_YESNO);
}

UI_TEST_PLUGIN_EXPORT BOOL UiTestPluginIsWindow(HWND hWnd) {
    return IsWindow(hWnd);
}

// A top-level window of the library owned by the program's window owner.
UI_TEST_PLUGIN_EXPORT HWND UiTestPluginCreateTool(HWND owner) {
    auto* tool = new ModuleToolWnd;
    if (!tool->Create("tool", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30),
                      CWnd::FromHandle(owner))) {
        delete tool;
        return nullptr;
    }
    return tool->m_hWnd;
}
