/*
 * Shows a message box as a modal QMessageBox on the GUI thread and turns the clicked button back
 * into an ID* result. The MB_* type chooses the icon, the buttons (through MessageBoxButtons) and
 * the default button. Show runs this through RunOnGuiThread, so a caller on another thread blocks
 * until the box is closed.
 */
#include "platform/ui/GuiMessageBox.h"

#include "platform/ui/GuiThread.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/Wnd.h"

#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

QMessageBox::StandardButton ButtonFor(int result) {
    static const std::map<int, QMessageBox::StandardButton> buttons = {
        {IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel},
        {IDABORT, QMessageBox::Abort},   {IDRETRY, QMessageBox::Retry},
        {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
        {IDNO, QMessageBox::No},
    };
    auto it = buttons.find(result);
    // An ID with no Qt counterpart gets an Ok button.
    return it != buttons.end() ? it->second : QMessageBox::Ok;
}

QMessageBox::Icon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int ShowOnGuiThread(HWND owner, const CString& text, const CString& caption, UINT type) {
    ui::EnsureQtApplication();
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    QWidget* parent = ownerWnd != nullptr ? ownerWnd->GetWidget() : nullptr;
    QMessageBox box(IconFor(type), QString::fromUtf8(static_cast<LPCTSTR>(caption)),
                    QString::fromUtf8(static_cast<LPCTSTR>(text)), QMessageBox::NoButton,
                    parent != nullptr ? parent->window() : nullptr);
    const std::vector<int> results = MessageBoxButtons(type);
    // Records which ID each added Qt button stands for, so the clicked button can be translated
    // after exec returns.
    std::map<QAbstractButton*, int> resultOf;
    for (int result : results) {
        resultOf[static_cast<QAbstractButton*>(box.addButton(ButtonFor(result)))] = result;
    }
    box.setDefaultButton(ButtonFor(MessageBoxDefaultResult(type)));
    box.exec();
    auto it = resultOf.find(box.clickedButton());
    if (it != resultOf.end()) {
        return it->second;
    }
    // Closed without a button (Escape, close box): Cancel when there is one.
    for (int result : results) {
        if (result == IDCANCEL) {
            return IDCANCEL;
        }
    }
    // Without a Cancel button, a box with one button returns that button's ID (an OK-only box
    // gives IDOK); other sets return the default result of the type.
    return results.size() == 1 ? results.front() : MessageBoxDefaultResult(type);
}

} // namespace

int CGuiMessageBox::Show(HWND owner, const CString& text, const CString& caption, UINT type, UINT) {
    int result = 0;
    ui::RunOnGuiThread([&] { result = ShowOnGuiThread(owner, text, caption, type); });
    return result;
}

namespace ui {

void InstallGuiMessageBox() {
    static CGuiMessageBox service;
    IMessageBoxService::Install(&service);
}

} // namespace ui
