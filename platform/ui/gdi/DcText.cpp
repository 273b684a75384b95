// Text output and text measures of a device context.
#include "platform/ui/qt/DcDrawing.h"
#include "platform/ui/qt/FontMapping.h"

#include <QFontMetrics>

using namespace ui::dc;

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    const QFont font = ui::QtFontFor(m_impl->font.m_logFont);
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.size()));
    const int width = metrics.horizontalAdvance(qtext);
    const int height = metrics.height();
    // With TA_UPDATECP the given x and y are ignored and the current position is used instead.
    if (m_nTextAlign & TA_UPDATECP) {
        x = m_position.x;
        y = m_position.y;
    }
    int left = x;
    // Masking with TA_CENTER keeps only the horizontal alignment bits; TA_LEFT is the default
    // case.
    switch (m_nTextAlign & TA_CENTER) {
    case TA_RIGHT:
        left = x - width;
        break;
    case TA_CENTER:
        left = x - width / 2;
        break;
    default:
        break;
    }
    int top = y;
    // TA_BASELINE contains the TA_BOTTOM bit, so it is tested for whole first; y is then the
    // baseline, one ascent below the top.
    if ((m_nTextAlign & TA_BASELINE) == TA_BASELINE) {
        top = y - metrics.ascent();
    } else if (m_nTextAlign & TA_BOTTOM) {
        top = y - height;
    }
    if (m_nTextAlign & TA_UPDATECP) {
        // The current position moves by the text's width, leftwards only for right alignment.
        m_position.x += (m_nTextAlign & TA_CENTER) == TA_RIGHT ? -width : width;
    }
    const ui::PixelSurface s = m_impl->Surface();
    // The width is at least 1, so an empty string still gives a non-empty cell and mask.
    const QRect cell(left, top, std::max(width, 1), height);
    if (m_nBkMode == OPAQUE) {
        m_impl->Fill(s, cell, m_bkColor, R2_COPYPEN);
    }
    // The text is rendered white on black; a pixel whose red part is 128 or more is set to the
    // text colour without blending, and the DC's ROP2 mode is not applied.
    QImage mask(cell.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(0, metrics.ascent(), qtext);
    }
    if (s.Writable()) {
        // Only the visible parts of the cell are written; subtracting left and top turns surface
        // coordinates into mask coordinates.
        for (const QRect& r : m_impl->Visible(s, cell)) {
            for (int py = r.top(); py <= r.bottom(); ++py) {
                const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(py - top));
                for (int px = r.left(); px <= r.right(); ++px) {
                    if (qRed(row[px - left]) >= 128) {
                        s.Set(px, py, m_textColor);
                    }
                }
            }
        }
    }
    m_impl->Changed();
    return TRUE;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const QFontMetrics metrics(ui::QtFontFor(m_impl->font.m_logFont));
    // Measures as one line: the width is the advance of the whole string, the height is the font's
    // line height.
    return CSize(metrics.horizontalAdvance(QString::fromUtf8(text.c_str())), metrics.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    const QFont font = ui::QtFontFor(m_impl->font.m_logFont);
    const QFontMetrics m(font);
    tm->tmHeight = m.height();
    tm->tmAscent = m.ascent();
    tm->tmDescent = m.descent();
    tm->tmInternalLeading = std::max(0, m.height() - font.pixelSize());
    tm->tmExternalLeading = std::max(0, m.leading());
    tm->tmAveCharWidth = m.averageCharWidth();
    tm->tmMaxCharWidth = m.maxWidth();
    // A weight of zero is reported as FW_NORMAL.
    tm->tmWeight =
        m_impl->font.m_logFont.lfWeight == 0 ? FW_NORMAL : m_impl->font.m_logFont.lfWeight;
    return TRUE;
}
