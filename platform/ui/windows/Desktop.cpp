#include "platform/ui/windows/Desktop.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cstdint>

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

// A title bar's parts besides the caption: the window's icon and three
// buttons, each the bar's height wide (the font's height and a padding),
// and a margin at either end.
constexpr int kTitleBarParts = 4;
constexpr int kTitleBarPadding = 6;
constexpr int kTitleBarMargin = 8;

// The extents are taken in 64 bits, where the difference of any two edges
// fits. A moved edge then lies between edges that were given (the work
// area's and the rectangle's own), so it fits a LONG again, inverted
// rectangles and work areas included.
void FitAxis(LONG& low, LONG& high, LONG workLow, LONG workHigh) {
    const int64_t extent = int64_t{high} - low;
    if (extent > int64_t{workHigh} - workLow) {
        low = workLow;
        high = workHigh;
    } else if (low < workLow) {
        low = workLow;
        high = static_cast<LONG>(workLow + extent);
    } else if (high > workHigh) {
        high = workHigh;
        low = static_cast<LONG>(workHigh - extent);
    }
}

bool IsWindowAxis(LONG low, LONG high) {
    return low >= WINDOW_COORD_MIN && high <= WINDOW_COORD_MAX && low < high &&
           int64_t{high} - low <= WINDOW_COORD_MAX;
}

} // namespace

int GetCaptionFitWidth(LPCTSTR caption) {
    if (QGuiApplication::instance() == nullptr) {
        return 0;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int text =
        metrics.horizontalAdvance(QString::fromUtf8(caption != nullptr ? caption : ""));
    return text + kTitleBarParts * (metrics.height() + kTitleBarPadding) + 2 * kTitleBarMargin;
}

BOOL IsWindowRect(const RECT& rect) {
    return IsWindowAxis(rect.left, rect.right) && IsWindowAxis(rect.top, rect.bottom);
}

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
