/*
 * Captures what windows show. A window handle is resolved to its widget, and its grab is either
 * copied into a top-down 32-bit DIB section or saved to a file. For the whole screen, the primary
 * screen is grabbed directly, except under the offscreen platform or when the grab is empty, where
 * the visible top-level windows are painted at their places onto a grey canvas.
 */
#include "platform/ui/windows/WindowImage.h"

#include "platform/ui/qt/WndRegistry.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {

// The screen as the windows would show on it, for platforms that cannot
// read their screen.
QPixmap ComposeScreen(const QScreen& screen) {
    QPixmap shot(screen.geometry().size());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Desktop) {
            // Window positions are global, so the screen's origin is subtracted. For example, a
            // window at (1930, 100) on a screen starting at (1920, 0) is drawn at (10, 100).
            painter.drawPixmap(window->geometry().topLeft() - screen.geometry().topLeft(),
                               window->grab());
        }
    }
    return shot;
}

} // namespace

BOOL GetWindowImage(HWND hWnd, CBitmap& image) {
    QWidget* widget = hWnd != nullptr && QCoreApplication::instance() != nullptr
                          ? ui::LookupWidget(hWnd)
                          : nullptr;
    if (widget == nullptr) {
        return FALSE;
    }
    // 0xffRRGGBB words: the bytes of a 32-bit DIB row (blue, green, red, unused).
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = shot.width();
    info.bmiHeader.biHeight = -shot.height(); // top-down, as the image's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (!image.CreateDIBSection(&info, &bits) || bits == nullptr) {
        return FALSE;
    }
    // Each 32-bit row is width × 4 bytes, for example 800 pixels give 3200 bytes. That is already
    // a multiple of 4, so the DIB rows follow each other with no padding.
    const size_t rowBytes = static_cast<size_t>(shot.width()) * 4;
    for (int y = 0; y < shot.height(); ++y) {
        std::memcpy(static_cast<unsigned char*>(bits) + rowBytes * static_cast<size_t>(y),
                    shot.constScanLine(y), rowBytes);
    }
    return TRUE;
}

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
        // The offscreen platform has no screen to read, so the grab is skipped there.
        if (QGuiApplication::platformName() != "offscreen") {
            shot = screen->grabWindow(0);
        }
        // An empty grab, from the offscreen platform or a failed read, falls back to painting the
        // windows.
        if (shot.isNull()) {
            shot = ComposeScreen(*screen);
        }
    }
    // Qt picks the file format from the path's extension. The path is taken as UTF-8.
    return shot.save(QString::fromUtf8(path)) ? TRUE : FALSE;
}
