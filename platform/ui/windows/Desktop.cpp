#include "platform/ui/windows/Desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

int GetSystemMetrics(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 0;
    }
    switch (index) {
    case SM_CXSCREEN:
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    default:
        return 0;
    }
}

namespace {

void FitAxis(LONG& low, LONG& high, LONG workLow, LONG workHigh) {
    const LONG extent = high - low;
    if (extent > workHigh - workLow) {
        low = workLow;
        high = workHigh;
    } else if (low < workLow) {
        low = workLow;
        high = workLow + extent;
    } else if (high > workHigh) {
        high = workHigh;
        low = workHigh - extent;
    }
}

} // namespace

RECT FitRectToWorkArea(const RECT& rect, const RECT& work) {
    RECT fitted = rect;
    FitAxis(fitted.left, fitted.right, work.left, work.right);
    FitAxis(fitted.top, fitted.bottom, work.top, work.bottom);
    return fitted;
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
    if (action != SPI_GETWORKAREA || pvParam == nullptr) {
        return FALSE;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return FALSE;
    }
    const QRect area = screen->availableGeometry();
    *static_cast<RECT*>(pvParam) =
        RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return TRUE;
}

BOOL SetClipboardText(LPCTSTR text) {
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (clipboard == nullptr) {
        return FALSE;
    }
    clipboard->setText(QString::fromUtf8(text != nullptr ? text : ""));
    return TRUE;
}

CString GetClipboardText() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return CString();
    }
    return CString(QGuiApplication::clipboard()->text().toUtf8().constData());
}
