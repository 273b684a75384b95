#include "platform/ui/dialogs/GuiMessageBox.h"

#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/qt/ModalOwner.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Wnd.h"

#include <QApplication>
#include <QEventLoop>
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

// The button's text in the language of the program's texts.
QString ButtonText(int result) {
    CString text;
    text.LoadString(AFX_IDS_MSGBOX_BUTTON + static_cast<UINT>(result));
    return QString::fromUtf8(static_cast<LPCTSTR>(text));
}

// The top-level window a box of this owner is shown over: the owner's, or
// the active window's when none is given (a library's box over the program).
HWND BoxOwner(HWND owner) {
    QWidget* ownerTop = ui::TopLevelWidgetOf(CWnd::FromHandle(owner));
    return ownerTop != nullptr ? ui::HandleOfWidget(ownerTop) : ui::DefaultOwner();
}

int ShowOnGuiThread(HWND owner, const CString& text, const CString& caption, UINT type) {
    QMessageBox box(IconFor(type), QString::fromUtf8(static_cast<LPCTSTR>(caption)),
                    QString::fromUtf8(static_cast<LPCTSTR>(text)), QMessageBox::NoButton);
    const std::vector<int> results = MessageBoxButtons(type);
    std::map<QAbstractButton*, int> resultOf;
    for (int result : results) {
        QPushButton* button = box.addButton(ButtonFor(result));
        button->setText(ButtonText(result));
        resultOf[button] = result;
    }
    box.setDefaultButton(ButtonFor(MessageBoxDefaultResult(type)));
    const HWND boxOwner = BoxOwner(owner);
    box.setWindowModality(Qt::NonModal); // Qt's box blocks every window; this one its owner
    ui::SetWindowOwner(&box, ui::LookupWidget(boxOwner));
    {
        // Modal to its owner only, like a dialog.
        ui::ModalOwner modal(boxOwner);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec(QEventLoop::DialogExec);
    }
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
    return results.size() == 1 ? results.front() : MessageBoxDefaultResult(type);
}

} // namespace

int CGuiMessageBox::Show(HWND owner, const CString& text, const CString& caption, UINT type, UINT) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return ShowMessageBoxOnStandardError(text, caption, type);
    }
    int result = 0;
    ui::RunOnGuiThread([&] { result = ShowOnGuiThread(owner, text, caption, type); });
    return result;
}

namespace ui {

namespace {

CGuiMessageBox& TheBox() {
    static CGuiMessageBox service;
    return service;
}

} // namespace

void InstallGuiMessageBox() {
    IMessageBoxService::Install(&TheBox());
}

void RemoveGuiMessageBox() {
    IMessageBoxService* previous = IMessageBoxService::Install(nullptr);
    if (previous != &TheBox()) {
        IMessageBoxService::Install(previous); // another service was chosen: it stays
    }
}

} // namespace ui
