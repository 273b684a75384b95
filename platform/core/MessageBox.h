// Message boxes: the flags, result codes and functions the system calls,
// shown through a replaceable service. The windowing layer installs a real
// dialog; tests install ScriptedMessageBox; with none installed the text goes
// to stderr and the default button's result comes back.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/WindowHandle.h"
#include "platform/core/strings/String.h"

#include <vector>

// Buttons (low four bits).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button (the first when none is given).
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
// Modality and placement hints.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

// Results: the button that closed the box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The buttons of a box of this type, left to right, as result codes.
std::vector<int> MessageBoxButtons(UINT type);
// The result of the type's default button (what pressing Enter gives).
int MessageBoxDefaultResult(UINT type);
// A box where no window system runs: the text on standard error, and the
// default button's result.
int ShowMessageBoxOnStandardError(const CString& text, const CString& caption, UINT type);

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // Shows the box (owner may be null) and returns the result code.
    virtual int Show(HWND owner, const CString& text, const CString& caption, UINT type,
                     UINT helpId) = 0;

    // Makes service the one every message box of this module goes through
    // (null: back to the default). Returns the service installed before.
    // Each module (program, library) has its own slot.
    static IMessageBoxService* Install(IMessageBoxService* service);
    static IMessageBoxService& Current();
};

// The caption of the module's message boxes: the program's title in the
// program, the library's name (ModuleTitleOfPath of its file) in a library,
// unless set otherwise. Each module has its own; set it once while the
// module starts, before other threads run.
LPCTSTR AfxGetAppName();
void AfxSetAppName(LPCTSTR name);

// Win32-style box: a null caption shows "Error".
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type = MB_OK);

// Framework box captioned with AfxGetAppName(). A type without an icon gets
// the exclamation icon for OK/OK-Cancel and the question icon for Yes-No
// (-Cancel).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same with the module's string resource stringId as text; helpId
// defaults to the string id. Defined in MessageBoxById.cpp (needs the string
// resources).
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
