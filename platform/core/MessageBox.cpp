/*
 * Sends every message box of the module through one service pointer that Install swaps atomically.
 * With none installed, Current falls back to a function-local StderrMessageBox that prints
 * "[caption] text" to standard error and returns the default button's result. AfxMessageBox adds
 * an icon to types without one and captions the box with the module's name, built on first use.
 */
#include "platform/core/MessageBox.h"

#include "platform/core/system/Module.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

class StderrMessageBox : public IMessageBoxService {
public:
    int Show(HWND, const CString& text, const CString& caption, UINT type, UINT) override {
        return ShowMessageBoxOnStandardError(text, caption, type);
    }
};

std::atomic<IMessageBoxService*> g_installedService{nullptr};

// The program's title; a shared library is named after its file
// ("libVEKDrv.so" is "VEKDrv"), as its file name is all it has of a title.
CString DefaultAppName() {
    const std::string module = GetCurrentModuleFilePath();
    // An empty path or the program's own file means this module is the program itself, so the
    // fixed program title is used instead of a file title.
    if (module.empty() || module == GetProgramFilePath()) {
        return CString("Skavo3");
    }
    return CString(ModuleTitleOfPath(module).c_str());
}

// A function-local object, so that static objects of other files (a
// library's application object) can use it while the module loads.
CString& AppName() {
    static CString name(DefaultAppName());
    return name;
}

} // namespace

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int ShowMessageBoxOnStandardError(const CString& text, const CString& caption, UINT type) {
    std::fprintf(stderr, "[%s] %s\n", static_cast<LPCTSTR>(caption), static_cast<LPCTSTR>(text));
    return MessageBoxDefaultResult(type);
}

int MessageBoxDefaultResult(UINT type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    // The default-button bits become an index: MB_YESNOCANCEL | MB_DEFBUTTON2 gives index 1, so
    // IDNO; MB_YESNO | MB_DEFBUTTON3 gives 2, past both buttons, so the first, IDYES, comes back.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

IMessageBoxService* IMessageBoxService::Install(IMessageBoxService* service) {
    // exchange hands back the service installed before, so the caller can put it back later.
    return g_installedService.exchange(service);
}

IMessageBoxService& IMessageBoxService::Current() {
    IMessageBoxService* service = g_installedService.load();
    static StderrMessageBox stderrMessageBox;
    return service ? *service : stderrMessageBox;
}

LPCTSTR AfxGetAppName() {
    return AppName();
}

void AfxSetAppName(LPCTSTR name) {
    AppName() = name;
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    return IMessageBoxService::Current().Show(owner, text, caption ? caption : "Error", type, 0);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
    // Only a type with no icon bits gets one added; abort-retry-ignore and retry-cancel boxes stay
    // without an icon.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return IMessageBoxService::Current().Show(nullptr, text, AfxGetAppName(), type, helpId);
}
