/*
 * Converts between LOGFONT records and Qt fonts. QtFontFor builds a non-antialiased, fully hinted
 * QFont from a LOGFONT: a face name wins over the family bits, and the height sign picks character
 * or cell height. DefaultLogFont gives the starting record. LogFontFor reads a QFont back, always
 * writing a negative (character) height in pixels.
 */
#include "platform/ui/qt/FontMapping.h"

#include "platform/ui/QtApplication.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstring>

namespace ui {

QFont QtFontFor(const LOGFONT& logFont) {
    // Runs before any QFont or QFontMetrics is made, since Qt fonts need an application object.
    EnsureQtApplication();
    QFont font;
    if (logFont.lfFaceName[0] != '\0') {
        font.setFamily(QString::fromUtf8(logFont.lfFaceName));
    } else {
        // Without a face name, the family (high nibble of lfPitchAndFamily) only sets a style
        // hint, so Qt picks a matching face; unknown families keep Qt's default.
        switch (logFont.lfPitchAndFamily & 0xF0) {
        case FF_ROMAN:
            font.setStyleHint(QFont::Serif);
            break;
        case FF_SWISS:
            font.setStyleHint(QFont::SansSerif);
            break;
        case FF_MODERN:
            font.setStyleHint(QFont::Monospace);
            break;
        default:
            break;
        }
        // The low two bits hold the pitch; only FIXED_PITCH changes anything.
        if ((logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
            font.setFixedPitch(true);
        }
    }
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    // A weight of 0 keeps Qt's default; other values are clamped to 100..900, so 1000 becomes 900.
    if (logFont.lfWeight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(logFont.lfWeight, 100, 900)));
    }
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    constexpr int kDefaultPixels = 12;
    const int height = logFont.lfHeight;
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // Largest character size whose cell fits the requested height.
        int pixels = height;
        font.setPixelSize(pixels);
        // Shrinks until the font's full line height fits: for lfHeight 20, size 20 with a 23-pixel
        // line drops to 19, 18 and so on, stopping at the first that fits or at 1.
        while (pixels > 1 && QFontMetrics(font).height() > height) {
            font.setPixelSize(--pixels);
        }
    } else {
        // A zero height gets 12 pixels.
        font.setPixelSize(kDefaultPixels);
    }
    return font;
}

LOGFONT DefaultLogFont() {
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, "DejaVu Sans", sizeof(lf.lfFaceName) - 1);
    return lf;
}

LOGFONT LogFontFor(const QFont& font) {
    LOGFONT lf{};
    // A point-sized font is converted at 96 pixels per inch, rounded: 9 pt gives 9*96/72+0.5 =
    // 12.5, so 12.
    const int pixels = font.pixelSize() > 0
                           ? font.pixelSize()
                           : static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    lf.lfHeight = -pixels;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const QByteArray face = font.family().toUtf8();
    // At most size-1 bytes are copied and lf{} zeroed the rest, so the name stays terminated;
    // longer names are cut.
    std::strncpy(lf.lfFaceName, face.constData(), sizeof(lf.lfFaceName) - 1);
    return lf;
}

} // namespace ui
