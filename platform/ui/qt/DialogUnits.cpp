/*
 * Turns a template's font into a QFont and its dialog-unit rectangles into pixels, using base
 * units measured from that font.
 */
#include "platform/ui/qt/DialogUnits.h"

#include "platform/core/MulDiv.h"

#include <QFontMetrics>

#include <algorithm>

namespace ui {

namespace {

// Points convert at this fixed resolution, whatever the actual screen.
constexpr int kScreenDpi = 96;
constexpr const char* kDefaultFace = "DejaVu Sans";

} // namespace

QFont DialogFontOf(const DialogTemplate& dialogTemplate) {
    QFont font(QString::fromStdString(dialogTemplate.fontFace.empty() ? kDefaultFace
                                                                      : dialogTemplate.fontFace));
    // Points to pixels rounded, as the character height of the font.
    font.setPixelSize(std::max(1, MulDiv(dialogTemplate.fontPoints, kScreenDpi, 72)));
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    DialogBaseUnits units;
    // The 52 letters' width over 26 is twice the average, and adding 1 before halving rounds it: a
    // 364-px alphabet gives 14, then (14 + 1) / 2 = 7.
    units.x = std::max(1, (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2);
    units.y = std::max(1, metrics.height());
    return units;
}

QRect DialogRectToPixels(const CRect& rect, const DialogBaseUnits& units) {
    // With units x 6, left 8 and right 20 become 12 and 30 pixels, a width of 18.
    const int left = MulDiv(rect.left, units.x, 4);
    const int top = MulDiv(rect.top, units.y, 8);
    const int right = MulDiv(rect.right, units.x, 4);
    const int bottom = MulDiv(rect.bottom, units.y, 8);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace ui
