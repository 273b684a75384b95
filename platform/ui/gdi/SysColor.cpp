/*
 * Maps the system's colour indexes to RGB values, from the running application's palette when a
 * QGuiApplication exists and from a fixed classic table otherwise. Indexes that have no palette
 * role fall back to the same table, so an unknown index gives black either way.
 */
#include "platform/ui/gdi/SysColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Keeps red, green and blue only; the palette colour's alpha is dropped because COLORREF has no
// alpha.
COLORREF FromQt(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

// Serves both the case with no application and the indexes the palette switch does not list; every
// unlisted index, including the text colours, gives black.
COLORREF Classic(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_3DHILIGHT:
    case COLOR_MENU:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_3DFACE:
        return RGB(192, 192, 192);
    case COLOR_3DSHADOW:
        return RGB(128, 128, 128);
    case COLOR_3DLIGHT:
        return RGB(223, 223, 223);
    default:
        return RGB(0, 0, 0);
    }
}

} // namespace

COLORREF GetSysColor(int index) {
    // The application's palette exists only once a QGuiApplication does, so before that the fixed
    // table answers.
    if (QGuiApplication::instance() == nullptr) {
        return Classic(index);
    }
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    // Window backgrounds use the Base role (the background of text-entry areas), while menus use
    // the Window role.
    case COLOR_WINDOW:
        return FromQt(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return FromQt(palette.color(QPalette::WindowText));
    case COLOR_3DFACE:
        return FromQt(palette.color(QPalette::Button));
    case COLOR_3DSHADOW:
        return FromQt(palette.color(QPalette::Dark));
    case COLOR_BTNTEXT:
        return FromQt(palette.color(QPalette::ButtonText));
    case COLOR_3DHILIGHT:
        return FromQt(palette.color(QPalette::Light));
    case COLOR_3DLIGHT:
        return FromQt(palette.color(QPalette::Midlight));
    case COLOR_MENU:
        return FromQt(palette.color(QPalette::Window));
    case COLOR_MENUTEXT:
        return FromQt(palette.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT:
        return FromQt(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
        return FromQt(palette.color(QPalette::HighlightedText));
    default:
        return Classic(index);
    }
}
