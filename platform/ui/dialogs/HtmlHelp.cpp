/*
 * Carries out the help calls. HH_DISPLAY_TOPIC hands the file to ShowHtmlHelpFile. The two pop-up
 * commands look the calling control up in the help-id table passed as data and show that topic's
 * text in a QWhatsThis window. Initialise writes 1 into the caller's cookie, and uninitialise and
 * unknown commands just return null.
 */
#include "platform/ui/dialogs/HtmlHelp.h"

#include "platform/core/resources/HelpPopups.h"
#include "platform/core/system/Process.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QCursor>
#include <QWhatsThis>
#include <QWidget>

#include <string>

namespace {

// Each step can fail: a handle with no CWnd, no file, a control id missing from the table, or no
// text for the topic. Any of these returns null, so the caller can tell that nothing was shown.
HWND ShowTopic(HWND caller, LPCSTR file, UINT command, const DWORD* table) {
    CWnd* control = CWnd::FromHandle(caller);
    DWORD topic = 0;
    std::string text;
    if (control == nullptr || file == nullptr ||
        !FindHelpTopic(table, control->GetDlgCtrlID(), topic) ||
        !LoadPopupHelpText(file, topic, text)) {
        return nullptr;
    }
    QWidget* widget = ui::WidgetOf(control);
    // A right click shows it at the pointer, F1 below the control.
    const QPoint at = command == HH_TP_HELP_CONTEXTMENU || widget == nullptr
                          ? QCursor::pos()
                          : widget->mapToGlobal(QPoint(widget->width() / 2, widget->height()));
    QWhatsThis::showText(at, QString::fromStdString(text), widget);
    return caller;
}

} // namespace

HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    switch (command) {
    case HH_INITIALIZE:
        // The cookie is written only when the caller gave an address for it.
        if (data != 0) {
            *reinterpret_cast<DWORD*>(data) = 1;
        }
        return nullptr;
    case HH_UNINITIALIZE:
        return nullptr;
    case HH_TP_HELP_CONTEXTMENU:
    case HH_TP_HELP_WM_HELP:
        return ShowTopic(caller, file, command, reinterpret_cast<const DWORD*>(data));
    case HH_DISPLAY_TOPIC:
        return file != nullptr && ShowHtmlHelpFile(file) ? caller : nullptr;
    default:
        return nullptr;
    }
}
