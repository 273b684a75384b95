/*
 * Saves a picture of one registered window grabbed with its children, or of the primary screen
 * when the handle is null. The platform's own screen grab is skipped on the off-screen platform.
 * When it is skipped or yields nothing, a picture is composed from the visible top-level windows.
 * Qt picks the file format from the path.
 */
#include "platform/ui/WindowImage.h"

#include "platform/ui/qt/WndRegistry.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

// The screen as the windows would show on it, for platforms that cannot
// read their screen.
QPixmap ComposeScreen(const QScreen& screen) {
    QPixmap shot(screen.geometry().size());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Desktop) {
            // Windows are placed relative to the screen's origin; e.g. a window at (1930,10) on a
            // screen at (1920,0) lands at (10,10). Uncovered areas stay dark grey.
            painter.drawPixmap(window->geometry().topLeft() - screen.geometry().topLeft(),
                               window->grab());
        }
    }
    return shot;
}

} // namespace

BOOL SaveWindowImage(HWND hWnd, LPCTSTR path) {
    if (path == nullptr || QCoreApplication::instance() == nullptr) {
        return FALSE;
    }
    QPixmap shot;
    if (hWnd != nullptr) {
        QWidget* widget = ui::LookupWidget(hWnd);
        if (widget == nullptr) {
            return FALSE;
        }
        shot = widget->grab();
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return FALSE;
        }
        if (QGuiApplication::platformName() != "offscreen") {
            shot = screen->grabWindow(0);
        }
        if (shot.isNull()) {
            shot = ComposeScreen(*screen);
        }
    }
    return shot.save(QString::fromUtf8(path)) ? TRUE : FALSE;
}
