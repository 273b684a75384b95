/*
 * Builds one GL display list per character by painting it white on black into an image, packing
 * that into a one-bit bitmap and compiling a glBitmap call that draws it. The unpack alignment is
 * set to 1 while the lists are built and is restored afterwards.
 */
#include "platform/ui/gl/GlFontBitmaps.h"

#include "platform/ui/qt/FontMapping.h"

#include <GL/gl.h>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

// Glyph rows packed one bit per pixel, bottom row first, rows padded to bytes.
std::vector<GLubyte> PackBottomUp(const QImage& glyph) {
    // Rows round up to whole bytes: a width of 10 pixels takes 2 bytes per row.
    const int rowBytes = (glyph.width() + 7) / 8;
    std::vector<GLubyte> bits(static_cast<size_t>(rowBytes) * glyph.height(), 0);
    for (int y = 0; y < glyph.height(); ++y) {
        // Image scanline 0 is the top row, but glBitmap reads rows from the bottom, so rows are
        // stored in reverse.
        GLubyte* row = bits.data() + static_cast<size_t>(glyph.height() - 1 - y) * rowBytes;
        const QRgb* source = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            // The most significant bit is the leftmost pixel: x = 9 sets 0x40 in byte 1.
            if (qRed(source[x]) >= 128) {
                row[x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
            }
        }
    }
    return bits;
}

} // namespace

BOOL UseFontBitmaps(const LOGFONT& logFont, DWORD first, DWORD count, DWORD listBase) {
    // first + count must not pass 256: first 250 with count 6 is accepted, count 7 is refused. The
    // comparison is written so it cannot overflow.
    if (count == 0 || first > 255 || count > 256 - first) {
        return FALSE;
    }
    const QFont font = ui::QtFontFor(logFont);
    const QFontMetrics metrics(font);
    // At least one row, so the glyph image is never empty.
    const int height = std::max(metrics.height(), 1);
    GLint previousAlignment = 4;
    // Packed rows are aligned to single bytes, so the unpack alignment must be 1 while glBitmap
    // copies them.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (DWORD i = 0; i < count; ++i) {
        const QChar character(static_cast<char16_t>(first + i));
        // A character that cannot be printed gets a blank bitmap one pixel wide and zero advance,
        // so drawing it leaves the raster position where it was.
        const int advance = character.isPrint() ? metrics.horizontalAdvance(character) : 0;
        const int width = std::max(advance, 1);
        QImage glyph(width, height, QImage::Format_RGB32);
        glyph.fill(Qt::black);
        if (character.isPrint()) {
            QPainter painter(&glyph);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(0, metrics.ascent(), QString(character));
        }
        const std::vector<GLubyte> bits = PackBottomUp(glyph);
        glNewList(listBase + i, GL_COMPILE);
        // A y origin of the descent puts the baseline at the raster position; the x move advances
        // the position by the character's width.
        glBitmap(width, height, 0.0f, static_cast<GLfloat>(metrics.descent()),
                 static_cast<GLfloat>(advance), 0.0f, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    // glGetError reports any error flag set, which may include errors raised by GL calls made
    // before this function.
    return glGetError() == GL_NO_ERROR;
}
